// What opening the summary window costs: Summary::Read of today and of this
// week on a 100 MB log of three decades, an answer every four minutes from
// 08:00 to 22:00, each record another answer than the one before, some of
// them non-ASCII (UTF-8 and Windows-1252). Only the log's tail is read, so
// the time should not grow with the log; the target is well under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "civil_time.h"
#include "log_record.h"
#include "summary.h"
#include "test_support.h"
#include "time_zone.h"

namespace {

constexpr long kLogBytes = 100L << 20;
// Now: Wednesday 13 January 2027, 15:00 UTC; the stamps are UTC too.
const Timestamp kNow = test_support::UtcSeconds(2027, 1, 13, 15, 0, 0);

// One day's records, up to `until` (local seconds as UTC).
std::string DayText(std::int64_t d, std::int64_t until) {
  const char* const answers[] = {"Programming", "Reading the morning mail", "Caf\xC3\xA9 with the team",
                                 "Stra\xDF" "enbahn", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E lesson", "Meeting",
                                 "programming", "Review: parser"};
  const int kinds = sizeof answers / sizeof answers[0];
  std::string text;
  int n = static_cast<int>(d % kinds);
  for (int minute = 8 * 60; minute < 22 * 60; minute += 4) {
    std::int64_t at = d * CivilTime::kDay + minute * 60;
    if (at > until) break;
    CivilTime::Moment m = CivilTime::FromLocalSeconds(at);
    LogRecord::LocalFields f{m.year, m.month, m.day, m.hour, m.minute, 0, CivilTime::WeekdayOfDays(d)};
    char record[LogRecord::kRecordSize];
    int length = LogRecord::ComposeAnswer(f, answers[n++ % kinds], record);
    text.append(record, static_cast<std::size_t>(length));
  }
  return text;
}

struct Log {
  test_support::ScratchDir dir;
  std::string path = dir.File("VEK.LOG");
  long size = 0;

  Log() {
    const std::int64_t today = CivilTime::FloorDiv(kNow, CivilTime::kDay);
    std::int64_t days = kLogBytes / static_cast<long>(DayText(today, INT64_MAX).size());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (std::int64_t d = today - days + 1; d <= today; ++d) {
      std::string text = DayText(d, kNow);
      std::fwrite(text.data(), 1, text.size(), file);
    }
    size = std::ftell(file);
    std::fclose(file);
  }
};

void ReadSummary(benchmark::State& state, Summary::Span span) {
  static Log log;  // made once for both
  TimeZone::Rule rule;
  TimeZone::ParseRule("UTC0", &rule);
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfRule(rule);
  Summary::Result result;
  for (auto _ : state) {
    result = Summary::Read({log.path.c_str(), span, kNow, 3600, zone.get()});
    benchmark::DoNotOptimize(result.rows.data());
  }
  state.counters["rows"] = static_cast<double>(result.rows.size());
  state.counters["log_bytes"] = static_cast<double>(log.size);
  state.counters["bytes_read"] = static_cast<double>(log.size - result.readFrom);
}

void BM_SummaryToday(benchmark::State& state) { ReadSummary(state, Summary::Span::Today); }
void BM_SummaryThisWeek(benchmark::State& state) { ReadSummary(state, Summary::Span::ThisWeek); }
BENCHMARK(BM_SummaryToday)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryThisWeek)->Unit(benchmark::kMillisecond);

}  // namespace
