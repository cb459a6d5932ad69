// One log's stretches for the merge (core/log_merge.h), read on threads of
// its own, so that several logs are read side by side while the merge runs
// on the calling thread, and each log's reading is split in two: one thread
// reads the lines and parses each by itself (LineParser), the other scans
// them in order (LogScan, Attribution).
//
// The log is read a block at a time, as LogStretches does, into an answer
// table of its own, and handed over in batches of stretches (whole blocks'
// worth, with the spellings first seen in each block). The calling thread
// takes a block's spellings into the shared table when the merge pulls that
// block's first stretch, so the shared table numbers spellings, and names
// groups, in the order LogStretches over the same table gives. At most a
// few batches wait per log: memory stays small however long the logs are.
//
// Who calls what: scan() takes LeaveOutAfter before the first Next (the
// threads start there); read(), scan().records(), the log's problems and
// the shared table's counts are complete once Next has returned false.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "attribution.h"
#include "log_merge.h"
#include "log_reader.h"
#include "time_zone.h"

class ThreadedLogStretches : public StretchSource {
 public:
  ThreadedLogStretches(std::FILE* file, const TimeZone::Zone& zone, AnswerTable& answers, Problems& problems,
                       const AttributionRules& rules, std::size_t block = LogStretches::kBlock);
  ~ThreadedLogStretches() override;
  ThreadedLogStretches(const ThreadedLogStretches&) = delete;
  ThreadedLogStretches& operator=(const ThreadedLogStretches&) = delete;

  bool Next(Stretch* stretch) override;
  LogScan& scan() { return scan_; }
  const ReadOutcome& read() const { return reader_.outcome(); }

  // Stretches in a batch, about: enough that the threads rarely
  // wait on each other, few enough to stay in the cache.
  static constexpr std::size_t kBatch = 4096;

 private:
  // One batch waiting between two threads.
  template <class Batch>
  class Handoff {
   public:
    // Waits until the batch before is taken; false once stopped.
    bool Put(Batch& batch) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !full_ || stop_; });
        if (stop_) return false;
        std::swap(slot_, batch);
        full_ = true;
      }
      changed_.notify_one();
      return true;
    }
    // Waits for a batch; false once stopped.
    bool Take(Batch& batch) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return full_ || stop_; });
        if (!full_) return false;
        std::swap(batch, slot_);
        full_ = false;
      }
      changed_.notify_one();
      return true;
    }
    void Stop() {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
      }
      changed_.notify_all();
    }

   private:
    std::mutex mutex_;
    std::condition_variable changed_;
    Batch slot_;
    bool full_ = false;
    bool stop_ = false;
  };

  // Lines of some blocks, parsed once a parser is done with them; each
  // block's end at its stepEnd. One of a ring of kSlots, each with its own
  // lock: the reader fills them in turn, parser `n % kParsers` parses the
  // n-th, the scan takes them in turn.
  struct Lines {
    enum class State { Free, Read, Parsed } state = State::Free;
    std::int64_t sequence = -1;
    std::mutex mutex;
    std::condition_variable changed;

    struct Line {
      std::size_t offset;  // in bytes
      std::int64_t number;
      int length;
    };
    std::string bytes;
    std::vector<Line> lines;
    std::vector<ParsedLine> parsed;  // the parser's, a line each
    std::vector<std::size_t> stepEnds;
    bool last = false;
    void Clear() {
      bytes.clear();
      lines.clear();
      stepEnds.clear();
      last = false;
    }
  };
  static constexpr int kParsers = 2;
  static constexpr int kSlots = kParsers + 2;
  // Lines in a slot, about (whole blocks).
  static constexpr std::size_t kLines = 2048;
  // The stretches of some blocks read one after another; each block's
  // stretches end at its stretchEnd, its new spellings (its own table's,
  // in order) at its spellingEnd.
  struct Stretches {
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
  // The reader's: the lines of a block into the slot being filled.
  class Gather : public LineSink {
   public:
    void OnLine(const char* text, int length, std::int64_t number) override;
    Lines* lines = nullptr;
  };
  class Collect : public StretchSink {
   public:
    void OnStretch(const Stretch& s) override { batch.stretches.push_back(s); }
    Stretches batch;
  };

  void Read();  // the reading thread
  void ParseAll(int parser);
  void Scan();  // the scanning thread
  // Waits until `slot` holds the `sequence`-th batch in `state` (for the
  // reader: is free); false once stopped or past the last batch.
  bool Await(Lines& slot, Lines::State state, std::int64_t sequence);
  void Set(Lines& slot, Lines::State state);
  void WakeAll();
  // The calling thread, after the last batch.
  void Finish();

  AnswerTable& shared_;
  const TimeZone::Zone& zone_;
  Gather gather_;
  LineReader reader_;
  Lines slots_[kSlots];
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> lastSequence_{INT64_MAX};  // the reader's last batch, once read
  TimeZone::LocalClock clock_;  // the scanning thread's
  AnswerTable own_;             // the scanning thread's
  Collect collect_;
  Attribution attribution_;
  LogScan scan_;
  Handoff<Stretches> toMerge_;
  int readErrno_ = 0;  // the reading thread's, read after it ends

  Stretches taking_;  // the calling thread's
  std::size_t stretch_ = 0, block_ = 0, spelling_ = 0, blockEnd_ = 0;
  std::vector<int> toShared_;  // own spelling -> shared spelling
  std::thread reading_, scanning_;
  std::thread parsing_[kParsers];
  bool finished_ = false;
};
