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
  char carry[kAnswerSize];
  CopyText(carry, sizeof carry, answer);
  // Each pass writes the carried answer and picks up the one it displaces;
  // the walk ends at the first empty slot, at an earlier copy of the answer,
  // or after "Job9", whose old value drops out.
  for (int slot = 0; slot < kSlots; ++slot) {
    char old[kAnswerSize];
    ReadSlot(slot, old);
    SettingsFile::WriteText(SettingsFile::kRecentSection, SlotKey(slot).text, carry);
    if (same(old, answer) == 0 || old[0] == '\0') break;
    CopyText(carry, sizeof carry, old);
  }
}

}  // namespace RecentAnswers
