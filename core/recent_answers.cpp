#include "recent_answers.h"

#include "text.h"
#include "settings_file.h"

namespace RecentAnswers {
namespace {

// "Job0" to "Job9": the template's fourth character becomes the slot digit.
struct SlotKey {
  char text[5] = "JobX";
  explicit SlotKey(int slot) { text[3] = static_cast<char>('0' + slot); }
};

void ReadSlot(int slot, char (&value)[kAnswerSize]) {
  SettingsFile::ReadText(SettingsFile::kRecentSection, SlotKey(slot).text, "", value,
                         kAnswerSize);
}

void WriteSlot(int slot, const char* value) {
  SettingsFile::WriteText(SettingsFile::kRecentSection, SlotKey(slot).text, value);
}

}  // namespace

List Load() {
  List list{};
  // The first empty slot ends the list, even when later slots hold text.
  for (int slot = 0; slot < kSlots; ++slot) {
    ReadSlot(slot, list.entries[list.count]);
    if (list.entries[list.count][0] == '\0') break;
    ++list.count;
  }
  return list;
}

void Promote(const char* text, TextCompare same) {
  char answer[kAnswerSize];
  CopyText(answer, sizeof answer, text);
  // The walk passes the slots down to the first empty one, an earlier copy
  // of the answer, or "Job9", whose old value drops out; each slot it passes
  // takes the answer above it.
  char old[kSlots][kAnswerSize];
  int last = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    ReadSlot(slot, old[slot]);
    last = slot;
    if (same(old[slot], answer) == 0 || old[slot][0] == '\0') break;
  }
  // Written from the bottom up, so while an answer moves down it still
  // stands in its old slot: a program killed between two writes leaves a
  // duplicate for a moment, never a gap where a kept answer was.
  for (int slot = last; slot > 0; --slot) WriteSlot(slot, old[slot - 1]);
  WriteSlot(0, answer);
}

}  // namespace RecentAnswers
