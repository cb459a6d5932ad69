// Zones by name on Linux, read from the zone database's files, against the
// C library's reading of the same files (localtime_r under TZ, set in this
// test process only), and the names and files that are refused.
#include "time_zone.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

using test_support::UtcSeconds;

namespace {

const char* const kZoneFolder = "/usr/share/zoneinfo";

// TZ for this process, put back as it was when the object goes.
class ScopedTz {
 public:
  ScopedTz() {
    const char* was = std::getenv("TZ");
    had_ = was != nullptr;
    if (had_) saved_ = was;
  }
  ~ScopedTz() {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void Set(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  void Unset() {
    unsetenv("TZ");
    tzset();
  }
  // TZ for MakeZone only: the C library's tzset would wait for ever on a pipe.
  void SetWithoutLibrary(const char* tz) { setenv("TZ", tz, 1); }

 private:
  bool had_ = false;
  std::string saved_;
};

// The C library's offset at `utc` in the zone TZ names now.
int LibraryOffset(Timestamp utc) {
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return -1;
  return static_cast<int>(local.tm_gmtoff);
}

std::unique_ptr<TimeZone::Zone> Named(const std::string& name) {
  std::string error;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone(name, &error);
  EXPECT_TRUE(zone) << name << ": " << error;
  return zone;
}

// Compares the zone with the C library (TZ already set) over 1900 to 2100:
// at a spread of `step` seconds, and wherever either one's offset changes
// between two samples, a second either side of the change and,
// when `closely`, every few hours for two days around it. Returns the
// mismatches found (at most a few, so one fault does not flood the log).
int CompareWithLibrary(const TimeZone::Zone& zone, Timestamp step, const std::string& name, bool closely) {
  const Timestamp from = UtcSeconds(1900, 1, 1, 0, 0, 0);
  const Timestamp to = UtcSeconds(2100, 12, 31, 23, 59, 59);
  int mismatches = 0;
  auto check = [&](Timestamp t) {
    int expected = LibraryOffset(t);
    int got = zone.OffsetAt(t);
    if (got != expected && ++mismatches <= 3) {
      ADD_FAILURE() << name << " at " << t << ": " << got << " where the C library has " << expected;
    }
  };
  Timestamp previous = from;
  int previousLibrary = LibraryOffset(from), previousOurs = zone.OffsetAt(from);
  check(from);
  for (Timestamp t = from + step; t <= to && mismatches <= 3; t += step) {
    int library = LibraryOffset(t), ours = zone.OffsetAt(t);
    if (library != ours) check(t);
    if (library != previousLibrary || ours != previousOurs) {
      // The first moment of the new offset, by halving: ours where ours
      // changed (the cheaper; a library change elsewhere in the step shows
      // beside it), else the library's.
      bool oursChanged = ours != previousOurs;
      int before = oursChanged ? previousOurs : previousLibrary;
      Timestamp low = previous, high = t;
      while (high - low > 1) {
        Timestamp mid = low + (high - low) / 2;
        ((oursChanged ? zone.OffsetAt(mid) : LibraryOffset(mid)) == before ? low : high) = mid;
      }
      for (Timestamp d = -1; d <= 1; ++d) check(high + d);
      for (Timestamp d = -2 * 86400; closely && d <= 2 * 86400; d += 3 * 3600 + 7 * 60) check(high + d);
    }
    previous = t;
    previousLibrary = library;
    previousOurs = ours;
  }
  return mismatches;
}

// The zones whose rules are hardest: half-hour and 45-minute offsets, the
// southern summer across the new year, a summer time behind standard time
// (Dublin), a zone whose rule changed recently and many times (Casablanca),
// rules past the last transition with changes at 26:00 (Jerusalem) and at
// -1:00 (Nuuk), and UTC's file ("UTC" itself is read as the rule UTC0).
const char* const kZones[] = {
    "Europe/Berlin",  "America/New_York",  "Australia/Sydney", "Asia/Kolkata",
    "Pacific/Chatham", "America/St_Johns", "Europe/Dublin",    "Africa/Casablanca",
    "Etc/UTC",        "Asia/Jerusalem",    "America/Nuuk",
};

bool HaveDatabase() {
  struct stat s;
  return stat((std::string(kZoneFolder) + "/Europe/Berlin").c_str(), &s) == 0;
}

TEST(TimeZoneNamesTest, OffsetsAgreeWithTheCLibraryFrom1900To2100) {
  if (!HaveDatabase()) GTEST_SKIP() << "no zone database in " << kZoneFolder;
  ScopedTz tz;
  for (const char* name : kZones) {
    std::unique_ptr<TimeZone::Zone> zone = Named(name);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->Describe(), name);
    tz.Set(name);
    // Steps of a day and a few hours and minutes come to every hour of the day.
    EXPECT_EQ(CompareWithLibrary(*zone, 86400 + 5 * 3600 + 17 * 60, name, true), 0);
  }
}

// Every zone file the system has, more coarsely: each loads, and agrees.
TEST(TimeZoneNamesTest, EveryZoneOfTheDatabaseLoadsAndAgrees) {
  if (!HaveDatabase()) GTEST_SKIP() << "no zone database in " << kZoneFolder;
  ScopedTz tz;
  int zones = 0;
  std::function<void(const std::string&)> walk = [&](const std::string& relative) {
    std::string folder = std::string(kZoneFolder) + (relative.empty() ? "" : "/" + relative);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& entry : names) {
      std::string name = relative.empty() ? entry : relative + "/" + entry;
      std::string path = std::string(kZoneFolder) + "/" + name;
      struct stat s;
      if (stat(path.c_str(), &s) != 0) continue;
      if (S_ISDIR(s.st_mode)) {
        walk(name);
        continue;
      }
      // Only the zone files: the folder also holds tables (zone.tab, ...).
      // A name that is also a rule (EST5EDT) is read as the rule.
      TimeZone::Rule rule;
      if (test_support::ReadBytes(path).compare(0, 4, "TZif") != 0 || TimeZone::ParseRule(name, &rule)) continue;
      std::unique_ptr<TimeZone::Zone> zone = Named(name);
      if (!zone) continue;
      tz.Set(name.c_str());
      EXPECT_EQ(CompareWithLibrary(*zone, 61 * 86400 + 7 * 3600 + 13 * 60, name, false), 0);
      ++zones;
    }
  };
  walk("");
  EXPECT_GT(zones, 300);
}

// With TZ unset, the machine's zone is /etc/localtime, as for the library.
TEST(TimeZoneNamesTest, MachineZoneIsEtcLocaltime) {
  ScopedTz tz;
  tz.Unset();
  std::string error;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone("", &error);
  ASSERT_TRUE(zone) << error;
  struct stat s;
  if (stat("/etc/localtime", &s) == 0) {
    EXPECT_EQ(zone->Describe(), "the system's local time");
  } else {
    EXPECT_EQ(zone->Describe(), "UTC (UTC+00:00)");
  }
  EXPECT_EQ(CompareWithLibrary(*zone, 7 * 86400 + 5 * 3600 + 17 * 60, "/etc/localtime", true), 0);
}

// Zones are values: making one changes nothing for the process, and two
// zones made one after the other each keep their own offsets.
TEST(TimeZoneNamesTest, ZonesSideBySideLeaveTheProcessAlone) {
  if (!HaveDatabase()) GTEST_SKIP() << "no zone database in " << kZoneFolder;
  ScopedTz tz;
  tz.Set("UTC0");
  std::unique_ptr<TimeZone::Zone> berlin = Named("Europe/Berlin");
  std::unique_ptr<TimeZone::Zone> newYork = Named("America/New_York");
  ASSERT_TRUE(berlin && newYork);
  const Timestamp summer = UtcSeconds(2026, 7, 1, 12, 0, 0);
  EXPECT_EQ(berlin->OffsetAt(summer), 7200);
  EXPECT_EQ(newYork->OffsetAt(summer), -14400);
  ASSERT_NE(std::getenv("TZ"), nullptr);
  EXPECT_STREQ(std::getenv("TZ"), "UTC0");
  EXPECT_EQ(LibraryOffset(summer), 0);
}

struct SpellingCase {
  const char* tz;  // in TZ (nullptr: --tz)
  const char* given;
  const char* describe;
};

// TZ as the C library reads it: a name, ":name", a path; TZDIR moves the folder.
TEST(TimeZoneNamesTest, TzIsReadAsTheCLibraryReadsIt) {
  if (!HaveDatabase()) GTEST_SKIP() << "no zone database in " << kZoneFolder;
  const SpellingCase cases[] = {
      {"Europe/Berlin", "", "Europe/Berlin"},
      {":Europe/Berlin", "", ":Europe/Berlin"},
      {"/usr/share/zoneinfo/Europe/Berlin", "", "/usr/share/zoneinfo/Europe/Berlin"},
      {":/usr/share/zoneinfo/Europe/Berlin", "", ":/usr/share/zoneinfo/Europe/Berlin"},
      {nullptr, "/usr/share/zoneinfo/../zoneinfo/Europe/Berlin", "/usr/share/zoneinfo/../zoneinfo/Europe/Berlin"},
      {"America/New_York", "Europe/Berlin", "Europe/Berlin"},  // --tz before TZ
  };
  ScopedTz tz;
  for (const SpellingCase& c : cases) {
    SCOPED_TRACE(std::string(c.tz ? c.tz : "(unset)") + " / " + c.given);
    if (c.tz != nullptr) {
      tz.Set(c.tz);
    } else {
      tz.Unset();
    }
    std::string error;
    std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone(c.given, &error);
    ASSERT_TRUE(zone) << error;
    EXPECT_EQ(zone->Describe(), c.describe);
    EXPECT_EQ(zone->OffsetAt(UtcSeconds(2026, 7, 1, 12, 0, 0)), 7200);
  }

  test_support::ScratchDir dir;
  mkdir(dir.File("My").c_str(), 0700);
  test_support::WriteBytes(dir.File("My/Zone"), test_support::ReadBytes("/usr/share/zoneinfo/Asia/Kolkata"));
  setenv("TZDIR", dir.path().c_str(), 1);
  std::string error;
  std::unique_ptr<TimeZone::Zone> zone = TimeZone::MakeZone("My/Zone", &error);
  unsetenv("TZDIR");
  ASSERT_TRUE(zone) << error;
  EXPECT_EQ(zone->OffsetAt(UtcSeconds(2026, 7, 1, 12, 0, 0)), 19800);
}

struct RefusedCase {
  const char* name;
  std::string error;  // "": the unknown zone's message
};

// Names that climb out of the zone folder, files that are no zone and
// damaged zone files: each refused with a message, none read as UTC.
TEST(TimeZoneNamesTest, DamagedFilesAndNamesOutsideTheFolderAreRefused) {
  test_support::ScratchDir dir;
  std::string zones = dir.File("zones");
  mkdir(zones.c_str(), 0700);
  mkdir(dir.File("zones/Damaged").c_str(), 0700);
  std::string berlin = test_support::ReadBytes("/usr/share/zoneinfo/Europe/Berlin");
  if (berlin.empty()) GTEST_SKIP() << "no zone database in " << kZoneFolder;
  // A good zone file beside the folder, to show that ".." is refused even
  // where it would find one.
  test_support::WriteBytes(dir.File("Outside"), berlin);
  test_support::WriteBytes(dir.File("zones/Damaged/Cut"), berlin.substr(0, berlin.size() / 2));
  test_support::WriteBytes(dir.File("zones/Damaged/NoRule"), berlin.substr(0, berlin.size() - 1));
  test_support::WriteBytes(dir.File("zones/Damaged/Text"),
                           "# Zone\tNAME\tSTDOFF\tRULES\tFORMAT\t[UNTIL]\nZone\tEurope/Berlin\t0:53:28 -\tLMT\t1893 Apr\n");
  test_support::WriteBytes(dir.File("zones/Damaged/Empty"), "");
  mkfifo(dir.File("zones/Damaged/Pipe").c_str(), 0600);
  const RefusedCase cases[] = {
      {"../Outside", ""},
      {"Damaged/../../Outside", ""},
      {"..", ""},
      {"Damaged", ""},  // a folder
      {"Damaged/Pipe", ""},
      {"/dev/null", ""},
      {"/nonexistent/zone", ""},
      {"Damaged/Cut", "it ends inside its transition data"},
      {"Damaged/NoRule", "it ends inside its closing rule"},
      {"Damaged/Text", "it does not begin as a zone file does (TZif)"},
      {"Damaged/Empty", "it ends inside its header"},
      {":Damaged/Cut", "it ends inside its transition data"},
  };
  ScopedTz tz;
  tz.Unset();
  setenv("TZDIR", zones.c_str(), 1);
  for (const RefusedCase& c : cases) {
    for (bool inTz : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inTz ? " in TZ" : ""));
      if (inTz) tz.SetWithoutLibrary(c.name);
      std::string error;
      EXPECT_FALSE(TimeZone::MakeZone(inTz ? "" : c.name, &error));
      std::string where = inTz ? " in TZ" : "";
      if (c.error.empty()) {
        EXPECT_EQ(error, "unknown time zone '" + std::string(c.name) + "'" + where +
                             " (neither a zone name nor a rule such as CET-1CEST,M3.5.0,M10.5.0/3)");
      } else {
        std::string file = c.name[0] == ':' ? c.name + 1 : c.name;
        EXPECT_EQ(error, "time zone '" + std::string(c.name) + "'" + where + ": " + zones + "/" + file +
                             " is no zone file this program can read: " + c.error);
      }
    }
    tz.Unset();
  }
  unsetenv("TZDIR");
}

}  // namespace
#endif  // _WIN32
