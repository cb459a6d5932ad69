// From records to stretches of time: which answer covers which time, what
// nobody answered for, and when VEK was not running.
//
// Forwards (the default, as the prompt asks "what are you doing now?"): an
// answer covers the time from its stamp to the next record's. Backwards:
// it covers the time since the previous record. Either way no answer covers
// more than the interval plus the grace: VEK asks again after the interval,
// so the rest of a longer stretch is "unanswered". After a quit marker, up
// to the next record, VEK was not running; after an away marker its user
// was away, after a pause marker VEK was paused (by the user, or outside
// the working time), each up to the next record. A marker ends the time of
// the answer before it as the next answer would: no answer's time runs
// into a marker's. Forwards, the last answer covers up to the interval;
// nothing is known after it, nor after a marker that is the last record.
//
// A back marker ends the away time before it: the user came back before VEK
// asked. Forwards, the answer current before the away (the latest answer,
// unless a quit or pause marker came after it) goes on from the back
// marker's stamp to the next record's, capped from the back stamp as any
// answer is; with no such answer that time is unanswered. Backwards it is a
// record boundary like an answer's: the next answer covers the time since.
// Nothing is counted past now.
//
// Where the log goes back (a record stamped before the one before it: a
// clock set back, or set wrong for a while), the stretch up to that record
// is empty, and each record after it counts from its own stamp: the time
// since then may be counted twice, but no record loses its time to one
// stamp set wrong.
//
// Stretches come out in the log's order, never empty; in time order and
// without gap or overlap except where the log goes back. The stretches of
// consecutive records of the same spelling come out as one.
//
// Who calls what: an Attribution takes its rules as a value and a sink of
// the caller's; it is the RecordSink of a LogScan (log_reader.h), and
// Finish is called once after the scan's own Finish. It holds only its own
// state, so any number of them may run side by side.
#pragma once
#include "log_reader.h"

struct Stretch {
  // Unmatched: an answer's time that the report's filter leaves out (never
  // made by the attribution).
  enum class Kind { Answer, Unanswered, NotRunning, Away, Paused, Unmatched } kind;
  Timestamp start;
  Timestamp end;  // after start
  int spelling;   // Answer: the answer table's spelling; else -1
};

class StretchSink {
 public:
  virtual ~StretchSink() = default;
  virtual void OnStretch(const Stretch& stretch) = 0;
};

struct AttributionRules {
  Timestamp interval = 3600;  // seconds between prompts
  Timestamp grace = 300;      // how much later an answer may still come
  bool backward = false;
  Timestamp now = INT64_MAX;  // nothing is counted after it
  // Each record's stretch apart, also of the same spelling as the one
  // before: the merge of several logs (log_merge.h) compares records.
  bool keepRecordsApart = false;
};

class Attribution : public RecordSink {
 public:
  Attribution(const AttributionRules& rules, StretchSink& sink) : rules_(rules), sink_(sink) {}
  void OnRecord(const Record& record) override;
  // After the last record.
  void Finish();

 private:
  void Cover(const Record& record);
  // Forwards, the spelling whose time runs on after the previous record, or -1.
  int Going() const;
  void Put(Stretch::Kind kind, Timestamp start, Timestamp end, int spelling);
  void Flush();

  AttributionRules rules_;
  StretchSink& sink_;
  bool any_ = false;
  Record previous_{};
  int current_ = -1;  // the answer a back marker resumes
  bool holding_ = false;
  Stretch held_{};
};
