#include "recent_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "text.h"
#include "settings_file.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Slots = std::vector<std::string>;  // "Job0" first; "" leaves a slot out

class RecentAnswersTest : public testing::Test {
 protected:
  // Writes the slots by hand, the way a person might edit the file.
  void Fill(const Slots& slots) {
    std::string text = "[Latest]\r\n";
    for (size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i].empty()) text += "Job" + std::to_string(i) + "=" + slots[i] + "\r\n";
    }
    test_support::WriteBytes(ini_, text);
  }
  Slots Stored() const { return Stored(settings_); }
  static Slots Stored(const SettingsFile& settings) {
    Slots slots;
    for (int i = 0; i < RecentAnswers::kSlots; ++i) {
      char key[] = "JobX";
      key[3] = static_cast<char>('0' + i);
      char value[kAnswerSize];
      settings.ReadText("Latest", key, "", value, sizeof value);
      slots.push_back(value);
    }
    while (!slots.empty() && slots.back().empty()) slots.pop_back();
    return slots;
  }
  Slots Listed() const { return Listed(recent_); }
  static Slots Listed(const RecentAnswers& recent) {
    RecentAnswers::List list = recent.Load();
    return Slots(list.entries, list.entries + list.count);
  }
  test_support::ScratchDir dir_;
  std::string ini_ = dir_.File("VEK.INI");
  SettingsFile settings_{ini_.c_str()};
  RecentAnswers recent_{settings_};
};

struct PromoteCase {
  const char* name;
  Slots before;
  const char* answer;
  Slots after;
};

TEST_F(RecentAnswersTest, PromoteMovesTheAnswerToTheTop) {
  const PromoteCase cases[] = {
      {"new answer", {"A", "B", "C"}, "D", {"D", "A", "B", "C"}},
      {"duplicate moves up", {"A", "B", "C"}, "B", {"B", "A", "C"}},
      {"duplicate in other case replaced", {"A", "B", "C"}, "a", {"a", "B", "C"}},
      {"oldest drops out", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, "K",
       {"K", "A", "B", "C", "D", "E", "F", "G", "H", "I"}},
      {"duplicate in the last slot", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, "j",
       {"j", "A", "B", "C", "D", "E", "F", "G", "H", "I"}},
      {"empty list", {}, "D", {"D"}},
      {"same as last time", {"Mail", "B"}, "MAIL", {"MAIL", "B"}},
      {"gap stops the walk", {"A", "", "D"}, "D", {"D", "A", "D"}},
      {"duplicate beyond a gap survives", {"A", "", "B", "C"}, "B", {"B", "A", "B", "C"}},
  };
  for (const PromoteCase& c : cases) {
    Fill(c.before);
    recent_.Promote(c.answer, AsciiCompareNoCase);
    EXPECT_EQ(Stored(), c.after) << c.name;
  }
}

TEST_F(RecentAnswersTest, LoggedEmptyAnswerHidesTheListUntilTheNextAnswer) {
  Fill({"A", "B", "C"});
  recent_.Promote("", AsciiCompareNoCase);
  EXPECT_EQ(Listed(), Slots{});
  EXPECT_STREQ(recent_.Load().Initial(), "");

  recent_.Promote("B", AsciiCompareNoCase);
  EXPECT_EQ(Stored(), (Slots{"B", "A", "B", "C"}));
  EXPECT_EQ(Listed(), (Slots{"B", "A", "B", "C"}));
}

TEST_F(RecentAnswersTest, LoadStopsAtTheFirstEmptySlot) {
  Fill({"A", "", "D"});
  EXPECT_EQ(Listed(), Slots{"A"});
  EXPECT_STREQ(recent_.Load().Initial(), "A");
}

TEST_F(RecentAnswersTest, LoadKeepsSlotOrderAndCutsAt79Bytes) {
  std::string longAnswer(100, 'z');
  Fill({"Zeta", "alpha", longAnswer, "Beta"});
  EXPECT_EQ(Listed(), (Slots{"Zeta", "alpha", std::string(79, 'z'), "Beta"}));
}

TEST_F(RecentAnswersTest, MissingFileIsAnEmptyList) {
  RecentAnswers::List list = recent_.Load();
  EXPECT_EQ(list.count, 0);
  EXPECT_STREQ(list.Initial(), "");
}

// Answers that VEK.EXE wrote (Windows-1252) in the settings of the Linux
// program, whose text is UTF-8: listed and compared as their characters; the
// slots the new answer only passes keep their bytes. VEK.EXE's own text is
// taken as it is.
struct EncodingCase {
  const char* name;
  TextEncoding encoding;
  Slots before;
  const char* answer;  // nullptr: only listed
  Slots listed;
  Slots after;
};

TEST_F(RecentAnswersTest, WindowsAnswersInUtf8Text) {
  const std::string umlauts(79, '\xE4');  // 158 bytes in UTF-8
  std::string cut;
  for (int i = 0; i < 39; ++i) cut += "\xC3\xA4";
  const std::string euros = std::string(77, 'e') + "\x80\x80";  // 83 bytes in UTF-8
  const EncodingCase cases[] = {
      {"1252 listed as UTF-8", TextEncoding::Utf8, {"K\xE4se", "Mail", "\x93q\x94 \x81"}, nullptr,
       {"K\xC3\xA4se", "Mail", "\xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81"}, {}},
      {"valid UTF-8 stays", TextEncoding::Utf8, {"K\xC3\xA4se"}, nullptr, {"K\xC3\xA4se"}, {}},
      {"cut to whole characters", TextEncoding::Utf8, {umlauts, euros}, nullptr,
       {cut, std::string(77, 'e')}, {}},
      {"logged 1252 answer stands once", TextEncoding::Utf8, {"A", "K\xE4se", "B"}, "K\xC3\xA4se",
       {"K\xC3\xA4se", "A", "B"}, {"K\xC3\xA4se", "A", "B"}},
      {"passed slots keep their bytes", TextEncoding::Utf8, {"K\xE4se", "\x80"}, "New",
       {"New", "K\xC3\xA4se", "\xE2\x82\xAC"}, {"New", "K\xE4se", "\x80"}},
      {"ANSI bytes as they are", TextEncoding::Ansi, {"K\xE4se", "B"}, "K\xC3\xA4se",
       {"K\xC3\xA4se", "K\xE4se", "B"}, {"K\xC3\xA4se", "K\xE4se", "B"}},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.before);
    if (c.answer != nullptr) {
      recent_.Promote(c.answer, AsciiCompareNoCase, c.encoding);
      EXPECT_EQ(Stored(), c.after);
    }
    RecentAnswers::List list = recent_.Load(c.encoding);
    EXPECT_EQ(Slots(list.entries, list.entries + list.count), c.listed);
  }
}

TEST_F(RecentAnswersTest, PromoteUsesThePlatformComparison) {
  // A comparison that matches nothing keeps every old entry.
  auto never = [](const char*, const char*) { return 1; };
  Fill({"A", "B"});
  recent_.Promote("A", never);
  EXPECT_EQ(Stored(), (Slots{"A", "A", "B"}));
}

// A settings file that takes no write (its folder gone, a full disk): the
// answers still enter the list, held in memory, and the whole list goes
// into the file with the first promotion it takes again. From then on the
// file is what counts, hand edits included.
TEST_F(RecentAnswersTest, ListIsKeptInMemoryWhileTheFileTakesNoWrite) {
  const std::string folder = dir_.File("gone");
  const std::string ini = folder + "/VEK.INI";
  const SettingsFile settings(ini.c_str());
  RecentAnswers recent(settings);
  recent.Promote("Mail", AsciiCompareNoCase);
  EXPECT_EQ(Listed(recent), Slots{"Mail"});
  recent.Promote("Reading", AsciiCompareNoCase);
  recent.Promote("mail", AsciiCompareNoCase);
  EXPECT_EQ(Listed(recent), (Slots{"mail", "Reading"}));
  EXPECT_STREQ(recent.Load().Initial(), "mail");
  EXPECT_FALSE(test_support::Exists(folder));

  // Another settings file has its own list.
  EXPECT_EQ(Listed(), Slots{});

  std::filesystem::create_directory(folder);
  recent.Promote("Lunch", AsciiCompareNoCase);
  EXPECT_EQ(Stored(settings), (Slots{"Lunch", "mail", "Reading"}));
  test_support::WriteBytes(ini, "[Latest]\r\nJob0=Edited\r\n");
  EXPECT_EQ(Listed(recent), Slots{"Edited"});
}

// Two lists side by side, each over its own settings file: the one that
// takes writes does not drop what the other holds in memory.
TEST_F(RecentAnswersTest, TwoListsKeepEachTheirOwn) {
  const SettingsFile unwritable(dir_.File("gone/VEK.INI").c_str());
  RecentAnswers other(unwritable);
  other.Promote("Mail", AsciiCompareNoCase);
  recent_.Promote("Lunch", AsciiCompareNoCase);
  EXPECT_EQ(Stored(), Slots{"Lunch"});
  EXPECT_EQ(Listed(other), Slots{"Mail"});
  EXPECT_EQ(Listed(), Slots{"Lunch"});
  other.Promote("Reading", AsciiCompareNoCase);
  EXPECT_EQ(Listed(other), (Slots{"Reading", "Mail"}));
  EXPECT_EQ(Listed(), Slots{"Lunch"});
}

#ifndef _WIN32
// A read-only settings file keeps its list, and the answers given meanwhile
// come first in what the next prompts show; the file stays as it was.
TEST_F(RecentAnswersTest, ReadOnlyFileKeepsItsListAndTheNewAnswersInMemory) {
  Fill({"A", "B", "C"});
  const std::string original = test_support::ReadBytes(ini_);
  chmod(ini_.c_str(), 0444);
  test_support::HandOver(dir_.path());
  test_support::Outcome outcome = test_support::RunUnprivileged([this] {
    recent_.Promote("D", AsciiCompareNoCase);
    bool first = Listed() == Slots{"D", "A", "B", "C"};
    recent_.Promote("b", AsciiCompareNoCase);
    return first && Listed() == Slots{"b", "D", "A", "C"};
  });
  ASSERT_NE(test_support::Outcome::CouldNotDropRoot, outcome);
  EXPECT_EQ(test_support::Outcome::True, outcome);
  EXPECT_EQ(test_support::ReadBytes(ini_), original);
}
#endif

#ifdef _WIN32
// The child of the kill loop below, run by it alone.
TEST_F(RecentAnswersTest, ChildPromotes) {
  const char* ini = std::getenv("VEK_PROMOTE_INI");
  if (ini == nullptr) GTEST_SKIP() << "the child of KillDuringPromotionLosesNoKeptAnswer";
  const SettingsFile settings(ini);
  RecentAnswers recent(settings);
  if (!test_support::ChildWorkBegins()) GTEST_SKIP();
  recent.Promote("New", AsciiCompareNoCase);
}

// The same kill loop under Wine, a child process ended by TerminateProcess
// at random moments of its promotion. Every write replaces the file in one
// step, so no kill may leave it empty or cut, and every kill between two
// writes must find each kept answer.
TEST_F(RecentAnswersTest, KillDuringPromotionLosesNoKeptAnswer) {
  const Slots full = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  const Slots kept(full.begin(), full.end() - 1);
  const Slots promoted = {"New", "A", "B", "C", "D", "E", "F", "G", "H", "I"};
  std::mt19937 random(20261222);
  // Where the kills land depends on the machine's load: the runs go on,
  // within a bound, until some of them came between two writes.
  constexpr int kRuns = 60, kMostRuns = 200;
  int run = 0, killedBetween = 0, torn = 0;
  _putenv_s("VEK_PROMOTE_INI", ini_.c_str());
  for (; run < kMostRuns && (run < kRuns || killedBetween == 0); ++run) {
    Fill(full);
    int delay = std::uniform_int_distribution<int>(0, 30)(random);
    bool killed = test_support::KilledDuringChild("RecentAnswersTest.ChildPromotes", delay);
    if (test_support::ReadBytes(ini_).find("[Latest]") == std::string::npos) {
      ++torn;
      continue;
    }
    Slots after = Stored();
    for (const std::string& answer : kept) {
      ASSERT_NE(std::find(after.begin(), after.end(), answer), after.end())
          << answer << " lost, killed after " << delay << " ms";
    }
    // Some writes done, not all: neither the list before nor the one after.
    if (killed && after != full && after != promoted) ++killedBetween;
  }
  _putenv_s("VEK_PROMOTE_INI", "");
  std::printf("runs: %d, kills between two writes: %d, files torn inside a write: %d\n", run,
              killedBetween, torn);
  EXPECT_EQ(0, torn);
  // Some kills must land between two writes, or the test proved nothing.
  EXPECT_GT(killedBetween, 0);
}
#endif

#ifndef _WIN32
// A program killed in the middle of a promotion (a crash, a power cut) may
// leave an answer twice for a moment, never lose one it was to keep.
TEST_F(RecentAnswersTest, KillDuringPromotionLosesNoKeptAnswer) {
  const Slots full = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  const Slots kept(full.begin(), full.end() - 1);  // J drops out
  const Slots promoted = {"New", "A", "B", "C", "D", "E", "F", "G", "H", "I"};
  std::mt19937 random(20261222);
  // Where the kills land depends on the machine's load and the disk: the
  // runs go on, within a bound, until enough of them came between two writes.
  constexpr int kRuns = 200, kMostRuns = 1000, kBetween = 11;
  int run = 0, killedBetween = 0;
  for (; run < kMostRuns && (run < kRuns || killedBetween < kBetween); ++run) {
    Fill(full);
    // Ten durable writes take a few milliseconds; the kills spread over them.
    int delay = std::uniform_int_distribution<int>(0, 8000)(random);
    bool killed = test_support::KilledDuring(
        [this] { recent_.Promote("New", AsciiCompareNoCase); }, delay);
    Slots after = Stored();
    for (const std::string& answer : kept) {
      ASSERT_NE(std::find(after.begin(), after.end(), answer), after.end())
          << answer << " lost, killed after " << delay << " us";
    }
    ASSERT_LE(after.size(), full.size());
    // Some writes done, not all: neither the list before nor the one after.
    if (killed && after != full && after != promoted) ++killedBetween;
  }
  std::printf("runs: %d, kills between two writes: %d\n", run, killedBetween);
  // Some kills must land between two writes, or the test proved nothing.
  EXPECT_GE(killedBetween, kBetween);
}
#endif

}  // namespace
