#include "threaded_stretches.h"

#include <cerrno>
#include <utility>

ThreadedLogStretches::ThreadedLogStretches(std::FILE* file, const TimeZone::Zone& zone, AnswerTable& answers,
                                           Problems& problems, const AttributionRules& rules, std::size_t block)
    : shared_(answers),
      parse_(zone),
      reader_(file, parse_, block),
      clock_(zone),
      own_(answers.encoding(), answers.grouping()),
      attribution_(LogStretches::Apart(rules), collect_),
      scan_(clock_, own_, problems, attribution_) {}

ThreadedLogStretches::~ThreadedLogStretches() {
  toScan_.Stop();
  toMerge_.Stop();
  if (reading_.joinable()) reading_.join();
  if (scanning_.joinable()) scanning_.join();
}

void ThreadedLogStretches::Parse::OnLine(const char* text, int length, std::int64_t number) {
  ParsedLine parsed;
  parser.Parse(text, length, &parsed);
  if (parsed.kind == LogRecord::Kind::Answer || LogRecord::IsMarker(parsed.kind)) {
    // The earliest reading and the latest are one: no record before can
    // choose another (as the parallel scan's workers read it).
    Timestamp earliest = clock.ToInstant(parsed.local, INT64_MIN);
    if (clock.ToInstant(parsed.local, INT64_MAX) == earliest) parsed.instant = earliest;
  }
  parsed.text = nullptr;
  lines.parsed.push_back(parsed);
  lines.offsets.push_back(lines.bytes.size());
  lines.numbers.push_back(number);
  lines.bytes.append(text, static_cast<std::size_t>(length));
}

void ThreadedLogStretches::Read() {
  Lines& lines = parse_.lines;
  for (;;) {
    bool more = reader_.Step();
    lines.stepEnds.push_back(lines.parsed.size());
    if (!more) {
      // errno is the thread's own: it goes with the outcome.
      readErrno_ = reader_.outcome().readError ? errno : 0;
      lines.last = true;
      toScan_.Put(lines);
      return;
    }
    if (lines.parsed.size() >= kBatch) {
      if (!toScan_.Put(lines)) return;
      lines.Clear();
    }
  }
}

void ThreadedLogStretches::Scan() {
  Lines in;
  Stretches& out = collect_.batch;
  while (toScan_.Take(in)) {
    std::size_t line = 0;
    for (std::size_t step = 0; step < in.stepEnds.size(); ++step) {
      int before = own_.SpellingCount();
      for (; line < in.stepEnds[step]; ++line) {
        ParsedLine parsed = in.parsed[line];
        parsed.text = in.bytes.data() + in.offsets[line];
        scan_.Take(parsed, in.numbers[line]);
      }
      bool last = in.last && step + 1 == in.stepEnds.size();
      if (last) {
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
      if (out.stretches.size() >= kBatch) {
        if (!toMerge_.Put(out)) return;
        out.Clear();
      }
    }
  }
}

bool ThreadedLogStretches::Next(Stretch* stretch) {
  if (finished_) return false;
  if (!reading_.joinable()) {
    reading_ = std::thread(&ThreadedLogStretches::Read, this);
    scanning_ = std::thread(&ThreadedLogStretches::Scan, this);
  }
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
    for (; spelling_ < b.spellingEnd; ++spelling_) toShared_.push_back(shared_.Intern(taking_.spellings[spelling_]));
    blockEnd_ = b.stretchEnd;
  }
  *stretch = taking_.stretches[stretch_++];
  if (stretch->spelling >= 0) stretch->spelling = toShared_[static_cast<std::size_t>(stretch->spelling)];
  return true;
}

void ThreadedLogStretches::Finish() {
  reading_.join();
  scanning_.join();
  finished_ = true;
  // Intern counted each spelling once; the rest of its records.
  for (int i = 0; i < own_.SpellingCount(); ++i) {
    shared_.CountMore(toShared_[static_cast<std::size_t>(i)], own_.Records(i) - 1);
  }
  if (readErrno_ != 0) errno = readErrno_;
}
