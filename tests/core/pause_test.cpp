/*
 * Checks when a pause ends, whether a stored end still counts and how that end is read from text.
 * Pause::End works from rules read by WorkingTime and a local clock, and its result goes back into
 * Paused, as a stored end would. InForce and Paused have to agree on the same stored values.
 */
#include "pause.h"

#include <gtest/gtest.h>

#include <memory>

#include "test_support.h"
#include "time_zone.h"

using test_support::UtcSeconds;

namespace {

// Berlin as a POSIX rule: one hour ahead of UTC, two from the last Sunday in March to the last in
// October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

struct EndCase {
  Pause::Length length;
  const char* days;
  const char* hours;
  Timestamp now;
  Timestamp end;
};

TEST(PauseTest, APauseEndsAfterItsLengthOrAtTheNextWorkingDay) {
  TimeZone::Rule rule;
  ASSERT_TRUE(TimeZone::ParseRule(kBerlin, &rule));
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::ZoneOfRule(rule);
  const Timestamp tuesday = UtcSeconds(2026, 1, 13, 9, 0, 0);  // 10:00 CET
  // Without working hours, tomorrow starts at local midnight, 23:00 UTC in winter. With them it
  // starts at 08:00 on the next working day, so Friday's pause lasts until Monday, 07:00 UTC.
  const EndCase cases[] = {
      {Pause::Length::HalfHour, "", "", tuesday, tuesday + 1800},
      {Pause::Length::Hour, "", "", tuesday, tuesday + 3600},
      {Pause::Length::UntilTomorrow, "", "", tuesday, UtcSeconds(2026, 1, 13, 23, 0, 0)},
      {Pause::Length::UntilTomorrow, "Mon-Fri", "08:00-18:00", tuesday, UtcSeconds(2026, 1, 14, 7, 0, 0)},
      {Pause::Length::UntilTomorrow, "Mon-Fri", "08:00-18:00", UtcSeconds(2026, 1, 16, 9, 0, 0),
       UtcSeconds(2026, 1, 19, 7, 0, 0)},
      // Into summer time: the night of 29 March is an hour short.
      {Pause::Length::UntilTomorrow, "", "08:00-18:00", UtcSeconds(2026, 3, 28, 19, 0, 0),
       UtcSeconds(2026, 3, 29, 6, 0, 0)},
  };
  for (const EndCase& c : cases) {
    TimeZone::LocalClock clock(*zone);
    WorkingTime::Reading reading = WorkingTime::Read(c.days, c.hours);
    Timestamp end = Pause::End(c.length, c.now, reading.rules, clock);
    EXPECT_EQ(end, c.end) << static_cast<int>(c.length) << " " << c.days << " " << c.hours;
    // An end beyond kLongest would be ignored, so that bound has to cover the 70 hours from Friday
    // to Monday.
    EXPECT_TRUE(Pause::Paused(end, c.now)) << "within the bound";
  }
}

TEST(PauseTest, ThePauseInForce) {
  const Timestamp now = UtcSeconds(2026, 1, 13, 9, 0, 0);
  struct Case {
    Timestamp stored;
    Timestamp inForce;
    const char* what;
  };
  // The end itself no longer belongs to the pause, while an end exactly kLongest ahead still
  // counts.
  const Case cases[] = {
      {Pause::kNotPaused, Pause::kNotPaused, "none"},
      {now + 1, now + 1, "a second left"},
      {now, Pause::kNotPaused, "ends now"},
      {now - 3600, Pause::kNotPaused, "in the past"},
      {now + Pause::kLongest, now + Pause::kLongest, "the longest"},
      {now + Pause::kLongest + 1, Pause::kNotPaused, "longer than VEK sets: a wrong clock or a hand edit"},
      {INT64_MAX, Pause::kNotPaused, "the end of time"},
      {INT64_MIN, Pause::kNotPaused, "before all time"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pause::InForce(c.stored, now), c.inForce) << c.what;
    EXPECT_EQ(Pause::Paused(c.stored, now), c.inForce != Pause::kNotPaused) << c.what;
  }
  // A clock far before 1970 or near the end of the range does not overflow.
  EXPECT_FALSE(Pause::Paused(INT64_MAX, INT64_MIN));
  // Ten seconds are left here, but now + kLongest would overflow, just as stored minus now would
  // in the check above.
  EXPECT_TRUE(Pause::Paused(INT64_MAX, INT64_MAX - 10));
}

// Only the text is judged here: 42 is returned although it is long past, and InForce sorts that
// out.
TEST(PauseTest, TheStoredEndReadsAsTheOtherTimeMarks) {
  EXPECT_EQ(Pause::FromText("1768294800"), 1768294800);
  EXPECT_EQ(Pause::FromText(""), Pause::kNotPaused);
  EXPECT_EQ(Pause::FromText("soon"), Pause::kNotPaused);
  EXPECT_EQ(Pause::FromText(" 42 "), 42);
}

}  // namespace
