#include "status_line.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "log_record.h"
#include "test_support.h"

using test_support::UtcSeconds;

namespace {

// Berlin in winter is UTC+1: 13:02 UTC is 14:02 local.
Timestamp Local(int day, int hour, int minute) {
  return UtcSeconds(2026, 12, day, hour - 1, minute, 0);
}

struct TallyCase {
  const char* name;
  Timestamp interval;
  std::vector<std::pair<const char*, Timestamp>> answers;
  Timestamp now;
  bool known;
  const char* answer;
  const char* since;
  const char* today;
};

TEST(TodayTallyTest, StatusOfWhatWasAnswered) {
  test_support::SetTimeZone(test_support::kBerlin);
  LogRecord::InitTimeZone();
  const TallyCase cases[] = {
      {"no answer yet", 3600, {}, Local(22, 9, 0), false, "", "", ""},
      {"just answered", 3600, {{"Programming", Local(22, 14, 2)}}, Local(22, 14, 2), true,
       "Programming", "14:02", "0:00"},
      {"the last answer covers up to now", 3600, {{"Programming", Local(22, 14, 2)}},
       Local(22, 14, 50), true, "Programming", "14:02", "0:48"},
      {"and no more than the interval", 3600, {{"Programming", Local(22, 14, 2)}},
       Local(22, 18, 0), true, "Programming", "14:02", "1:00"},
      {"answers add up, the last one is shown",
       3600,
       {{"Mail", Local(22, 9, 0)}, {"Programming", Local(22, 9, 40)}, {"Lunch", Local(22, 10, 30)}},
       Local(22, 11, 0),
       true,
       "Lunch",
       "10:30",
       "2:00"},
      {"a gap longer than interval and grace is not counted",
       600,
       {{"Mail", Local(22, 9, 0)}, {"Programming", Local(22, 12, 0)}},
       Local(22, 12, 10),
       true,
       "Programming",
       "12:00",
       "0:25"},
      {"across midnight only today counts",
       3600,
       {{"Late work", Local(22, 23, 30)}, {"Still at it", Local(23, 0, 20)}},
       Local(23, 0, 45),
       true,
       "Still at it",
       "00:20",
       "0:45"},
      {"a new day starts at zero", 3600, {{"Late work", Local(22, 22, 0)}}, Local(23, 8, 0),
       true, "Late work", "22:00", "0:00"},
  };
  for (const TallyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TodayTally tally;
    tally.SetInterval(c.interval);
    for (const auto& [text, stamp] : c.answers) tally.OnAnswer(text, stamp);
    StatusLine line = tally.At(c.now);
    EXPECT_EQ(line.known, c.known);
    EXPECT_STREQ(line.answer, c.answer);
    EXPECT_STREQ(line.since, c.since);
    EXPECT_STREQ(line.today, c.today);
  }
}

// Two days of prompts a minute apart: today counts whole, hours of two
// digits too.
TEST(TodayTallyTest, ManyAnswersOverDays) {
  test_support::SetTimeZone(test_support::kBerlin);
  LogRecord::InitTimeZone();
  TodayTally tally;
  tally.SetInterval(60);
  for (Timestamp t = Local(20, 0, 0); t <= Local(22, 12, 0); t += 60) tally.OnAnswer("Work", t);
  EXPECT_STREQ(tally.At(Local(22, 12, 0)).today, "12:00");
}

}  // namespace
