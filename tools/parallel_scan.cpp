#include "parallel_scan.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kMostWorkers = 4;

// A cache line each: a worker writes its block's line list for every line
// it parses, and blocks side by side belong to other threads at that time
// (sharing a line cost a fifth of the whole pass).
struct alignas(64) Block {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;  // whole lines, each with its '\n'; or one cut line
  bool cut = false;      // the first kLongestLine bytes of an overlong line
  std::vector<ParsedLine> lines;
  enum class State { Free, Filled, Parsing, Parsed } state = State::Free;
};

const char* LastNewline(const char* begin, std::size_t size) {
  for (const char* p = begin + size; p > begin;) {
    if (*--p == '\n') return p;
  }
  return nullptr;
}

class Pipeline {
 public:
  Pipeline(std::FILE* file, LogScan& scan, int workers, std::size_t block)
      : file_(file), scan_(scan), blockSize_(block), blocks_(static_cast<std::size_t>(workers) + 3) {
    for (Block& b : blocks_) b.bytes.reset(new char[block + kLongestLine]);
  }

  ReadOutcome Run(int workers) {
    std::thread reader(&Pipeline::Read, this);
    std::vector<std::thread> parsers;
    for (int i = 0; i < workers; ++i) parsers.emplace_back(&Pipeline::Parse, this);
    Consume();
    reader.join();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : parsers) t.join();
    return outcome_;
  }

 private:
  Block& At(std::size_t sequence) { return blocks_[sequence % blocks_.size()]; }

  // Waits for the next block in the ring to be free; null when the
  // consumer has stopped.
  Block* NextFree() {
    std::unique_lock<std::mutex> lock(mutex_);
    Block& b = At(published_);
    changed_.wait(lock, [&] { return b.state == Block::State::Free; });
    return &b;
  }

  void Publish(Block* b) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      b->state = Block::State::Filled;
      ++published_;
    }
    changed_.notify_all();
  }

  // The reader thread: whole lines into blocks, the unfinished line carried
  // into the next one.
  void Read() {
    std::vector<char> carry;
    bool skipping = false;  // inside an overlong line already handed over
    Block* b = NextFree();
    std::size_t have = 0;
    for (;;) {
      if (!carry.empty()) std::memcpy(b->bytes.get(), carry.data(), carry.size());
      have = carry.size();
      std::size_t got = std::fread(b->bytes.get() + have, 1, blockSize_, file_);
      if (got == 0) {  // the carried bytes are a last line without its line end
        if (std::ferror(file_)) readError_ = true;
        break;
      }
      carry.clear();
      char* data = b->bytes.get();
      std::size_t end = have + got;
      std::size_t from = 0;
      if (skipping) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', end));
        if (newline == nullptr) continue;  // all of it still the overlong line
        skipping = false;
        from = static_cast<std::size_t>(newline - data) + 1;
        std::memmove(data, data + from, end - from);
        end -= from;
      }
      const char* last = LastNewline(data, end);
      std::size_t whole = last == nullptr ? 0 : static_cast<std::size_t>(last - data) + 1;
      carry.assign(data + whole, data + end);
      if (whole > 0) {
        b->size = whole;
        b->cut = false;
        Publish(b);
        b = NextFree();
      }
      if (carry.size() >= static_cast<std::size_t>(kLongestLine)) {
        // Its start goes on as a line of its own; the rest up to its line
        // end is dropped.
        std::memcpy(b->bytes.get(), carry.data(), kLongestLine);
        b->size = kLongestLine;
        b->cut = true;
        Publish(b);
        b = NextFree();
        carry.clear();
        skipping = true;
      }
    }
    // What is left is a last line without its line end.
    if (!skipping && !carry.empty() && !LogRecord::IsEndOfFileMarkOnly(carry.data(), static_cast<long>(carry.size()))) {
      tornBytes_ = static_cast<std::int64_t>(carry.size());
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      readDone_ = true;
    }
    changed_.notify_all();
  }

  // A worker: parses any filled block.
  void Parse() {
    LineParser parser;
    for (;;) {
      Block* b = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] {
          if (stop_) return true;
          for (Block& candidate : blocks_) {
            if (candidate.state == Block::State::Filled) return true;
          }
          return false;
        });
        for (Block& candidate : blocks_) {
          if (candidate.state == Block::State::Filled) {
            b = &candidate;
            break;
          }
        }
        if (b == nullptr) return;  // stopped, nothing left
        b->state = Block::State::Parsing;
      }
      b->lines.clear();
      const char* data = b->bytes.get();
      if (b->cut) {
        ParsedLine line;
        parser.Parse(data, kLongestLine, &line);
        b->lines.push_back(line);
      } else {
        for (const char* line = data; line < data + b->size;) {
          const char* newline = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(data + b->size - line)));
          const char* stop = newline;
          if (stop > line && stop[-1] == '\r') --stop;
          ParsedLine parsed;
          parser.Parse(line, static_cast<int>(stop - line), &parsed);
          b->lines.push_back(parsed);
          line = newline + 1;
        }
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        b->state = Block::State::Parsed;
      }
      changed_.notify_all();
    }
  }

  // The calling thread: blocks in order, their lines into the scan.
  void Consume() {
    LineParser own;  // for the first line, should it start with a byte-order mark
    std::int64_t number = 0;
    for (std::size_t sequence = 0;; ++sequence) {
      Block& b = At(sequence);
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return b.state == Block::State::Parsed || (readDone_ && sequence == published_); });
        if (b.state != Block::State::Parsed) break;
      }
      for (const ParsedLine& line : b.lines) {
        ++number;
        int mark = number == 1 ? LogRecord::ByteOrderMarkLength(line.text, line.length) : 0;
        if (mark > 0) {
          ParsedLine stripped;
          own.Parse(line.text + mark, line.length - mark, &stripped);
          scan_.Take(stripped, number);
        } else {
          scan_.Take(line, number);
        }
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        b.state = Block::State::Free;
      }
      changed_.notify_all();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_.lines = number;
    outcome_.tornBytes = tornBytes_;
    outcome_.readError = readError_;
  }

  std::FILE* file_;
  LogScan& scan_;
  std::size_t blockSize_;
  std::vector<Block> blocks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t published_ = 0;
  bool readDone_ = false;
  bool stop_ = false;
  bool readError_ = false;
  std::int64_t tornBytes_ = 0;
  ReadOutcome outcome_;
};

}  // namespace

ReadOutcome ScanLog(std::FILE* file, LogScan& scan, int workers, std::size_t block) {
  if (workers <= 0) {
    unsigned cores = std::thread::hardware_concurrency();
    workers = cores > 2 ? static_cast<int>(cores) - 2 : 0;  // the reader and the ordered part take two
    if (workers > kMostWorkers) workers = kMostWorkers;
  }
  if (workers == 0) return ReadLines(file, scan, block);
  Pipeline pipeline(file, scan, workers, block);
  return pipeline.Run(workers);
}
