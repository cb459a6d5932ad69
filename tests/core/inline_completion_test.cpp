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
  std::string remembered() const { return completion_.RememberedText(); }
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
    completed_ = completion_.Complete(start_, end_, static_cast<int>(text_.size()), read.c_str(),
                                      list_, AsciiCompareNoCase, &result);
    if (completed_) {
      text_ = result.newText;
      start_ = result.selectionStart;
      end_ = result.selectionEnd;
    }
  }

  InlineCompletion completion_;
  RecentAnswers::List list_{};
  std::string text_;
  int start_ = 0, end_ = 0;
  bool completed_ = false;
};

// One thing the user (or the prompt) does to the field.
struct Action {
  enum Kind { kType, kBackspace, kSelectAll, kCaretAt, kShow } kind;
  std::string chars;  // typed or shown text
  int position = 0;   // for kCaretAt
};
Action Type(const std::string& chars) { return {Action::kType, chars}; }
Action Show(const std::string& text) { return {Action::kShow, text}; }  // not a user edit
const Action kBackspace{Action::kBackspace, ""};
const Action kSelectAll{Action::kSelectAll, ""};
Action CaretAt(int position) { return {Action::kCaretAt, "", position}; }

void Do(Field& field, const Action& action) {
  switch (action.kind) {
    case Action::kType: field.Type(action.chars); break;
    case Action::kBackspace: field.Backspace(); break;
    case Action::kSelectAll: field.SelectAll(); break;
    case Action::kCaretAt: field.MoveCaret(action.position); break;
    case Action::kShow: field.Show(action.chars); break;
  }
}

struct Step {
  Action action;
  const char* text;
  const char* highlighted;
  const char* remembered;
};

TEST(InlineCompletionTest, WalkThrough) {
  Field field({"Programming", "Reading", "proof reading"});
  const Step steps[] = {
      {Type("p"), "programming", "rogramming", "p"},
      {Type("r"), "programming", "ogramming", "pr"},
      {kBackspace, "pr", "", "pr"},  // an unchanged length never completes
      {Type("x"), "prx", "", "prx"},
      {CaretAt(1), "prx", "", "prx"},
      {Type("o"), "porx", "", "porx"},  // typed in the middle
  };
  for (const Step& s : steps) {
    Do(field, s.action);
    EXPECT_EQ(field.text(), s.text) << "after " << s.action.chars;
    EXPECT_EQ(field.highlighted(), s.highlighted) << "after " << s.action.chars;
    EXPECT_EQ(field.remembered(), s.remembered) << "after " << s.action.chars;
  }
}

// Where a sequence of edits leaves the field.
struct Scenario {
  const char* name;
  std::vector<std::string> entries;
  std::vector<Action> actions;
  bool completed;  // by the last action
  std::string text;
  std::string highlighted;
  std::string remembered;
};

TEST(InlineCompletionTest, Scenarios) {
  const std::string long78(78, 'a');
  const Scenario scenarios[] = {
      {"typed letters keep their case", {"Programming"}, {Type("P"), Type("R"), Type("O")},
       true, "PROgramming", "gramming", "PRO"},
      {"first match in list order", {"Reading", "proof reading", "Programming"},
       {Type("p")}, true, "proof reading", "roof reading", "p"},
      {"a later match once the first stops matching",
       {"Reading", "proof reading", "Programming"},
       {Type("p"), Type("r"), Type("o"), Type("g")}, true, "programming", "ramming", "prog"},
      {"pasting several characters never completes", {"Programming"}, {Type("Prog")}, false,
       "Prog", "", "Prog"},
      // With 78 characters remembered, only the first pasted one is read.
      {"paste at the read limit qualifies", {long78 + "b-and-more"},
       {Show(long78), Type("b"), kBackspace, Type("bcd")}, true, long78 + "b", "",
       long78 + "b"},  // the field holds no more than 79 characters
      {"replacing the opened text completes from an empty memory", {"Programming", "Reading"},
       {Show("Reading"), kSelectAll, Type("p")}, true, "programming", "rogramming", "p"},
      {"replacing typed text does not complete", {"Programming", "Reading"},
       {Type("Reading x"), kSelectAll, Type("p")}, false, "p", "", "p"},
      {"empty list", {}, {Type("p")}, false, "p", "", "p"},
      {"no entry matches", {"Reading"}, {Type("x")}, false, "x", "", "x"},
      {"deleting everything never completes", {"Programming"},
       {Type("p"), kBackspace, kBackspace}, false, "", "", ""},
      {"a pick from the list leaves the memory", {"Programming", "Reading"},
       {Type("x"), Show("Reading")}, false, "Reading", "", "x"},
      {"after a pick the next character is judged against the memory",
       {"Programming", "Reading"}, {Type("x"), Show("Reading"), Type("s")}, false, "Readings",
       "", "Readings"},
  };
  for (const Scenario& c : scenarios) {
    SCOPED_TRACE(c.name);
    Field field(c.entries);
    for (const Action& action : c.actions) Do(field, action);
    EXPECT_EQ(field.completed(), c.completed);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.highlighted(), c.highlighted);
    EXPECT_EQ(field.remembered(), c.remembered);
  }
}

// Calls the rule the way the dialog does, with the selection it read.
struct CallCase {
  const char* name;
  const char* remembered;  // before the call
  int selectionStart, selectionEnd, textLength;
  const char* text;
  bool completes;
  const char* newText;
  int newStart, newEnd;
  const char* rememberedAfter;
};

TEST(InlineCompletionTest, SelectionDecidesAndCuts) {
  const CallCase cases[] = {
      {"caret at the end", "p", 2, 2, 2, "pr", true, "programming", 2, 11, "pr"},
      {"selection ends before the text's end", "", 0, 0, 1, "p", false, "", 0, 0, "p"},
      // A selection that starts inside the text: the text is cut there first.
      {"cut at the selection start", "p", 1, 2, 2, "px", true, "programming", 1, 11, "p"},
      {"cut to nothing", "p", 0, 2, 2, "px", true, "Programming", 0, 11, ""},
      {"start past the text", "p", 9, 2, 2, "pr", true, "programming", 2, 11, "pr"},
      {"negative start", "p", -3, 2, 2, "px", true, "Programming", 0, 11, ""},
  };
  RecentAnswers::List list{};
  CopyText(list.entries[0], kAnswerSize, "Programming");
  list.count = 1;
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    InlineCompletion completion;
    if (c.remembered[0] != '\0') {
      InlineCompletion::Result ignored;
      // One edit that does not qualify leaves exactly the text remembered.
      completion.Complete(0, 0, 99, c.remembered, list, AsciiCompareNoCase, &ignored);
      ASSERT_STREQ(completion.RememberedText(), c.remembered);
    }
    InlineCompletion::Result result{};
    EXPECT_EQ(completion.Complete(c.selectionStart, c.selectionEnd, c.textLength, c.text, list,
                                  AsciiCompareNoCase, &result),
              c.completes);
    if (c.completes) {
      EXPECT_STREQ(result.newText, c.newText);
      EXPECT_EQ(result.selectionStart, c.newStart);
      EXPECT_EQ(result.selectionEnd, c.newEnd);
    }
    EXPECT_STREQ(completion.RememberedText(), c.rememberedAfter);
  }
}

// Two fields side by side (a prompt and another one, two tests at once):
// what is typed in one leaves the other's memory alone, so the other still
// completes the character typed over its suggestion.
TEST(InlineCompletionTest, TwoFieldsRememberEachTheirOwnText) {
  Field first({"Programming", "Xmas"});
  Field second({"Programming", "Xmas"});
  first.Type("p");
  EXPECT_EQ(first.highlighted(), "rogramming");
  second.Type("x");
  EXPECT_EQ(second.remembered(), "x");
  first.Type("r");
  EXPECT_TRUE(first.completed());
  EXPECT_EQ(first.text(), "programming");
  EXPECT_EQ(first.highlighted(), "ogramming");
  EXPECT_EQ(first.remembered(), "pr");
  EXPECT_EQ(second.remembered(), "x");
}

TEST(InlineCompletionTest, ANewFieldRemembersNothing) {
  Field field({"Programming"});
  field.Type("xy");
  EXPECT_EQ(field.remembered(), "xy");
  EXPECT_STREQ(InlineCompletion().RememberedText(), "");
}

}  // namespace
