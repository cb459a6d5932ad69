#include "civil_time.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// FormatDate is written by hand so VEK.EXE needs no printf; it must say
// what "%04d-%02d-%02d" says, padding, signs and all.
TEST(CivilTimeTest, FormatDateWritesWhatPrintfWrites) {
  const int dates[][3] = {{2026, 12, 25}, {1970, 1, 1}, {2000, 2, 29}, {1, 1, 1}, {0, 3, 1},
                          {999, 10, 9}, {9999, 12, 31}, {10000, 1, 1}, {-5, 6, 7}, {-12345, 11, 30}};
  for (const auto& date : dates) {
    char expected[CivilTime::kDateTextSize];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", date[0], date[1], date[2]);
    char text[CivilTime::kDateTextSize];
    CivilTime::FormatDate(CivilTime::DaysFromDate(date[0], date[1], date[2]), text);
    EXPECT_STREQ(text, expected);
  }
}

}  // namespace
