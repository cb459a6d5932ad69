#include "recent_answers.h"

#include <cstring>

#include "settings_file.h"
#include "text.h"
#include "utf8.h"

namespace {

// "Job0" to "Job9": the template's fourth character becomes the slot digit.
struct SlotKey {
  char text[5] = "JobX";
  explicit SlotKey(int slot) { text[3] = static_cast<char>('0' + slot); }
};

// A slot's value as the platform's text. UTF-8 from Windows-1252 may not
// fit the answer's size: it is cut before the first character that would
// not fit whole, as the Linux prompt's field cuts what is typed.
void AsPlatformText(const char* value, TextEncoding encoding, char (&text)[kAnswerSize]) {
  if (encoding == TextEncoding::Ansi || Utf8::IsValid(value)) {
    CopyText(text, kAnswerSize, value);
    return;
  }
  Utf8::FromWindows1252(value, text, kAnswerSize);
}

}  // namespace

void RecentAnswers::ReadSlot(int slot, char (&value)[kAnswerSize]) const {
  if (held_) {
    CopyText(value, kAnswerSize, unsaved_[slot]);
    return;
  }
  settings_.ReadText(SettingsFile::kRecentSection, SlotKey(slot).text, "", value, kAnswerSize);
}

bool RecentAnswers::WriteSlot(int slot, const char* value) const {
  return settings_.WriteText(SettingsFile::kRecentSection, SlotKey(slot).text, value);
}

RecentAnswers::List RecentAnswers::Load(TextEncoding encoding) const {
  List list{};
  // The first empty slot ends the list, even when later slots hold text.
  for (int slot = 0; slot < kSlots; ++slot) {
    char value[kAnswerSize];
    ReadSlot(slot, value);
    AsPlatformText(value, encoding, list.entries[list.count]);
    if (list.entries[list.count][0] == '\0') break;
    ++list.count;
  }
  return list;
}

void RecentAnswers::Promote(const char* text, TextCompare same, TextEncoding encoding) {
  char answer[kAnswerSize];
  CopyText(answer, sizeof answer, text);
  // The walk passes the slots down to the first empty one, an earlier copy
  // of the answer, or "Job9", whose old value drops out; each slot it passes
  // takes the answer above it, byte for byte as it stood.
  char slots[kSlots][kAnswerSize] = {};
  int last = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    ReadSlot(slot, slots[slot]);
    last = slot;
    char shown[kAnswerSize];
    AsPlatformText(slots[slot], encoding, shown);
    if (same(shown, answer) == 0 || slots[slot][0] == '\0') break;
  }
  // The slots below the walk keep what they hold; a file that is behind gets
  // them too, so they are read from memory first.
  auto readBelowTheWalk = [&] {
    for (int slot = last + 1; slot < kSlots; ++slot) ReadSlot(slot, slots[slot]);
  };
  if (held_) readBelowTheWalk();
  for (int slot = last; slot > 0; --slot) CopyText(slots[slot], kAnswerSize, slots[slot - 1]);
  CopyText(slots[0], kAnswerSize, answer);
  // Written from the bottom up, so while an answer moves down it still
  // stands in its old slot: a program killed between two writes leaves a
  // duplicate for a moment, never a gap where a kept answer was.
  bool saved = true;
  for (int slot = held_ ? kSlots - 1 : last; slot >= 0 && saved; --slot) {
    saved = WriteSlot(slot, slots[slot]);
  }
  if (saved) {
    held_ = false;
    return;
  }
  // The file refused a write: the list lives on in memory, as the waiting
  // records do, and the file is written whole once it takes writes again.
  if (!held_) readBelowTheWalk();
  held_ = true;
  std::memcpy(unsaved_, slots, sizeof slots);
}
