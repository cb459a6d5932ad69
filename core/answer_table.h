// The answers of a log: each distinct spelling once, the group it belongs to
// (its answer without regard to case, or its category) and how often it was
// logged. Memory grows with the number of distinct spellings only.
//
// A spelling is looked up by its raw bytes, so the common case (an answer
// seen before) costs one hash lookup: no decoding, no case folding.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "answer_bytes.h"

enum class Grouping { Answer, Category };

class AnswerTable {
 public:
  AnswerTable(AnswerText::Encoding encoding, Grouping grouping)
      : encoding_(encoding), grouping_(grouping) {}

  // The spelling of an answer as found in the log, counted once more.
  int Intern(std::string_view raw);
  // The same spelling logged once more (the caller knows it already).
  void CountAgain(int spelling) { ++spellings_[spelling].records; }
  // The same spelling logged `times` more (counted elsewhere, as by a
  // table of one log's own).
  void CountMore(int spelling, std::int64_t times) { spellings_[spelling].records += times; }
  std::int64_t Records(int spelling) const { return spellings_[spelling].records; }
  AnswerText::Encoding encoding() const { return encoding_; }

  int SpellingCount() const { return static_cast<int>(spellings_.size()); }
  int GroupCount() const { return static_cast<int>(groupKeys_.size()); }
  int GroupOf(int spelling) const { return spellings_[spelling].group; }
  // UTF-8 text of a spelling, as written (for the timeline).
  const std::string& Text(int spelling) const { return spellings_[spelling].text; }
  // A spelling's bytes as the log holds them.
  const std::string& Raw(int spelling) const { return raw_[spelling]; }
  // A group's name: its most often logged spelling (for a category: the
  // category part of it); the first seen among equals.
  std::string GroupName(int group) const;
  Grouping grouping() const { return grouping_; }

 private:
  struct Spelling {
    std::string text;
    int group;
    std::int64_t records;
  };

  AnswerText::Encoding encoding_;
  Grouping grouping_;
  std::deque<std::string> raw_;  // keys of byRaw_; a deque keeps them in place
  std::unordered_map<std::string_view, int> byRaw_;
  std::vector<Spelling> spellings_;
  std::unordered_map<std::string, int> byKey_;
  std::vector<std::string> groupKeys_;
  std::vector<std::vector<int>> members_;  // spellings of each group
};
