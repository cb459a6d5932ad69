#include "status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "log_record.h"
#include "test_support.h"
#include "types.h"

using test_support::UtcSeconds;

namespace {

// A moment as the log's stamp, in the zone the test has set.
std::string Stamp(Timestamp t) {
  LogRecord::LocalFields f{};
  EXPECT_TRUE(LogRecord::ToLocalFields(t, &f));
  char text[LogRecord::kStampLength + 1];
  EXPECT_TRUE(LogRecord::FormatStamp(f, text));
  return std::string(text);
}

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

// Quit markers end the last answer's time, also across midnight; the time
// after them counts for nothing until the next answer.
TEST(TodayTallyTest, QuitMarkersEndTheLastAnswer) {
  test_support::SetTimeZone(test_support::kBerlin);
  LogRecord::InitTimeZone();
  struct Event {
    const char* answer;  // null: a quit marker
    Timestamp stamp;
  };
  struct QuitCase {
    const char* name;
    std::vector<Event> events;
    Timestamp now;
    const char* answer;
    const char* today;
  };
  const QuitCase cases[] = {
      {"up to the marker", {{"Mail", Local(22, 9, 0)}, {nullptr, Local(22, 9, 20)}}, Local(22, 11, 0), "Mail",
       "0:20"},
      {"the marker after the interval and grace changes nothing",
       {{"Mail", Local(22, 9, 0)}, {nullptr, Local(22, 12, 0)}}, Local(22, 13, 0), "Mail", "1:05"},
      {"not running until the next answer",
       {{"Mail", Local(22, 9, 0)}, {nullptr, Local(22, 9, 20)}, {"Code", Local(22, 10, 0)}}, Local(22, 10, 30),
       "Code", "0:50"},
      {"a second marker is nothing",
       {{"Mail", Local(22, 9, 0)}, {nullptr, Local(22, 9, 20)}, {nullptr, Local(22, 9, 50)}}, Local(22, 11, 0),
       "Mail", "0:20"},
      {"across midnight only today counts",
       {{"Late work", Local(22, 23, 30)}, {nullptr, Local(23, 0, 20)}}, Local(23, 8, 0), "Late work", "0:20"},
      {"yesterday's marker is not today's time",
       {{"Late work", Local(22, 22, 0)}, {nullptr, Local(22, 22, 30)}}, Local(23, 8, 0), "Late work", "0:00"},
      {"a marker before any answer", {{nullptr, Local(22, 8, 0)}, {"Mail", Local(22, 9, 0)}}, Local(22, 9, 30),
       "Mail", "0:30"},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TodayTally tally;
    tally.SetInterval(3600);
    for (const Event& e : c.events) {
      if (e.answer != nullptr) {
        tally.OnAnswer(e.answer, e.stamp);
      } else {
        tally.OnQuit(e.stamp);
      }
    }
    StatusLine line = tally.At(c.now);
    EXPECT_TRUE(line.known);
    EXPECT_STREQ(line.answer, c.answer);
    EXPECT_STREQ(line.today, c.today);
  }
}

// The log read back gives what following the same answers gives: from
// yesterday on, the typed "-quit-" an answer, the platform's text.
TEST(TodayTallyTest, SeedFromLogReplaysTheLogsTail) {
  test_support::SetTimeZone(test_support::kBerlin);
  LogRecord::InitTimeZone();
  test_support::ScratchDir dir;
  const std::string log = dir.File("VEK.LOG");
  std::string bytes;
  for (int day = 1; day <= 20; ++day) bytes += Stamp(Local(day, 9, 0)) + "\tOld times\r\n";
  bytes += Stamp(Local(21, 23, 30)) + "\tBefore yesterday\r\n" + Stamp(Local(22, 23, 30)) + "\tLate work\r\n" +
           Stamp(Local(23, 0, 20)) + "\t-quit-\r\n\r\n" + Stamp(Local(23, 8, 0)) + "\t-quit-\r\n" +
           Stamp(Local(23, 8, 40)) + "\tCaf\xE9\r\n" + Stamp(Local(23, 12, 0)) + "\tafter now\r\n";
  test_support::WriteBytes(log, bytes);
  const Timestamp now = Local(23, 9, 0);

  TodayTally followed;
  followed.SetInterval(3600);
  followed.OnAnswer("Late work", Local(22, 23, 30));
  followed.OnQuit(Local(23, 0, 20));
  followed.OnAnswer("-quit-", Local(23, 8, 0));
  followed.OnAnswer("Caf\xE9", Local(23, 8, 40));
  const struct {
    TextEncoding encoding;
    const char* answer;
  } encodings[] = {{TextEncoding::Ansi, "Caf\xE9"}, {TextEncoding::Utf8, "Caf\xC3\xA9"}};
  for (const auto& e : encodings) {
    TodayTally seeded;
    seeded.SetInterval(3600);
    SeedFromLog(seeded, log.c_str(), now, e.encoding);
    StatusLine line = seeded.At(now);
    EXPECT_TRUE(line.known);
    EXPECT_STREQ(line.answer, e.answer);
    EXPECT_STREQ(line.since, "08:40");
    EXPECT_STREQ(line.today, followed.At(now).today);
    EXPECT_STREQ(line.today, "1:20");  // 00:00-00:20, 08:00-08:40, 08:40-09:00
  }

  // Away and pause markers end the last answer's time as a quit marker
  // does; their texts typed (no empty line after) are answers.
  bytes = Stamp(Local(23, 7, 0)) + "\t-away-\r\n" + Stamp(Local(23, 7, 30)) + "\tMail\r\n" +
          Stamp(Local(23, 8, 0)) + "\t-away-\r\n\r\n" + Stamp(Local(23, 8, 20)) + "\tCode\r\n" +
          Stamp(Local(23, 8, 30)) + "\t-paused-\r\n\r\n";
  test_support::WriteBytes(log, bytes);
  TodayTally marked;
  marked.SetInterval(3600);
  SeedFromLog(marked, log.c_str(), now, TextEncoding::Ansi);
  StatusLine line = marked.At(now);
  EXPECT_STREQ(line.answer, "Code");
  EXPECT_STREQ(line.since, "08:20");
  EXPECT_STREQ(line.today, "1:10");  // 07:00-08:00 and 08:20-08:30

  // No log, no name, a folder or a device (which never ends): nothing
  // known, as before any answer.
#ifdef _WIN32
  const std::string device = "NUL";
#else
  const std::string device = "/dev/zero";
#endif
  for (const std::string& path : {dir.File("none.log"), std::string(), dir.path(), device}) {
    TodayTally none;
    SeedFromLog(none, path.c_str(), now, TextEncoding::Ansi);
    EXPECT_FALSE(none.At(now).known);
  }
}

// A back marker after an away marker lets the answer from before the away go
// on from the back stamp, capped from there; after a quit or pause marker
// there is none to go on. Followed and read back from the log alike.
TEST(TodayTallyTest, BackMarkersLetTheAnswerGoOn) {
  test_support::SetTimeZone(test_support::kBerlin);
  LogRecord::InitTimeZone();
  struct Event {
    char kind;  // 'A' an answer, 'Q' quit, 'P' paused, 'W' away, 'B' back
    Timestamp stamp;
  };
  struct BackCase {
    const char* name;
    std::vector<Event> events;
    Timestamp now;
    const char* today;
  };
  const BackCase cases[] = {
      {"back within the interval: on from the return",
       {{'A', Local(23, 9, 0)}, {'W', Local(23, 9, 10)}, {'B', Local(23, 9, 30)}}, Local(23, 9, 40), "0:20"},
      {"the last one: an interval from the back stamp",
       {{'A', Local(23, 9, 0)}, {'W', Local(23, 9, 10)}, {'B', Local(23, 9, 30)}}, Local(23, 12, 0), "1:10"},
      {"capped by interval and grace from the back stamp",
       {{'A', Local(23, 9, 0)}, {'W', Local(23, 9, 10)}, {'B', Local(23, 9, 30)}, {'A', Local(23, 12, 0)}},
       Local(23, 12, 0), "1:15"},
      {"an answer after the return ends it",
       {{'A', Local(23, 9, 0)}, {'W', Local(23, 9, 10)}, {'B', Local(23, 9, 30)}, {'A', Local(23, 9, 50)}},
       Local(23, 9, 50), "0:30"},
      {"away without back: nothing after it",
       {{'A', Local(23, 9, 0)}, {'W', Local(23, 9, 10)}}, Local(23, 9, 40), "0:10"},
      {"back after a quit marker: nothing",
       {{'A', Local(23, 9, 0)}, {'Q', Local(23, 9, 5)}, {'W', Local(23, 9, 10)}, {'B', Local(23, 9, 30)}},
       Local(23, 9, 40), "0:05"},
      {"back after a pause marker: nothing",
       {{'A', Local(23, 9, 0)}, {'P', Local(23, 9, 5)}, {'W', Local(23, 9, 10)}, {'B', Local(23, 9, 30)}},
       Local(23, 9, 40), "0:05"},
      {"back on the next day counts only today",
       {{'A', Local(22, 23, 0)}, {'W', Local(22, 23, 30)}, {'B', Local(23, 0, 10)}}, Local(23, 0, 20), "0:10"},
  };
  test_support::ScratchDir dir;
  const std::string log = dir.File("VEK.LOG");
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    TodayTally followed;
    followed.SetInterval(3600);
    std::string bytes;
    for (const Event& e : c.events) {
      switch (e.kind) {
        case 'A': followed.OnAnswer("Mail", e.stamp), bytes += Stamp(e.stamp) + "\tMail\r\n"; break;
        case 'Q': followed.OnQuit(e.stamp), bytes += Stamp(e.stamp) + "\t-quit-\r\n\r\n"; break;
        case 'P': followed.OnQuit(e.stamp), bytes += Stamp(e.stamp) + "\t-paused-\r\n\r\n"; break;
        case 'W': followed.OnAway(e.stamp), bytes += Stamp(e.stamp) + "\t-away-\r\n\r\n"; break;
        case 'B': followed.OnBack(e.stamp), bytes += Stamp(e.stamp) + "\t-back-\r\n\r\n"; break;
      }
    }
    EXPECT_STREQ(followed.At(c.now).today, c.today);
    test_support::WriteBytes(log, bytes);
    TodayTally seeded;
    seeded.SetInterval(3600);
    SeedFromLog(seeded, log.c_str(), c.now, TextEncoding::Ansi);
    EXPECT_STREQ(seeded.At(c.now).today, c.today);
    EXPECT_STREQ(seeded.At(c.now).since, followed.At(c.now).since);
  }
}

}  // namespace
