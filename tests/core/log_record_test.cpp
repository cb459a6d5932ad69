/*
 * Checks that log records survive the way from moment to text and back, and that damaged lines are
 * told apart from records. The way out runs from ToLocalFields through FormatStamp or a Compose
 * function; the way in runs through ParseStamp, ParseLine or ParseLineView. Composers write line
 * ends, while the parsers are handed a line without one. The fixture sets the process's time zone
 * before each test, and the expected stamps of the round trip depend on it. Table rows carry a
 * name or their own fields into the failure trace, so one failing row can be found among many.
 */
#include "log_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <tuple>

#include "test_support.h"

using LogRecord::Kind;
using LogRecord::LocalFields;
using test_support::UtcSeconds;

namespace {

// Fields as one readable text, so a mismatch shows every field at once.
std::string Show(const LocalFields& f) {
  // Seven fields in range take 29 characters. Fields out of range are shown too, as the bounds
  // test uses them for its trace, and snprintf cuts whatever would not fit.
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d weekday %d", f.year, f.month,
                f.day, f.hour, f.minute, f.second, f.weekday);
  return text;
}

// Kinds are compared by name so that a failure prints a word instead of a number. A new kind needs
// its own case here: two kinds that both fell through to "?" would compare as equal.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Answer: return "Answer";
    case Kind::QuitMarker: return "QuitMarker";
    case Kind::EmptyLine: return "EmptyLine";
    case Kind::NotARecord: return "NotARecord";
    case Kind::AwayMarker: return "AwayMarker";
    case Kind::PausedMarker: return "PausedMarker";
    case Kind::BackMarker: return "BackMarker";
  }
  return "?";
}

// The length comes from the string and not from a search for a zero byte. The return value of
// ParseLine is dropped because the same kind is stored in the result, which LinesParseAsTheirKind
// checks.
LogRecord::Line Parse(const std::string& line) {
  LogRecord::Line parsed;
  LogRecord::ParseLine(line.data(), static_cast<int>(line.size()), &parsed);
  return parsed;
}

// Berlin local time of moments given as UTC: one hour ahead in winter, two
// in summer, so a conversion that skips the time zone shows.
class LogRecordTest : public testing::Test {
 protected:
  // ToLocalFields takes no zone argument, so the zone has to be in place before a test body
  // converts its first moment.
  void SetUp() override { test_support::SetTimeZone(test_support::kBerlin); }
};

// One moment with all the text expected of it. The answer and the field differ where an answer is
// cut to 79 bytes or wrapped on 1 April, so the table spells out both.
struct RoundTripCase {
  const char* name;
  Timestamp moment;
  const char* stamp;
  std::string answer;  // as typed
  std::string field;   // as written after the TAB
};

// An answer of exactly the longest length that is kept. One byte added to it makes the shortest
// answer that is too long.
const std::string k79(79, 'x');

// Moment -> fields -> stamp -> fields, and record -> line -> record.
TEST_F(LogRecordTest, MomentsRoundTripThroughStampAndRecords) {
  // Moments are UTC and stamps are Berlin time: 22:59:59 UTC on 29 February 2024 is 23:59:59
  // there, and one second later it is 1 March. In July two hours are added, so 22:30 on the 14th
  // becomes 00:30 on the 15th. The 1 April wrapping adds 19 bytes around the answer and does not
  // count towards its 79, so the longest field has 98 bytes.
  const RoundTripCase cases[] = {
      {"leap day 2000", UtcSeconds(2000, 2, 29, 11, 0, 0), "Tue Feb 29 12:00:00 2000", "Mail",
       "Mail"},
      {"leap day 2024, last second", UtcSeconds(2024, 2, 29, 22, 59, 59),
       "Thu Feb 29 23:59:59 2024", "Mail", "Mail"},
      {"after leap day 2024", UtcSeconds(2024, 2, 29, 23, 0, 0), "Fri Mar 01 00:00:00 2024",
       "Mail", "Mail"},
      {"2100 is no leap year", UtcSeconds(2100, 2, 28, 22, 59, 59), "Sun Feb 28 23:59:59 2100",
       "Mail", "Mail"},
      {"so 28 Feb is followed by 1 Mar", UtcSeconds(2100, 2, 28, 23, 0, 0),
       "Mon Mar 01 00:00:00 2100", "Mail", "Mail"},
      {"last second of a year", UtcSeconds(2026, 12, 31, 22, 59, 59), "Thu Dec 31 23:59:59 2026",
       "Mail", "Mail"},
      {"first second of the next", UtcSeconds(2026, 12, 31, 23, 0, 0), "Fri Jan 01 00:00:00 2027",
       "Mail", "Mail"},
      {"summer time", UtcSeconds(2026, 7, 14, 22, 30, 0), "Wed Jul 15 00:30:00 2026", "Mail",
       "Mail"},
      // The local date decides: 22:00 UTC on 31 March is 1 April in Berlin.
      {"first second of 1 April", UtcSeconds(2026, 3, 31, 22, 0, 0), "Wed Apr 01 00:00:00 2026",
       "Reading", "Having great fun (Reading)"},
      {"last second of 1 April", UtcSeconds(2026, 4, 1, 21, 59, 59), "Wed Apr 01 23:59:59 2026",
       "", "Having great fun ()"},
      {"1 April, a 79-byte answer", UtcSeconds(2026, 4, 1, 10, 0, 0), "Wed Apr 01 12:00:00 2026",
       k79, "Having great fun (" + k79 + ")"},
      {"1 April, typed already wrapped", UtcSeconds(2026, 4, 1, 10, 0, 0),
       "Wed Apr 01 12:00:00 2026", "Having great fun (x)",
       "Having great fun (Having great fun (x))"},
      {"2 April, the wrapped form as typed", UtcSeconds(2026, 4, 1, 22, 0, 0),
       "Thu Apr 02 00:00:00 2026", "Having great fun (Reading)", "Having great fun (Reading)"},
      {"answer at the 79-byte bound", UtcSeconds(1999, 3, 5, 8, 5, 7), "Fri Mar 05 09:05:07 1999",
       k79, k79},
      {"answer past the bound is cut", UtcSeconds(1999, 3, 5, 8, 5, 7),
       "Fri Mar 05 09:05:07 1999", k79 + "yz", k79},
      {"bytes kept", UtcSeconds(1999, 3, 5, 8, 5, 7), "Fri Mar 05 09:05:07 1999",
       "100% %s \xE4rger\ttab", "100% %s \xE4rger\ttab"},
      {"1970-01-01", 0, "Thu Jan 01 01:00:00 1970", "Mail", "Mail"},
      {"last second of signed 32 bits", 2147483647, "Tue Jan 19 04:14:07 2038", "Mail", "Mail"},
      {"and the one past it", 2147483648LL, "Tue Jan 19 04:14:08 2038", "Mail", "Mail"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    LocalFields fields{};
    // Stops the test on failure, since everything below would otherwise work on fields that were
    // not filled.
    ASSERT_TRUE(LogRecord::ToLocalFields(c.moment, &fields));

    // The extra byte holds the terminating zero, which EXPECT_STREQ needs.
    char stamp[LogRecord::kStampLength + 1];
    ASSERT_TRUE(LogRecord::FormatStamp(fields, stamp));
    EXPECT_STREQ(stamp, c.stamp);
    LocalFields read{};
    // Measures the stamp as written instead of passing kStampLength, so a stamp of another length
    // would be refused here.
    ASSERT_TRUE(LogRecord::ParseStamp(stamp, static_cast<int>(std::string(stamp).size()), &read));
    EXPECT_EQ(Show(read), Show(fields));
    // The weekday here comes from the conversion, not from the table, so this compares it with the
    // one that follows from the date.
    EXPECT_TRUE(LogRecord::WeekdayAgrees(fields));

    char record[LogRecord::kRecordSize];
    // The returned length covers the line end as well. The text is compared by that length, so the
    // check does not rely on a terminating zero in the record.
    int length = LogRecord::ComposeAnswer(fields, c.answer.c_str(), record);
    // Built from the table and not from the composed record, so that an error made alike by
    // composer and parser cannot cancel itself out.
    const std::string line = std::string(c.stamp) + "\t" + c.field;
    EXPECT_EQ(std::string(record, length), line + "\r\n");
    LogRecord::Line parsed = Parse(line);
    EXPECT_STREQ(KindName(parsed.kind), "Answer");
    EXPECT_EQ(Show(parsed.when), Show(fields));
    // Typed text of 81 bytes comes back as its first 79. On 1 April one layer of wrapping is taken
    // off and no more: "Having great fun (Having great fun (x))" gives "Having great fun (x)".
    EXPECT_EQ(parsed.answer, c.answer.substr(0, 79));

    // Reuses the record buffer, so the new length has to be taken along with it. A marker ends in
    // two line ends, which leaves an empty line after it in the log.
    length = LogRecord::ComposeQuitMarker(fields, record);
    EXPECT_EQ(std::string(record, length), std::string(c.stamp) + "\t-quit-\r\n\r\n");
    parsed = Parse(std::string(c.stamp) + "\t-quit-");
    EXPECT_STREQ(KindName(parsed.kind), "QuitMarker");
    EXPECT_EQ(Show(parsed.when), Show(fields));
    // The markers run through all the moments, those of 1 April included, and expect the same text
    // each time: the wrapping applies to answers and not to markers.
    for (auto [marker, text, kind] : {std::make_tuple(LogRecord::Marker::Away, "-away-", Kind::AwayMarker),
                                      std::make_tuple(LogRecord::Marker::Paused, "-paused-", Kind::PausedMarker),
                                      std::make_tuple(LogRecord::Marker::Back, "-back-", Kind::BackMarker)}) {
      length = LogRecord::ComposeMarker(marker, fields, record);
      EXPECT_EQ(std::string(record, length), std::string(c.stamp) + "\t" + text + "\r\n\r\n");
      parsed = Parse(std::string(c.stamp) + "\t" + text);
      EXPECT_STREQ(KindName(parsed.kind), KindName(kind));
      EXPECT_EQ(Show(parsed.when), Show(fields));
    }
    // This is what a reader meets after a marker's second line end. It has a kind of its own, so
    // it is not mistaken for a damaged line.
    EXPECT_STREQ(KindName(Parse("").kind), "EmptyLine");
  }
}

TEST_F(LogRecordTest, MomentsWithoutFourDigitLocalYearHaveNoFields) {
  // The second before moment 0 is refused, although 0 itself converts in the round trip. At the
  // upper end the local year decides: 9999-12-31 23:59:59 UTC is already 00:59:59 on 1 January
  // 10000 in Berlin.
  const Timestamp moments[] = {
      -1,
      std::numeric_limits<Timestamp>::min(),
      253402300800LL,  // 10000-01-01 00:00:00 UTC
      253402300799LL,  // 9999-12-31 23:59:59 UTC, but already 10000 in Berlin
      std::numeric_limits<Timestamp>::max(),
  };
  for (Timestamp moment : moments) {
    // A different value in each field but the weekday makes a partial write visible. A refused
    // conversion has to leave the caller's fields as they were.
    LocalFields fields{1, 2, 3, 4, 5, 6, 0};
    EXPECT_FALSE(LogRecord::ToLocalFields(moment, &fields)) << moment;
    EXPECT_EQ(Show(fields), "0001-02-03 04:05:06 weekday 0") << moment;
  }
}

// Fields are given as year, month, day, hour, minute, second and weekday. Months count from 1 and
// weekdays run from 0 for Sunday to 6 for Saturday.
struct FieldsCase {
  LocalFields fields;
  const char* stamp;  // nullptr: out of range, no stamp and no record
};

// Fields the C runtime rarely or never hands out here, straight to the text.
TEST_F(LogRecordTest, FieldsAtTheirBoundsFormatAndParseBack) {
  // Accepted years run from 0 to 9999, and second 60 is allowed where 61 is not. The day is
  // checked against its month and year, so 31 April and 29 February 2100 are refused although both
  // numbers would fit another month.
  const FieldsCase cases[] = {
      {{9999, 12, 31, 23, 59, 59, 5}, "Fri Dec 31 23:59:59 9999"},
      {{0, 1, 1, 0, 0, 0, 6}, "Sat Jan 01 00:00:00 0000"},
      {{1969, 12, 31, 19, 0, 0, 3}, "Wed Dec 31 19:00:00 1969"},  // moment 0 west of UTC
      {{2016, 12, 31, 23, 59, 60, 6}, "Sat Dec 31 23:59:60 2016"},  // a leap second
      {{10000, 1, 1, 0, 0, 0, 6}, nullptr},
      {{-1, 1, 1, 0, 0, 0, 6}, nullptr},
      {{2026, 0, 1, 0, 0, 0, 4}, nullptr},
      {{2026, 13, 1, 0, 0, 0, 4}, nullptr},
      {{2026, 1, 0, 0, 0, 0, 4}, nullptr},
      {{2026, 4, 31, 0, 0, 0, 4}, nullptr},
      {{2100, 2, 29, 0, 0, 0, 1}, nullptr},
      {{2026, 1, 1, 24, 0, 0, 4}, nullptr},
      {{2026, 1, 1, 0, 60, 0, 4}, nullptr},
      {{2026, 1, 1, 0, 0, 61, 4}, nullptr},
      {{2026, 1, 1, 0, 0, 0, 7}, nullptr},
      {{2026, 1, 1, 0, 0, 0, -1}, nullptr},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE(Show(c.fields));
    // A known text in the buffer shows whether a refused FormatStamp wrote anything before it gave
    // up.
    char stamp[LogRecord::kStampLength + 1] = "untouched";
    char record[LogRecord::kRecordSize] = "untouched";
    if (c.stamp == nullptr) {
      EXPECT_FALSE(LogRecord::FormatStamp(c.fields, stamp));
      EXPECT_STREQ(stamp, "untouched");
      // A length of 0 is how the composers report fields they cannot write, so a caller has to
      // test for it before writing the record out.
      EXPECT_EQ(LogRecord::ComposeAnswer(c.fields, "Mail", record), 0);
      EXPECT_EQ(LogRecord::ComposeQuitMarker(c.fields, record), 0);
      continue;
    }
    ASSERT_TRUE(LogRecord::FormatStamp(c.fields, stamp));
    EXPECT_STREQ(stamp, c.stamp);
    LocalFields read{};
    ASSERT_TRUE(LogRecord::ParseStamp(stamp, LogRecord::kStampLength, &read));
    EXPECT_EQ(Show(read), Show(c.fields));
    EXPECT_TRUE(LogRecord::WeekdayAgrees(c.fields));
  }
}

// A hand-edited line may carry a weekday that does not fit its date. It is
// still the user's record; the parse reports the weekday read and whoever
// reads the log decides what to make of it.
TEST_F(LogRecordTest, WrongWeekdayIsReportedNotRejected) {
  // 5 March 1999 was a Friday, weekday 5, but the line says Mon. The parsed fields keep the 1 that
  // was read instead of a corrected 5, and only WeekdayAgrees tells the two apart.
  LogRecord::Line parsed = Parse("Mon Mar 05 09:05:07 1999\tProgramming");
  EXPECT_STREQ(KindName(parsed.kind), "Answer");
  EXPECT_EQ(Show(parsed.when), "1999-03-05 09:05:07 weekday 1");
  EXPECT_STREQ(parsed.answer, "Programming");
  EXPECT_FALSE(LogRecord::WeekdayAgrees(parsed.when));
}

// The line is a std::string because one case holds a zero byte, which would end a C string early.
struct LineCase {
  const char* name;
  std::string line;  // without its line end
  Kind kind;
  // Empty for all kinds but Answer. An empty answer looks the same, so the kind has to be checked
  // before the text.
  const char* answer;
};

const std::string kStamp = "Fri Mar 05 09:05:07 1999";

TEST_F(LogRecordTest, LinesParseAsTheirKind) {
  // A marker counts only as the whole field and in exact case; "-quit- " with a blank behind it is
  // an ordinary answer. Reading is stricter than writing: ComposeAnswer cuts a long answer, but a
  // line with 80 bytes of answer is no record. On 1 April the wrapping is taken off before
  // counting, so 79 bytes inside it pass and 80 do not.
  const LineCase cases[] = {
      // What the program writes, the README's example.
      {"answer", "Mon Dec 21 17:48:02 2026\tReviewing the release notes", Kind::Answer,
       "Reviewing the release notes"},
      {"quit marker", "Mon Dec 21 18:02:40 2026\t-quit-", Kind::QuitMarker, ""},
      {"the empty line after it", "", Kind::EmptyLine, ""},
      {"empty answer", kStamp + "\t", Kind::Answer, ""},
      {"quit text with more", kStamp + "\t-quit- ", Kind::Answer, "-quit- "},
      // On 1 April only the exact wrapped form is unwrapped.
      {"1 April, unwrapped", "Wed Apr 01 12:00:00 2026\tReading", Kind::Answer, "Reading"},
      {"1 April, no closing", "Wed Apr 01 12:00:00 2026\tHaving great fun (Reading",
       Kind::Answer, "Having great fun (Reading"},
      {"1 April, quit marker", "Wed Apr 01 12:00:00 2026\t-quit-", Kind::QuitMarker, ""},
      {"away marker", kStamp + "\t-away-", Kind::AwayMarker, ""},
      {"pause marker", kStamp + "\t-paused-", Kind::PausedMarker, ""},
      {"1 April, away marker", "Wed Apr 01 12:00:00 2026\t-away-", Kind::AwayMarker, ""},
      {"away text with more", kStamp + "\t-away-x", Kind::Answer, "-away-x"},
      {"back marker", kStamp + "\t-back-", Kind::BackMarker, ""},
      {"back text in capitals", kStamp + "\t-BACK-", Kind::Answer, "-BACK-"},
      {"back text cut short", kStamp + "\t-back", Kind::Answer, "-back"},
      {"pause text cut short", kStamp + "\t-paused", Kind::Answer, "-paused"},
      {"pause text in capitals", kStamp + "\t-PAUSED-", Kind::Answer, "-PAUSED-"},
      {"marker texts are whole fields", kStamp + "\t-pause-", Kind::Answer, "-pause-"},
      // Not written by this program.
      {"stamp alone", kStamp, Kind::NotARecord, ""},
      {"missing TAB", kStamp + " Programming", Kind::NotARecord, ""},
      {"stamp one short", "Fri Mar 05 09:05:07 199\tX", Kind::NotARecord, ""},
      {"stamp one long", "Fri Mar 05 09:05:07 19999\tX", Kind::NotARecord, ""},
      {"lowercase weekday", "fri Mar 05 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"lowercase month", "Fri mar 05 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"uppercase names", "FRI MAR 05 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"unknown month", "Fri Mrz 05 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"blank-padded day", "Fri Mar  5 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"day 00", "Fri Mar 00 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"day 32", "Fri Mar 32 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"30 February", "Fri Feb 30 09:05:07 2024\tX", Kind::NotARecord, ""},
      {"29 February 2100", "Mon Feb 29 09:05:07 2100\tX", Kind::NotARecord, ""},
      {"hour 24", "Fri Mar 05 24:05:07 1999\tX", Kind::NotARecord, ""},
      {"minute 60", "Fri Mar 05 09:60:07 1999\tX", Kind::NotARecord, ""},
      {"second 61", "Fri Mar 05 09:05:61 1999\tX", Kind::NotARecord, ""},
      {"dots for colons", "Fri Mar 05 09.05.07 1999\tX", Kind::NotARecord, ""},
      {"letter in the year", "Fri Mar 05 09:05:07 199x\tX", Kind::NotARecord, ""},
      {"sign in the day", "Fri Mar +5 09:05:07 1999\tX", Kind::NotARecord, ""},
      {"answer past 79 bytes", kStamp + "\t" + k79 + "y", Kind::NotARecord, ""},
      {"1 April, wrapped past 79 bytes", "Wed Apr 01 12:00:00 2026\tHaving great fun (" + k79 +
       "y)", Kind::NotARecord, ""},
      {"zero byte in the answer", kStamp + "\tA" + std::string(1, '\0') + "B", Kind::NotARecord,
       ""},
      {"no stamp", "\tProgramming", Kind::NotARecord, ""},
      {"blank", " ", Kind::NotARecord, ""},
      {"end-of-file mark", "\x1A", Kind::NotARecord, ""},
      {"quit text alone", "-quit-", Kind::NotARecord, ""},
      {"garbage", "older line", Kind::NotARecord, ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogRecord::Line parsed;
    Kind kind = LogRecord::ParseLine(c.line.data(), static_cast<int>(c.line.size()), &parsed);
    // The kind is reported twice, as return value and in the result, and callers may use either
    // one. The answer is checked for refused lines too and has to be empty there.
    EXPECT_STREQ(KindName(kind), KindName(c.kind));
    EXPECT_STREQ(KindName(parsed.kind), KindName(c.kind));
    EXPECT_STREQ(parsed.answer, c.answer);
    // The view decides alike and points at the same text inside the line.
    LogRecord::LineView view;
    EXPECT_STREQ(KindName(LogRecord::ParseLineView(c.line.data(),
                                                    static_cast<int>(c.line.size()), &view)),
                 KindName(c.kind));
    // The view gives a pointer and a length, so the text is built from both instead of being read
    // up to a zero byte.
    EXPECT_EQ(std::string(view.answer, view.answerLength), c.answer);
    // The view copies nothing, so the line has to outlive it. Its pointer is checked only where
    // there is text; for an empty answer just the length counts.
    if (view.answerLength > 0) {
      EXPECT_GE(view.answer, c.line.data());
      EXPECT_LE(view.answer + view.answerLength, c.line.data() + c.line.size());
    }
  }
}

}  // namespace
