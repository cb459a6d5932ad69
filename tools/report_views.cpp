/*
 * Parses times and targets given as text, filters the stretches of the log by answer, and works
 * out target times for spans of days. Stretches enter FilterSink one at a time; those whose answer
 * the Filter refuses become Unmatched, and adjoining ones are merged before they go on to the next
 * sink. Because one stretch may be held back, Finish has to follow the last OnStretch. Day spans
 * in the target sums leave out their last day.
 */
#include "report_views.h"

#include <cstdio>

#include "answer_bytes.h"
#include "civil_time.h"

namespace ReportViews {

namespace {

bool Digits(const std::string& text, std::size_t from, std::size_t to, long long* value) {
  // Refuses an empty field, and the limit of six digits keeps the value and the later conversion
  // to seconds far from overflow.
  if (from >= to || to - from > 6) return false;
  *value = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

// "H:MM" or "H" as hours and minutes.
bool HoursAndMinutes(const std::string& text, long long* hours, long long* minutes) {
  std::size_t colon = text.find(':');
  *minutes = 0;
  if (colon == std::string::npos) return Digits(text, 0, text.size(), hours);
  // Minutes need exactly two digits after the colon: 7:05 passes, 7:5 and 7:60 do not.
  return colon + 3 == text.size() && Digits(text, 0, colon, hours) && Digits(text, colon + 1, text.size(), minutes) &&
         *minutes < 60;
}

// The letters beyond ASCII folded, the rest (the syntax of a regular
// expression, whose escapes are ASCII) left as it is.
std::string FoldBeyondAscii(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    // Takes the lead byte with its continuation bytes (10xxxxxx), so that a UTF-8 character is
    // folded whole.
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    out += AnswerText::FoldCase(std::string_view(text).substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

bool ParseHoursMinutes(const std::string& text, long long mostHours, Timestamp* seconds) {
  long long hours, minutes;
  // The upper limit itself is allowed only on the full hour: with mostHours 24, 24:00 passes and
  // 24:01 fails.
  if (!HoursAndMinutes(text, &hours, &minutes) || hours > mostHours || (hours == mostHours && minutes > 0)) return false;
  *seconds = hours * 3600 + minutes * 60;
  return true;
}

bool ParseClock(const std::string& text, Timestamp* seconds) {
  long long hours, minutes;
  // A bare hour is refused here, though ParseHoursMinutes accepts it.
  if (text.find(':') == std::string::npos || !HoursAndMinutes(text, &hours, &minutes) || hours > 23) return false;
  *seconds = hours * 3600 + minutes * 60;
  return true;
}

std::string ClockText(Timestamp seconds) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
  return text;
}

bool Filter::Set(const std::string& text, bool regex, std::string* error) {
  // The command line's text: UTF-8, or on Windows the ANSI code page.
  std::string utf8 = AnswerText::Decode(text, AnswerText::Encoding::Auto);
  active_ = true;
  regex_ = regex;
  if (!regex) {
    folded_ = AnswerText::FoldCase(utf8);
    return true;
  }
  try {
    // ASCII letters are left to icase, since folding them in the pattern could turn \S into \s and
    // reverse its meaning.
    pattern_ = std::regex(FoldBeyondAscii(utf8), std::regex::ECMAScript | std::regex::icase);
  } catch (const std::regex_error& e) {
    *error = "--match '" + text + "' is not a regular expression: " + e.what();
    return false;
  }
  return true;
}

bool Filter::Keeps(const std::string& utf8Answer, Grouping grouping) const {
  if (!active_) return true;
  std::string_view name = grouping == Grouping::Category ? AnswerText::CategoryOf(utf8Answer) : std::string_view(utf8Answer);
  std::string folded = AnswerText::FoldCase(name);
  if (!regex_) return folded.find(folded_) != std::string::npos;
  return std::regex_search(folded, pattern_);
}

void FilterSink::OnStretch(const Stretch& s) {
  Stretch out = s;
  if (s.kind == Stretch::Kind::Answer) {
    // kept_ remembers the verdict for each spelling: -1 not yet decided, 0 dropped, 1 kept. The
    // filter, perhaps a regular expression, thus runs once per spelling and not once per stretch.
    if (s.spelling >= static_cast<int>(kept_.size())) kept_.resize(static_cast<std::size_t>(s.spelling) + 1, -1);
    signed char& kept = kept_[static_cast<std::size_t>(s.spelling)];
    if (kept < 0) kept = filter_.Keeps(answers_.Text(s.spelling), answers_.grouping()) ? 1 : 0;
    if (kept == 0) out = {Stretch::Kind::Unmatched, s.start, s.end, -1};
  }
  // Merges only when the times touch: 9:00-9:30 and 9:30-10:00 become 9:00-10:00, while a gap
  // leaves two stretches.
  if (holding_ && out.kind == Stretch::Kind::Unmatched && held_.end == out.start) {
    held_.end = out.end;
    return;
  }
  // The held stretch is earlier, so it must go out before this one to keep the order.
  Finish();
  if (out.kind == Stretch::Kind::Unmatched) {
    held_ = out;
    holding_ = true;
    return;
  }
  sink_.OnStretch(out);
}

// Without this call after the last stretch, an Unmatched one at the end would be lost. Calling it
// again sends nothing, as holding_ is cleared.
void FilterSink::Finish() {
  if (holding_) sink_.OnStretch(held_);
  holding_ = false;
}

namespace {

int WorkingDaysIn(unsigned workDays, std::int64_t first, std::int64_t last) {
  int count = 0;
  for (std::int64_t day = first; day < last; ++day) {
    // Bit n of workDays stands for the weekday that WeekdayOfDays numbers n.
    if (workDays & (1u << CivilTime::WeekdayOfDays(day))) ++count;
  }
  return count;
}

}  // namespace

Timestamp Targets::DayTargetFor(std::int64_t first, std::int64_t last) const {
  return day * WorkingDaysIn(workDays, first, last);
}

Timestamp Targets::WeekTargetFor(std::int64_t first, std::int64_t last) const {
  // Any seven days in a row hold each weekday once, so days 0 to 6 serve to count the working days
  // of a week.
  int perWeek = WorkingDaysIn(workDays, 0, 7);
  if (perWeek == 0) return 0;
  // Multiplies before dividing to keep the fraction: 40 hours over 5 working days give 144000 * 3
  // / 5 = 86400 seconds, or 24 hours, for a span with 3 of them.
  return week * WorkingDaysIn(workDays, first, last) / perWeek;
}

Timestamp Targets::ForDays(std::int64_t first, std::int64_t last, ReportRange::Period period) const {
  // A week uses the weekly target if there is one. Other periods prefer the daily target and fall
  // back on a share of the weekly one; with neither set the result is 0.
  if (period == ReportRange::Period::Week && week > 0) return WeekTargetFor(first, last);
  if (day > 0) return DayTargetFor(first, last);
  return WeekTargetFor(first, last);
}

}  // namespace ReportViews
