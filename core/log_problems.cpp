// The problems' texts, apart from the reader: only vek-report shows them,
// with fprintf, and VEK.EXE, which reads the log too, must carry neither
// the texts nor the printf family.
#include <cinttypes>
#include <cstdio>

#include "answer_bytes.h"
#include "civil_time.h"
#include "log_reader.h"
#include "log_record.h"

namespace {

// "H:MM:SS"
std::string Clock(Timestamp seconds) {
  auto twoDigits = [](Timestamp n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

// A line as it can be shown in a message: decoded, controls visible, cut.
std::string Quote(const Problems::Shown& shown) {
  std::string text = AnswerText::Visible(AnswerText::Decode(shown.bytes, AnswerText::Encoding::Auto));
  if (shown.length > Problems::kQuotedBytes) text += "...";
  return "\"" + text + "\"";
}

// Why a line with a good stamp and its TAB is still no record; empty when
// the stamp itself is not one.
std::string WhyNotARecord(const std::string& line) {
  const int length = static_cast<int>(line.size());
  LogRecord::LocalFields when;
  if (length <= LogRecord::kStampLength || line[LogRecord::kStampLength] != '\t' ||
      !LogRecord::ParseStamp(line.data(), LogRecord::kStampLength, &when)) {
    return "";
  }
  const int answer = length - LogRecord::kStampLength - 1;
  if (answer > kAnswerSize - 1) {
    return " (its answer is " + std::to_string(answer) + " bytes; VEK writes at most " +
           std::to_string(kAnswerSize - 1) + ")";
  }
  if (line.find('\0') != std::string::npos) return " (a zero byte in the answer)";
  return "";
}

std::string Detail(const Problems::Shown& p) {
  switch (p.kind) {
    case Problems::Kind::NotARecord: return "not a record" + WhyNotARecord(p.text) + ": " + Quote(p);
    case Problems::Kind::AfterNow: return "time stamp is " + Clock(p.seconds) + " after now; left out";
    case Problems::Kind::Backwards:
      return "time stamp is " + Clock(p.seconds) + " before that of line " + std::to_string(p.otherLine) +
             "; nothing counted from line " + std::to_string(p.otherLine) + " to it";
    case Problems::Kind::WrongWeekday:
      // The date is the record's; a weekday that does not fit it was edited.
      return std::string("the weekday does not fit the date, a ") +
             CivilTime::WeekdayName(CivilTime::WeekdayOfDays(p.days)) + "; the date is used";
    case Problems::Kind::ReturnInAnswer:
      return "a carriage return inside the answer " + Quote(p) + " (VEK writes none there); counted as it is";
  }
  return "";
}

}  // namespace

std::string Problems::Reason(const Shown& shown) { return Detail(shown); }

std::vector<std::string> Problems::ShownLines() const {
  std::vector<std::string> lines;
  for (const Shown& shown : shown_) lines.push_back(fileName_ + ":" + std::to_string(shown.line) + ": " + Detail(shown));
  return lines;
}

void Problems::Write(std::FILE* to) const {
  for (const std::string& line : ShownLines()) std::fprintf(to, "vek-report: %s\n", line.c_str());
  std::int64_t rest = Count() - static_cast<std::int64_t>(shown_.size());
  if (rest > 0) {
    std::string returns;
    if (CountOf(Kind::ReturnInAnswer) > 0) {
      returns = ", " + std::to_string(CountOf(Kind::ReturnInAnswer)) + " with a carriage return in the answer";
    }
    std::fprintf(to, "vek-report: %s: %" PRId64 " more problem lines (%" PRId64
                     " not records, %" PRId64 " going back in time, %" PRId64
                     " with a wrong weekday, %" PRId64 " after now%s in all)\n",
                 fileName_.c_str(), rest, CountOf(Kind::NotARecord), CountOf(Kind::Backwards),
                 CountOf(Kind::WrongWeekday), CountOf(Kind::AfterNow), returns.c_str());
  }
}
