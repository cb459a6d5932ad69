#include "threaded_stretches.h"

#include <cerrno>
#include <utility>

ThreadedLogStretches::ThreadedLogStretches(std::FILE* file, std::unique_ptr<StampClock> clock, AnswerTable& answers,
                                           Problems& problems, const AttributionRules& rules, std::size_t block)
    : clock_(std::move(clock)),
      shared_(answers),
      own_(answers.encoding(), answers.grouping()),
      attribution_(LogStretches::Apart(rules), collect_),
      scan_(*clock_, own_, problems, attribution_),
      reader_(file, scan_, block) {}

ThreadedLogStretches::~ThreadedLogStretches() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void ThreadedLogStretches::Run() {
  collect_.batch = &filling_;
  for (;;) {
    int before = own_.SpellingCount();
    bool more = reader_.Step();
    if (!more) {
      scan_.Finish();
      attribution_.Finish();
    }
    for (int i = before; i < own_.SpellingCount(); ++i) filling_.spellings.push_back(own_.Raw(i));
    filling_.blocks.push_back({filling_.stretches.size(), filling_.spellings.size()});
    if (!more) {
      // errno is the thread's own: it goes with the outcome.
      readErrno_ = reader_.outcome().readError ? errno : 0;
      filling_.last = true;
      HandOver();
      return;
    }
    if (filling_.stretches.size() >= kBatch && !HandOver()) return;
  }
}

bool ThreadedLogStretches::HandOver() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !haveReady_ || stop_; });
    if (stop_) return false;
    std::swap(ready_, filling_);
    haveReady_ = true;
  }
  changed_.notify_one();
  filling_.Clear();
  return true;
}

void ThreadedLogStretches::Take() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return haveReady_; });
    std::swap(taking_, ready_);
    haveReady_ = false;
  }
  changed_.notify_one();
  stretch_ = block_ = spelling_ = blockEnd_ = 0;
}

bool ThreadedLogStretches::Next(Stretch* stretch) {
  if (finished_) return false;
  if (!thread_.joinable()) thread_ = std::thread(&ThreadedLogStretches::Run, this);
  while (stretch_ == blockEnd_) {
    if (block_ == taking_.blocks.size()) {
      if (taking_.last) {
        Finish();
        return false;
      }
      Take();
      continue;
    }
    // The block the merge reaches now: its new spellings join the shared
    // table here, in the order LogStretches would have read them.
    const Batch::Block& b = taking_.blocks[block_++];
    for (; spelling_ < b.spellingEnd; ++spelling_) toShared_.push_back(shared_.Intern(taking_.spellings[spelling_]));
    blockEnd_ = b.stretchEnd;
  }
  *stretch = taking_.stretches[stretch_++];
  if (stretch->spelling >= 0) stretch->spelling = toShared_[static_cast<std::size_t>(stretch->spelling)];
  return true;
}

void ThreadedLogStretches::Finish() {
  thread_.join();
  finished_ = true;
  // Intern counted each spelling once; the rest of its records.
  for (int i = 0; i < own_.SpellingCount(); ++i) {
    shared_.CountMore(toShared_[static_cast<std::size_t>(i)], own_.Records(i) - 1);
  }
  if (readErrno_ != 0) errno = readErrno_;
}
