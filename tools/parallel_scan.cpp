#include "parallel_scan.h"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kMostWorkers = 5;

// The distinct answers of one block, found by the worker that parses it:
// each answer line gets its key here, and the ordered part asks the answer
// table once per key instead of hashing every record's answer itself.
// The texts point into the block's bytes.
class BlockAnswers {
 public:
  BlockAnswers() : slots_(kFirstSlots, -1) {}

  int Key(const char* text, int length) {
    std::uint32_t hash = Hash(text, length);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      int key = slots_[i];
      if (key < 0) {
        key = static_cast<int>(entries_.size());
        entries_.push_back({text, length, hash, i});
        slots_[i] = key;
        if (entries_.size() * 2 > slots_.size()) Grow();
        return key;
      }
      const Entry& e = entries_[static_cast<std::size_t>(key)];
      if (e.hash == hash && e.length == length && std::memcmp(e.text, text, static_cast<std::size_t>(length)) == 0) {
        return key;
      }
    }
  }
  // Empties the table, keeping its room.
  void Clear() {
    for (const Entry& e : entries_) slots_[e.slot] = -1;
    entries_.clear();
  }
  int Count() const { return static_cast<int>(entries_.size()); }
  std::string_view Text(int key) const {
    const Entry& e = entries_[static_cast<std::size_t>(key)];
    return {e.text, static_cast<std::size_t>(e.length)};
  }
  std::uint32_t HashOf(int key) const { return entries_[static_cast<std::size_t>(key)].hash; }
  // The spelling of each key, -1 where the ordered part has to look it up.
  std::vector<int>& spellings() { return spellings_; }

  // Eight bytes at a time, multiplied and folded: answers are short, and
  // only their equality matters.
  static std::uint32_t Hash(const char* text, int length) {
    std::uint64_t h = 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(length);
    int i = 0;
    for (; i + 8 <= length; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + i, 8);
      h = (h ^ word) * 0xFF51AFD7ED558CCDu;
      h ^= h >> 32;
    }
    std::uint64_t rest = 0;
    for (int shift = 0; i < length; ++i, shift += 8) {
      rest |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << shift;
    }
    h = (h ^ rest) * 0xC4CEB9FE1A85EC53u;
    return static_cast<std::uint32_t>(h ^ (h >> 29));
  }

 private:
  static constexpr std::size_t kFirstSlots = 1024;
  struct Entry {
    const char* text;
    int length;
    std::uint32_t hash;
    std::size_t slot;
  };

  void Grow() {
    slots_.assign(slots_.size() * 2, -1);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t key = 0; key < entries_.size(); ++key) {
      Entry& e = entries_[key];
      std::size_t i = e.hash & mask;
      while (slots_[i] >= 0) i = (i + 1) & mask;
      slots_[i] = static_cast<int>(key);
      e.slot = i;
    }
  }

  std::vector<int> slots_;  // keys by hash, -1 where free; a power of two, at most half full
  std::vector<Entry> entries_;
  std::vector<int> spellings_;
};

// The spellings the answer table already holds, found by the hash a worker
// made of their bytes: the calling thread asks the table (which hashes
// again) only for an answer it has not seen in a block before.
class KnownAnswers {
 public:
  KnownAnswers() : slots_(1024, -1) {}
  int Find(std::uint32_t hash, std::string_view text) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i] >= 0; i = (i + 1) & mask) {
      const Entry& e = entries_[static_cast<std::size_t>(slots_[i])];
      if (e.hash == hash && e.text == text) return e.spelling;
    }
    return -1;
  }
  // Once per spelling, after Find did not find it.
  void Add(std::uint32_t hash, std::string_view text, int spelling) {
    if ((entries_.size() + 1) * 2 > slots_.size()) {
      slots_.assign(slots_.size() * 2, -1);
      for (std::size_t k = 0; k < entries_.size(); ++k) Place(entries_[k].hash, static_cast<int>(k));
    }
    entries_.push_back({hash, std::string(text), spelling});
    Place(hash, static_cast<int>(entries_.size() - 1));
  }

 private:
  struct Entry {
    std::uint32_t hash;
    std::string text;
    int spelling;
  };
  void Place(std::uint32_t hash, int index) {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] >= 0) i = (i + 1) & mask;
    slots_[i] = index;
  }
  std::vector<int> slots_;  // entries by hash, -1 where free; at most half full
  std::vector<Entry> entries_;
};

// A cache line each: a worker writes its block's line list for every line
// it parses, and blocks side by side belong to other threads at that time.
struct alignas(64) Block {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;  // whole lines, each with its '\n'; or one cut line
  bool cut = false;      // the first kLongestLine bytes of an overlong line
  std::vector<ParsedLine> lines;
  BlockAnswers answers;
  // Each block has its own lock and signal, so a hand-over wakes only the
  // one thread waiting for that block, if any.
  enum class State { Free, Taken, Parsed, End } state = State::Free;
  std::mutex mutex;
  std::condition_variable changed;
};

const char* LastNewline(const char* begin, std::size_t size) {
  for (const char* p = begin + size; p > begin;) {
    if (*--p == '\n') return p;
  }
  return nullptr;
}

// The workers take turns at the file: each reads the next block of whole
// lines (under one lock, as the file is one stream), parses it on its own,
// and hands it to the calling thread, which takes the blocks in the log's
// order. A worker reads into a block only once the calling thread is done
// with what it held before; a ring of a few blocks keeps memory small.
class Pipeline {
 public:
  Pipeline(std::FILE* file, LogScan& scan, const TimeZone::Zone* zone, int workers, std::size_t block)
      : file_(file), scan_(scan), zone_(zone), blockSize_(block), blocks_(static_cast<std::size_t>(workers) + 2) {
    for (Block& b : blocks_) b.bytes.reset(new char[block + kLongestLine]);
  }

  ReadOutcome Run(int workers) {
    std::vector<std::thread> parsers;
    for (int i = 0; i < workers; ++i) parsers.emplace_back(&Pipeline::Work, this);
    std::int64_t lines = Consume();
    for (std::thread& t : parsers) t.join();
    ReadOutcome outcome;
    outcome.lines = lines;
    outcome.tornBytes = tornBytes_;
    outcome.readError = readError_;
    return outcome;
  }

 private:
  Block& At(std::size_t sequence) { return blocks_[sequence % blocks_.size()]; }

  static void Set(Block& b, Block::State state) {
    {
      std::lock_guard<std::mutex> lock(b.mutex);
      b.state = state;
    }
    // The calling thread and a worker may both wait on a block (for its
    // lines, and for it to be free), so both are told.
    b.changed.notify_all();
  }

  // Under readMutex_: the next whole lines into `b`, the unfinished line
  // carried into the next block; or the start of an overlong line, as a
  // line of its own. False at the end of the file.
  bool Fill(Block& b) {
    for (;;) {
      if (carry_.size() >= static_cast<std::size_t>(kLongestLine)) {
        // Its start goes on as a line of its own; the rest up to its line
        // end is dropped.
        std::memcpy(b.bytes.get(), carry_.data(), kLongestLine);
        b.size = kLongestLine;
        b.cut = true;
        carry_.clear();
        skipping_ = true;
        return true;
      }
      if (ended_) return false;
      char* data = b.bytes.get();
      std::size_t have = carry_.size();
      if (have > 0) std::memcpy(data, carry_.data(), have);
      std::size_t got = std::fread(data + have, 1, blockSize_, file_);
      if (got == 0) {  // the carried bytes are a last line without its line end
        if (std::ferror(file_)) readError_ = true;
        if (!skipping_ && !carry_.empty() &&
            !LogRecord::IsEndOfFileMarkOnly(carry_.data(), static_cast<long>(carry_.size()))) {
          tornBytes_ = static_cast<std::int64_t>(carry_.size());
        }
        ended_ = true;
        return false;
      }
      carry_.clear();
      std::size_t end = have + got;
      if (skipping_) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', end));
        if (newline == nullptr) continue;  // all of it still the overlong line
        skipping_ = false;
        std::size_t from = static_cast<std::size_t>(newline - data) + 1;
        std::memmove(data, data + from, end - from);
        end -= from;
      }
      const char* last = LastNewline(data, end);
      std::size_t whole = last == nullptr ? 0 : static_cast<std::size_t>(last - data) + 1;
      carry_.assign(data + whole, data + end);
      if (whole > 0) {
        b.size = whole;
        b.cut = false;
        return true;
      }
    }
  }

  static void ParseBlock(Block& b, LineParser& parser, TimeZone::LocalClock* clock) {
    b.lines.clear();
    b.answers.Clear();
    const char* data = b.bytes.get();
    std::size_t last = SIZE_MAX;  // the last answer line
    auto parse = [&](const char* line, int length) {
      b.lines.emplace_back();
      ParsedLine& parsed = b.lines.back();
      parser.Parse(line, length, &parsed);
      if (clock != nullptr && (parsed.kind == LogRecord::Kind::Answer || LogRecord::IsMarker(parsed.kind))) {
        // The earliest reading and the latest are one: no record before
        // can choose another.
        Timestamp earliest = clock->ToInstant(parsed.local, INT64_MIN);
        if (clock->ToInstant(parsed.local, INT64_MAX) == earliest) parsed.instant = earliest;
      }
      if (parsed.kind == LogRecord::Kind::Answer) {
        // Many logs hold runs of one answer: the line before's key, unhashed.
        const char* answer = line + parsed.answerOffset;
        const ParsedLine* before = last != SIZE_MAX ? &b.lines[last] : nullptr;
        if (before != nullptr && before->answerLength == parsed.answerLength &&
            std::memcmp(before->text + before->answerOffset, answer, parsed.answerLength) == 0) {
          parsed.answerKey = before->answerKey;
        } else {
          parsed.answerKey = b.answers.Key(answer, parsed.answerLength);
        }
        last = b.lines.size() - 1;
      }
    };
    if (b.cut) {
      parse(data, kLongestLine);
      return;
    }
    for (const char* line = data; line < data + b.size;) {
      const char* newline = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(data + b.size - line)));
      const char* stop = newline;
      if (stop > line && stop[-1] == '\r') --stop;
      parse(line, static_cast<int>(stop - line));
      line = newline + 1;
    }
  }

  // A worker: the next block from the file, parsed.
  void Work() {
    LineParser parser;
    std::unique_ptr<TimeZone::LocalClock> clock;  // each worker its own: a clock keeps its window
    if (zone_ != nullptr) clock.reset(new TimeZone::LocalClock(*zone_));
    for (;;) {
      Block* b;
      {
        std::lock_guard<std::mutex> reading(readMutex_);
        if (ended_) return;
        b = &At(next_);
        {
          std::unique_lock<std::mutex> lock(b->mutex);
          b->changed.wait(lock, [&] { return b->state == Block::State::Free; });
          b->state = Block::State::Taken;
        }
        ++next_;
        if (!Fill(*b)) {
          Set(*b, Block::State::End);
          return;
        }
      }
      ParseBlock(*b, parser, clock.get());
      Set(*b, Block::State::Parsed);
    }
  }

  // The calling thread: blocks in order, their lines into the scan; the
  // number of lines.
  std::int64_t Consume() {
    LineParser own;  // for the first line, should it start with a byte-order mark
    std::vector<bool> known;  // of each key of the block: its spelling found in known_
    std::int64_t number = 0;
    for (std::size_t sequence = 0;; ++sequence) {
      Block& b = At(sequence);
      {
        std::unique_lock<std::mutex> lock(b.mutex);
        b.changed.wait(lock, [&] { return b.state == Block::State::Parsed || b.state == Block::State::End; });
        if (b.state == Block::State::End) break;
      }
      // The keys whose spelling is known already; the rest are looked up
      // by the scan where they first occur, so new spellings are made in
      // the log's order.
      std::vector<int>& spellings = b.answers.spellings();
      spellings.resize(static_cast<std::size_t>(b.answers.Count()));
      known.assign(spellings.size(), false);
      for (int key = 0; key < b.answers.Count(); ++key) {
        spellings[key] = known_.Find(b.answers.HashOf(key), b.answers.Text(key));
        known[key] = spellings[key] >= 0;
      }
      scan_.UseKeyedSpellings(spellings.data());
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
      scan_.UseKeyedSpellings(nullptr);
      for (int key = 0; key < b.answers.Count(); ++key) {
        if (!known[key] && spellings[key] >= 0) known_.Add(b.answers.HashOf(key), b.answers.Text(key), spellings[key]);
      }
      Set(b, Block::State::Free);
    }
    return number;
  }

  std::FILE* file_;
  LogScan& scan_;
  const TimeZone::Zone* zone_;
  std::size_t blockSize_;
  std::vector<Block> blocks_;
  KnownAnswers known_;  // the calling thread's
  // The file and what goes with it: the next block's number, the unfinished
  // line, the end.
  std::mutex readMutex_;
  std::size_t next_ = 0;
  std::vector<char> carry_;
  bool skipping_ = false;  // inside an overlong line already handed over
  bool ended_ = false;
  bool readError_ = false;
  std::int64_t tornBytes_ = 0;
};

}  // namespace

namespace {

ReadOutcome Scan(std::FILE* file, LogScan& scan, const TimeZone::Zone* zone, int workers, std::size_t block) {
  if (workers <= 0) {
    unsigned cores = std::thread::hardware_concurrency();
    workers = cores > 1 ? static_cast<int>(cores) - 1 : 0;  // the ordered part takes one
    if (workers > kMostWorkers) workers = kMostWorkers;
  }
  if (workers == 0) return ReadLines(file, scan, block);
  Pipeline pipeline(file, scan, zone, workers, block);
  return pipeline.Run(workers);
}

}  // namespace

ReadOutcome ScanLog(std::FILE* file, LogScan& scan, int workers, std::size_t block) {
  return Scan(file, scan, nullptr, workers, block);
}

ReadOutcome ScanLog(std::FILE* file, LogScan& scan, const TimeZone::Zone& zone, int workers, std::size_t block) {
  return Scan(file, scan, &zone, workers, block);
}
