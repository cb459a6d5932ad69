// Costs of the core's per-answer work: appending to logs of very different
// sizes (nothing may read or scan the log), promoting into ten full slots,
// and completing against ten entries; and of reading a log back, which the
// report tool does line by line over logs of millions of lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "activity_log.h"
#include "inline_completion.h"
#include "log_record.h"
#include "recent_answers.h"
#include "text.h"
#include "settings_file.h"
#include "test_support.h"

namespace {

const Timestamp kMoment = test_support::UtcSeconds(2026, 12, 22, 8, 0, 0);

// A log of `bytes` bytes of plausible lines.
void FillLog(const std::string& path, long bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const std::string line = "Tue Dec 22 09:00:00 2026\tReading the morning mail\r\n";
  for (long written = 0; written < bytes; written += static_cast<long>(line.size())) {
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
}

void BM_AppendAnswer(benchmark::State& state) {
  test_support::ScratchDir dir;
  std::string log = dir.File("VEK.LOG");
  FillLog(log, state.range(0));
  const SettingsFile settings(dir.File("VEK.INI").c_str());
  ActivityLog activity(settings);
  activity.SetPath(log.c_str());
  for (auto _ : state) {
    benchmark::DoNotOptimize(activity.AppendAnswer("Programming", kMoment));
  }
}
BENCHMARK(BM_AppendAnswer)->Arg(1 << 10)->Arg(100 << 20)->Unit(benchmark::kMicrosecond);

// One line of each shape a log holds, parsed in turn, so no one branch is
// the only one measured.
void BM_ParseLogLine(benchmark::State& state) {
  const std::string lines[] = {
      "Tue Dec 22 09:00:00 2026\tReading the morning mail",
      "Wed Apr 01 10:00:00 2026\tHaving great fun (Programming)",
      "Mon Dec 21 18:02:40 2026\t-quit-",
      "",
      "Tue Dec 22 09:00:00 2026\t" + std::string(79, 'x'),
      "a line edited by hand",
  };
  const int count = sizeof lines / sizeof lines[0];
  LogRecord::Line parsed;
  int i = 0;
  for (auto _ : state) {
    const std::string& line = lines[i];
    i = (i + 1) % count;
    benchmark::DoNotOptimize(
        LogRecord::ParseLine(line.data(), static_cast<int>(line.size()), &parsed));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseLogLine);

void BM_PromoteIntoTenFullSlots(benchmark::State& state) {
  test_support::ScratchDir dir;
  std::string ini = dir.File("VEK.INI");
  const SettingsFile settings(ini.c_str());
  std::string text = "[VEK]\r\nSilent=0\r\nMinutes=60\r\nLastCheck=1797900000\r\n"
                     "QuitTime=1797900000\r\nLogFile=C:\\Tools\\VEK.LOG\r\n[Latest]\r\n";
  for (int i = 0; i < 10; ++i) text += "Job" + std::to_string(i) + "=Answer number " + std::to_string(i) + "\r\n";
  test_support::WriteBytes(ini, text);
  RecentAnswers recent(settings);
  int round = 0;
  for (auto _ : state) {
    // A new answer each time walks all ten slots.
    std::string answer = "Fresh answer " + std::to_string(round++);
    recent.Promote(answer.c_str(), AsciiCompareNoCase);
  }
}
BENCHMARK(BM_PromoteIntoTenFullSlots)->Unit(benchmark::kMicrosecond);

void BM_CompleteOverTenEntries(benchmark::State& state) {
  RecentAnswers::List list{};
  const char* entries[] = {"Reading", "Meeting", "Mail", "Lunch", "Review",
                           "Testing", "Design",  "Calls", "Travel", "Programming"};
  for (const char* e : entries) CopyText(list.entries[list.count++], kAnswerSize, e);
  InlineCompletion::Result result;
  for (auto _ : state) {
    // The worst case: the match is the last entry.
    InlineCompletion completion;
    benchmark::DoNotOptimize(completion.Complete(1, 1, 1, "p", list, AsciiCompareNoCase, &result));
  }
}
BENCHMARK(BM_CompleteOverTenEntries);

}  // namespace
