// RecentAnswers: the ten most recently logged answers, most recent first,
// kept in section "Latest" of its settings file as "Job0" to "Job9". Load
// reads the file, Promote
// rewrites it slot by slot, from the bottom up, so no kept answer is ever
// missing from the file. Nothing stays in memory between prompts, unless
// the file refused a write: then the slots as they should stand are held in
// this object, shown by Load, and written whole by the next Promote the
// file takes.
//
// `encoding` is the platform's text (types.h). With Utf8, an answer VEK.EXE
// wrote is listed and compared in UTF-8, cut to whole characters of
// kAnswerSize; the slots it only moves through keep their bytes.
#pragma once
#include "settings_file.h"
#include "types.h"

class RecentAnswers {
 public:
  static constexpr int kSlots = 10;

  struct List {
    char entries[kSlots][kAnswerSize];
    int count;  // entries before the first empty slot
    // The answer field's initial text: the most recent answer, or empty.
    const char* Initial() const { return count > 0 ? entries[0] : ""; }
  };

  // `settings` outlives this object.
  explicit RecentAnswers(const SettingsFile& settings) : settings_(settings) {}

  List Load(TextEncoding encoding = TextEncoding::Ansi) const;

  // Puts text into "Job0", shifting older answers down; an earlier duplicate
  // (equal under `same`) among the slots passed is dropped, and so is "Job9".
  void Promote(const char* text, TextCompare same, TextEncoding encoding = TextEncoding::Ansi);

 private:
  void ReadSlot(int slot, char (&value)[kAnswerSize]) const;
  bool WriteSlot(int slot, const char* value) const;

  const SettingsFile& settings_;
  // The slots as they should stand, while the settings file lacks them (a
  // read-only file, a full disk).
  bool held_ = false;
  char unsaved_[kSlots][kAnswerSize] = {};
};
