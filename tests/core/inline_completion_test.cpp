#include "inline_completion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text.h"

namespace {

// A model of the combo box's edit field: typing replaces the selection, and
// every user edit runs the completion rule, whose result is shown with the
// added part selected (that change is not a user edit).
class Field {
 public:
  explicit Field(std::vector<std::string> entries) {
    list_.count = 0;
    for (const std::string& e : entries) CopyText(list_.entries[list_.count++], kAnswerSize, e.c_str());
    InlineCompletion::ResetRememberedText();
  }
  void Type(const std::string& chars) {
    Replace(chars);
    UserEdited();
  }
  void Backspace() {
    if (start_ == end_ && start_ > 0) --start_;
    Replace("");
    UserEdited();
  }
  void SelectAll() { start_ = 0, end_ = static_cast<int>(text_.size()); }
  void MoveCaret(int position) { start_ = end_ = position; }
  // Not user edits: the opening text and a pick from the list.
  void Show(const std::string& text) { text_ = text, start_ = end_ = static_cast<int>(text.size()); }

  const std::string& text() const { return text_; }
  std::string highlighted() const { return text_.substr(start_, end_ - start_); }
  std::string remembered() const { return InlineCompletion::RememberedText(); }
  bool completed() const { return completed_; }
  RecentAnswers::List& list() { return list_; }

 private:
  void Replace(const std::string& chars) {
    text_ = text_.substr(0, start_) + chars + text_.substr(end_);
    start_ = end_ = start_ + static_cast<int>(chars.size());
  }
  void UserEdited() {
    // The dialog reads at most 79 bytes of the field.
    std::string read = text_.substr(0, kAnswerSize - 1);
    InlineCompletion::Result result;
    completed_ = InlineCompletion::Complete(start_, end_, static_cast<int>(text_.size()),
                                            read.c_str(), list_, AsciiCompareNoCase, &result);
    if (completed_) {
      text_ = result.newText;
      start_ = result.selectionStart;
      end_ = result.selectionEnd;
    }
  }

  RecentAnswers::List list_{};
  std::string text_;
  int start_ = 0, end_ = 0;
  bool completed_ = false;
};

struct Step {
  enum Action { kType, kBackspace, kTypeInMiddle } action;
  const char* chars;
  const char* text;
  const char* highlighted;
  const char* remembered;
};

TEST(InlineCompletionTest, WalkThrough) {
  Field field({"Programming", "Reading", "proof reading"});
  const Step steps[] = {
      {Step::kType, "p", "programming", "rogramming", "p"},
      {Step::kType, "r", "programming", "ogramming", "pr"},
      {Step::kBackspace, "", "pr", "", "pr"},  // an unchanged length never completes
      {Step::kType, "x", "prx", "", "prx"},
      {Step::kTypeInMiddle, "o", "porx", "", "porx"},
  };
  for (const Step& s : steps) {
    if (s.action == Step::kBackspace) {
      field.Backspace();
    } else {
      if (s.action == Step::kTypeInMiddle) field.MoveCaret(1);
      field.Type(s.chars);
    }
    EXPECT_EQ(field.text(), s.text) << "after " << s.chars;
    EXPECT_EQ(field.highlighted(), s.highlighted) << "after " << s.chars;
    EXPECT_EQ(field.remembered(), s.remembered) << "after " << s.chars;
  }
}

TEST(InlineCompletionTest, TypedLettersKeepTheirCase) {
  Field field({"Programming"});
  field.Type("P");
  field.Type("R");
  field.Type("O");
  EXPECT_EQ(field.text(), "PROgramming");
  EXPECT_EQ(field.highlighted(), "gramming");
}

TEST(InlineCompletionTest, FirstMatchingEntryInListOrderWins) {
  Field field({"Reading", "proof reading", "Programming"});
  field.Type("p");
  EXPECT_EQ(field.text(), "proof reading");
  field.Type("r");
  field.Type("o");
  EXPECT_EQ(field.text(), "proof reading");
  field.Type("g");
  EXPECT_EQ(field.text(), "programming");
  EXPECT_EQ(field.highlighted(), "ramming");
}

TEST(InlineCompletionTest, PastingSeveralCharactersNeverCompletes) {
  Field field({"Programming"});
  field.Type("Prog");
  EXPECT_FALSE(field.completed());
  EXPECT_EQ(field.text(), "Prog");
  EXPECT_EQ(field.remembered(), "Prog");
}

TEST(InlineCompletionTest, PasteAtTheReadLimitQualifies) {
  // With 78 characters remembered, only the first pasted one is read.
  std::string start(78, 'a');
  Field field({start + "b-and-more"});
  field.Show(start);
  field.Type("b");  // remembered is empty: not one longer, so only remembered
  field.Backspace();
  EXPECT_EQ(field.remembered(), start);
  field.Type("bcd");
  EXPECT_TRUE(field.completed());
  EXPECT_EQ(field.remembered(), start + "b");
}

TEST(InlineCompletionTest, ReplacingTheWholeTextCompletesOnlyFromAnEmptyMemory) {
  Field opened({"Programming", "Reading"});
  opened.Show("Reading");  // the most recent answer, not a user edit
  opened.SelectAll();
  opened.Type("p");
  EXPECT_EQ(opened.text(), "programming");
  EXPECT_EQ(opened.highlighted(), "rogramming");

  Field typed({"Programming", "Reading"});
  typed.Type("Reading x");
  typed.SelectAll();
  typed.Type("p");
  EXPECT_FALSE(typed.completed());
  EXPECT_EQ(typed.text(), "p");
  EXPECT_EQ(typed.remembered(), "p");
}

TEST(InlineCompletionTest, NothingToCompleteFrom) {
  Field empty({});
  empty.Type("p");
  EXPECT_FALSE(empty.completed());
  EXPECT_EQ(empty.text(), "p");

  Field noMatch({"Reading"});
  noMatch.Type("x");
  EXPECT_FALSE(noMatch.completed());
  EXPECT_EQ(noMatch.remembered(), "x");
}

TEST(InlineCompletionTest, DeletingEverythingNeverCompletes) {
  Field field({"Programming"});
  field.Type("p");
  field.Backspace();  // removes the suggestion
  field.Backspace();  // removes the p
  EXPECT_FALSE(field.completed());
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.remembered(), "");
}

TEST(InlineCompletionTest, PickingFromTheListLeavesTheMemory) {
  Field field({"Programming", "Reading"});
  field.Type("x");
  field.Show("Reading");  // picked from the drop-down list
  EXPECT_EQ(field.remembered(), "x");
  field.Type("s");  // "Readings" does not start with "x"
  EXPECT_FALSE(field.completed());
  EXPECT_EQ(field.remembered(), "Readings");
}

TEST(InlineCompletionTest, CaretNotAtTheEndDoesNotComplete) {
  InlineCompletion::ResetRememberedText();
  RecentAnswers::List list{};
  CopyText(list.entries[0], kAnswerSize, "Programming");
  list.count = 1;
  InlineCompletion::Result result;
  // One more character, but the selection ends before the text's end.
  EXPECT_FALSE(InlineCompletion::Complete(0, 0, 1, "p", list, AsciiCompareNoCase, &result));
  EXPECT_STREQ(InlineCompletion::RememberedText(), "p");
}

TEST(InlineCompletionTest, ResetEmptiesTheMemory) {
  Field field({"Programming"});
  field.Type("xy");
  InlineCompletion::ResetRememberedText();
  EXPECT_STREQ(InlineCompletion::RememberedText(), "");
}

}  // namespace
