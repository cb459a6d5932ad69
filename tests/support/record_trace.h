// Records a log scan hands on, as text ("answer Mail at 1797930000 line 1",
// "quit at ... line 4", "away ...", "paused ..."), for the reader's tests and the parallel pass's.
#pragma once
#include <string>

#include "log_reader.h"

class RecordTrace : public RecordSink {
 public:
  explicit RecordTrace(const AnswerTable& answers) : answers_(answers) {}
  void OnRecord(const Record& r) override {
    text += (r.kind == Record::Kind::Answer ? "answer " + answers_.Text(r.spelling) : std::string(MarkerName(r.kind))) +
            " at " + std::to_string(r.at) + " line " + std::to_string(r.line) + "\n";
  }
  std::string text;

 private:
  static const char* MarkerName(Record::Kind kind) {
    return kind == Record::Kind::AwayMarker     ? "away"
           : kind == Record::Kind::PausedMarker ? "paused"
           : kind == Record::Kind::BackMarker   ? "back"
                                                : "quit";
  }
  const AnswerTable& answers_;
};
