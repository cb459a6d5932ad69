#include "summary.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "attribution.h"
#include "civil_time.h"
#include "log_reader.h"
#include "log_tail.h"
#include "report_range.h"
#include "status_line.h"
#include "tally.h"

namespace Summary {

namespace {

constexpr int kMonday = 1;
constexpr Timestamp kMinute = 60;
// As vek-report takes the interval: 0 or less asks about once a minute, and
// anything beyond ten years is ten years.
constexpr Timestamp kLongestInterval = 10LL * 366 * CivilTime::kDay;

Timestamp Interval(Timestamp seconds) {
  if (seconds <= 0) return kMinute;
  return seconds < kLongestInterval ? seconds : kLongestInterval;
}

std::string HoursMinutes(Timestamp seconds) {
  char text[kHoursMinutesSize];
  FormatHoursMinutes(seconds, text);
  return text;
}

Row TimeRow(Row::Kind kind, std::string answer, Timestamp seconds) {
  return {kind, std::move(answer), seconds, HoursMinutes(seconds), std::string()};
}

}  // namespace

int SharePercent(Timestamp part, Timestamp whole) {
  if (whole <= 0 || part <= 0) return 0;
  // Halves up; part <= whole (a range's seconds), so nothing overflows.
  return static_cast<int>((200 * part + whole) / (2 * whole));
}

Result Read(const Request& request) {
  Result result;
  TimeZone::LocalClock clock(*request.zone);
  ReportRange::Days days =
      ReportRange::NamedDays(request.span == Span::Today ? ReportRange::Named::Today : ReportRange::Named::ThisWeek,
                             ReportRange::DayOf(clock, request.now), kMonday);
  ReportRange::Range range{ReportRange::DayStart(clock, days.first), ReportRange::DayStart(clock, days.last), ""};
  result.from = range.from;
  result.to = range.to;

  errno = 0;
  std::FILE* file = std::fopen(request.logPath, "rb");
  if (file == nullptr) {
    result.status = errno == ENOENT ? Result::Status::NoLog : Result::Status::CannotRead;
    return result;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  if (!LogTail::IsPlainFile(file)) {
    result.status = Result::Status::CannotRead;
    return result;
  }

  AttributionRules rules;  // forward, with the default grace, as vek-report
  rules.interval = Interval(request.interval);
  rules.now = request.now;
  // Room below the range for the answer that reaches into it, and for a
  // repeated hour on the way.
  std::int64_t start = LogTail::TailStart(file, range.from - rules.interval - rules.grace - CivilTime::kDay, clock);
  if (start < 0 || (!LogTail::SeekTo(file, start) && start > 0)) {
    result.status = Result::Status::CannotRead;
    return result;
  }
  result.readFrom = start;

  AnswerTable answers(AnswerText::Encoding::Auto, Grouping::Answer);
  Problems problems(request.logPath);
  SummaryTally tally(answers);
  ReportRange::RangeClip clip(range, tally);
  Attribution attribution(rules, clip);
  LogScan scan(clock, answers, problems, attribution);
  scan.LeaveOutAfter(request.now);
  ReadOutcome read = ReadLines(file, scan);
  scan.Finish();
  attribution.Finish();
  if (read.readError) {
    result.status = Result::Status::CannotRead;
    return result;
  }

  const Totals& totals = tally.totals();
  result.tracked = totals.tracked;
  result.unanswered = totals.unanswered;
  result.notRunning = totals.notRunning;
  result.away = totals.away;
  result.paused = totals.paused;
  for (const GroupTotal& group : tally.Groups()) {
    Row row = TimeRow(Row::Kind::Answer, GroupLabel(group.name), group.seconds);
    row.share = std::to_string(SharePercent(group.seconds, totals.tracked)) + "%";
    result.rows.push_back(std::move(row));
  }
  if (totals.unanswered > 0) result.rows.push_back(TimeRow(Row::Kind::Unanswered, "", totals.unanswered));
  if (totals.notRunning > 0) result.rows.push_back(TimeRow(Row::Kind::NotRunning, "", totals.notRunning));
  if (totals.away > 0) result.rows.push_back(TimeRow(Row::Kind::Away, "", totals.away));
  if (totals.paused > 0) result.rows.push_back(TimeRow(Row::Kind::Paused, "", totals.paused));
  return result;
}

std::vector<std::string> ReportCommand(const char* reportProgram, const char* logPath, const char* settingsPath,
                                       Span span, const char* pagePath) {
  std::vector<std::string> command = {reportProgram};
  if (settingsPath != nullptr && settingsPath[0] != '\0') {
    command.push_back("--settings");
    command.push_back(settingsPath);
  }
  command.insert(command.end(), {"--range", span == Span::Today ? "today" : "this-week", "--format", "html",
                                 "--output", pagePath,
                                 // The log last, after "--": a name that starts with '-' stays a name.
                                 "--", logPath});
  return command;
}

}  // namespace Summary
