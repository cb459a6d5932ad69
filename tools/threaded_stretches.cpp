/*
 * Turns one log into stretches on background threads and hands them to the caller one at a time. A
 * reader fills a ring of line slots, the parsers take alternate slots, and one scanner goes
 * through the slots in order, so parsing side by side does not change the sequence of results. The
 * scanner numbers spellings in a table of its own, and the calling thread translates them to the
 * shared table, which the background threads leave alone. The threads start at the first Next and
 * are joined when it runs out, or by the destructor.
 */
#include "threaded_stretches.h"

#include <cerrno>
#include <utility>

ThreadedLogStretches::ThreadedLogStretches(std::FILE* file, const TimeZone::Zone& zone, AnswerTable& answers,
                                           Problems& problems, const AttributionRules& rules, std::size_t block)
    : shared_(answers),
      zone_(zone),
      reader_(file, gather_, block),
      clock_(zone),
      own_(answers.encoding(), answers.grouping()),
      attribution_(LogStretches::Apart(rules), collect_),
      scan_(clock_, own_, problems, attribution_) {}

ThreadedLogStretches::~ThreadedLogStretches() {
  // A thread may be waiting on a slot or, for the scanner, in the handoff, so both are woken
  // before the joins. Nothing is joinable if Next was never called or has already finished.
  stop_ = true;
  WakeAll();
  toMerge_.Stop();
  if (reading_.joinable()) reading_.join();
  for (std::thread& t : parsing_) {
    if (t.joinable()) t.join();
  }
  if (scanning_.joinable()) scanning_.join();
}

bool ThreadedLogStretches::Await(Lines& slot, Lines::State state, std::int64_t sequence) {
  std::unique_lock<std::mutex> lock(slot.mutex);
  slot.changed.wait(lock, [&] {
    // A free slot still carries the number of its previous batch, so the reader does not compare
    // it. The others must, as a slot is used again every kSlots batches.
    return stop_ || sequence > lastSequence_ || (slot.state == state && (state == Lines::State::Free || slot.sequence == sequence));
  });
  return !stop_ && sequence <= lastSequence_;
}

void ThreadedLogStretches::Set(Lines& slot, Lines::State state) {
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.state = state;
  }
  slot.changed.notify_all();
}

// Under each slot's lock in turn, so that no thread misses the change.
void ThreadedLogStretches::WakeAll() {
  for (Lines& slot : slots_) {
    { std::lock_guard<std::mutex> lock(slot.mutex); }
    slot.changed.notify_all();
  }
}

void ThreadedLogStretches::Gather::OnLine(const char* text, int length, std::int64_t number) {
  lines->lines.push_back({lines->bytes.size(), number, length});
  lines->bytes.append(text, static_cast<std::size_t>(length));
}

void ThreadedLogStretches::Read() {
  for (std::int64_t n = 0;; ++n) {
    Lines& slot = slots_[n % kSlots];
    if (!Await(slot, Lines::State::Free, n)) return;
    slot.Clear();
    gather_.lines = &slot;
    bool more = true;
    // The limit is tested between steps only, so a slot can go over it: two steps of 1500 lines
    // give 3000, with stepEnds 1500 and 3000.
    while (more && slot.lines.size() < kLines) {
      more = reader_.Step();
      slot.stepEnds.push_back(slot.lines.size());
    }
    if (!more) {
      // errno is the thread's own: it goes with the outcome.
      readErrno_ = reader_.outcome().readError ? errno : 0;
      slot.last = true;
    }
    {
      std::lock_guard<std::mutex> lock(slot.mutex);
      slot.sequence = n;
      slot.state = Lines::State::Read;
    }
    slot.changed.notify_all();
    if (!more) {
      // Set after the last slot is handed on. Batch n itself is still awaited as usual; only waits
      // for n + 1 and later give up.
      lastSequence_ = n;
      WakeAll();
      return;
    }
  }
}

void ThreadedLogStretches::ParseAll(int parser) {
  LineParser lineParser;
  TimeZone::LocalClock clock(zone_);  // a clock keeps its window: each parser its own
  // With two parsers, one takes batches 0, 2, 4 and the other 1, 3, 5.
  for (std::int64_t n = parser;; n += kParsers) {
    Lines& slot = slots_[n % kSlots];
    if (!Await(slot, Lines::State::Read, n)) return;
    slot.parsed.resize(slot.lines.size());
    for (std::size_t i = 0; i < slot.lines.size(); ++i) {
      ParsedLine& parsed = slot.parsed[i];
      lineParser.Parse(slot.bytes.data() + slot.lines[i].offset, slot.lines[i].length, &parsed);
      if (parsed.kind == LogRecord::Kind::Answer || LogRecord::IsMarker(parsed.kind)) {
        // The earliest reading and the latest are one: no record before can
        // choose another (as the parallel scan's workers read it).
        Timestamp earliest = clock.ToInstant(parsed.local, INT64_MIN);
        if (clock.ToInstant(parsed.local, INT64_MAX) == earliest) parsed.instant = earliest;
      }
    }
    Set(slot, Lines::State::Parsed);
  }
}

void ThreadedLogStretches::Scan() {
  Stretches& out = collect_.batch;
  for (std::int64_t n = 0;; ++n) {
    Lines& in = slots_[n % kSlots];
    if (!Await(in, Lines::State::Parsed, n)) return;
    std::size_t line = 0;
    for (std::size_t step = 0; step < in.stepEnds.size(); ++step) {
      // Spellings numbered from here on are new in this block and go out with it.
      int before = own_.SpellingCount();
      for (; line < in.stepEnds[step]; ++line) {
        scan_.Take(in.parsed[line], in.lines[line].number);
      }
      bool last = in.last && step + 1 == in.stepEnds.size();
      if (last) {
        // Finishing before the block is closed puts the stretches this still yields into the last
        // block.
        scan_.Finish();
        attribution_.Finish();
      }
      for (int i = before; i < own_.SpellingCount(); ++i) out.spellings.push_back(own_.Raw(i));
      out.blocks.push_back({out.stretches.size(), out.spellings.size()});
      if (last) {
        out.last = true;
        toMerge_.Put(out);
        return;
      }
      // Batches are cut at block ends only, and a short one carries on into the next slot. Put
      // swaps buffers, so what comes back is an old batch and has to be cleared.
      if (out.stretches.size() >= kBatch) {
        if (!toMerge_.Put(out)) return;
        out.Clear();
      }
    }
    Set(in, Lines::State::Free);
  }
}

bool ThreadedLogStretches::Next(Stretch* stretch) {
  if (finished_) return false;
  if (!reading_.joinable()) {
    reading_ = std::thread(&ThreadedLogStretches::Read, this);
    for (int p = 0; p < kParsers; ++p) parsing_[p] = std::thread(&ThreadedLogStretches::ParseAll, this, p);
    scanning_ = std::thread(&ThreadedLogStretches::Scan, this);
  }
  // Loops because a block may hold no stretches: with ends 3, 3, 8 the second is passed over,
  // though its spellings are still taken in.
  while (stretch_ == blockEnd_) {
    if (block_ == taking_.blocks.size()) {
      if (taking_.last) {
        Finish();
        return false;
      }
      toMerge_.Take(taking_);
      stretch_ = block_ = spelling_ = blockEnd_ = 0;
      continue;
    }
    // The block the merge reaches now: its new spellings join the shared
    // table here, in the order LogStretches would have read them.
    const Stretches::Block& b = taking_.blocks[block_++];
    // The position in toShared_ is the log's own spelling number, which runs on across batches; so
    // this list is not reset with the other counters.
    for (; spelling_ < b.spellingEnd; ++spelling_) toShared_.push_back(shared_.Intern(taking_.spellings[spelling_]));
    blockEnd_ = b.stretchEnd;
  }
  *stretch = taking_.stretches[stretch_++];
  if (stretch->spelling >= 0) stretch->spelling = toShared_[static_cast<std::size_t>(stretch->spelling)];
  return true;
}

void ThreadedLogStretches::Finish() {
  // The joins come first: after them the scanner's table and the reader's errno can be read
  // without a lock.
  reading_.join();
  for (std::thread& t : parsing_) t.join();
  scanning_.join();
  finished_ = true;
  // Intern counted each spelling once; the rest of its records.
  for (int i = 0; i < own_.SpellingCount(); ++i) {
    // A spelling with 5 records here adds 4 more.
    shared_.CountMore(toShared_[static_cast<std::size_t>(i)], own_.Records(i) - 1);
  }
  // Restored last, since the calls above may change errno.
  if (readErrno_ != 0) errno = readErrno_;
}
