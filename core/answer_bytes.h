// What the report does with an answer's bytes: decoding to UTF-8 (a log
// written by VEK.EXE holds the Windows ANSI code page, one written on Linux
// may hold UTF-8), the case fold answers are grouped by, the category of a
// "category: task" answer, and making text safe to show on a terminal.
#pragma once
#include <string>
#include <string_view>

namespace AnswerText {

enum class Encoding {
  Auto,    // UTF-8 when the bytes are valid UTF-8, else Windows-1252
  Utf8,    // invalid sequences become U+FFFD
  Cp1252,  // every byte one character
};

bool IsValidUtf8(std::string_view bytes);

// The answer's text as UTF-8.
std::string Decode(std::string_view bytes, Encoding encoding);

// Grouping key of decoded text: Unicode simple case folding (case_fold.h),
// the same on every build, so "Café" and "CAFÉ" are one answer as they are
// one in the recent answers of VEK.EXE and the Linux program. Folded after
// decoding, a Windows-1252 spelling and a UTF-8 one fold alike.
std::string FoldCase(std::string_view utf8);

// The text before the first ": " of a "category: task" answer; an answer
// without one is its own category.
std::string_view CategoryOf(std::string_view utf8);

// For a terminal: C0 controls and DEL in caret notation (^[ for ESC), C1
// controls and the bidirectional overrides as <U+XXXX>, so no text from a
// log can move the cursor, change colours or reorder what is shown.
std::string Visible(std::string_view utf8);

// Columns the text takes on a terminal: two for each wide or fullwidth East
// Asian character and emoji, none for combining marks and zero-width ones,
// one for the rest.
int Width(std::string_view utf8);

// The longest start of the text that takes at most `columns`, cut between
// characters.
std::string_view FitColumns(std::string_view utf8, int columns);

}  // namespace AnswerText
