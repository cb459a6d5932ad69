// Problems::Write on its own: vek-report prints the problems with fprintf,
// and VEK.EXE, which reads the log too, must not link the printf family.
#include <cinttypes>
#include <cstdio>

#include "log_reader.h"

void Problems::Write(std::FILE* to) const {
  for (const std::string& line : shown_) std::fprintf(to, "vek-report: %s\n", line.c_str());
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
