// One log's stretches for the merge (core/log_merge.h), read on a thread of
// its own, so that several logs are read side by side while the merge runs
// on the calling thread.
//
// The thread reads the log a block at a time, as LogStretches does, into an
// answer table of its own, and hands over batches of stretches (whole
// blocks' worth, with the spellings first seen in each block). The calling
// thread takes a block's spellings into the shared table when the merge
// pulls that block's first stretch, so the shared table numbers spellings,
// and names groups, in the order LogStretches over the same table gives.
// At most two batches wait per log: memory stays small however long the
// logs are.
//
// Who calls what: scan() takes LeaveOutAfter before the first Next (the
// thread starts there); read(), scan().records(), the log's problems and
// the shared table's counts are complete once Next has returned false.
#pragma once
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "attribution.h"
#include "log_merge.h"
#include "log_reader.h"

class ThreadedLogStretches : public StretchSource {
 public:
  // `clock`: the thread's own (a clock keeps state of its own).
  ThreadedLogStretches(std::FILE* file, std::unique_ptr<StampClock> clock, AnswerTable& answers, Problems& problems,
                       const AttributionRules& rules, std::size_t block = LogStretches::kBlock);
  ~ThreadedLogStretches() override;
  ThreadedLogStretches(const ThreadedLogStretches&) = delete;
  ThreadedLogStretches& operator=(const ThreadedLogStretches&) = delete;

  bool Next(Stretch* stretch) override;
  LogScan& scan() { return scan_; }
  const ReadOutcome& read() const { return reader_.outcome(); }

  // Stretches in a batch, about: enough that the threads rarely wait on
  // each other, few enough to stay in the cache.
  static constexpr std::size_t kBatch = 4096;

 private:
  // The stretches of some blocks read one after another; each block's
  // stretches end at its stretchEnd, its new spellings (its own table's,
  // in order) at its spellingEnd.
  struct Batch {
    struct Block {
      std::size_t stretchEnd;
      std::size_t spellingEnd;
    };
    std::vector<Stretch> stretches;
    std::vector<Block> blocks;
    std::vector<std::string> spellings;  // raw bytes
    bool last = false;
    void Clear() {
      stretches.clear();
      blocks.clear();
      spellings.clear();
      last = false;
    }
  };
  class Collect : public StretchSink {
   public:
    void OnStretch(const Stretch& s) override { batch->stretches.push_back(s); }
    Batch* batch = nullptr;
  };

  void Run();
  // The thread: hands `filling_` over once the calling thread has taken the
  // one before; false when told to stop.
  bool HandOver();
  // The calling thread: the next batch, waiting for it.
  void Take();
  // The calling thread, after the last batch.
  void Finish();

  std::unique_ptr<StampClock> clock_;
  AnswerTable& shared_;
  AnswerTable own_;  // the thread's
  Collect collect_;
  Attribution attribution_;
  LogScan scan_;
  LineReader reader_;

  std::mutex mutex_;
  std::condition_variable changed_;
  Batch ready_;             // under mutex_
  bool haveReady_ = false;  // under mutex_
  bool stop_ = false;       // under mutex_
  Batch filling_;           // the thread's
  Batch taking_;            // the calling thread's
  std::size_t stretch_ = 0, block_ = 0, spelling_ = 0, blockEnd_ = 0;
  std::vector<int> toShared_;  // own spelling -> shared spelling
  int readErrno_ = 0;          // the thread's, read after it ends
  std::thread thread_;
  bool finished_ = false;
};
