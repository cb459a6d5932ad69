// Reads a log as lines in large blocks, without holding more than one block:
// memory stays the same whatever the log's size.
//
// Lines end in LF or CR LF (the line end is not handed over). A last line
// without its line end is what a reader sees while VEK is appending, or
// after a crash mid-write: it is not handed over, only its size reported.
// A lone end-of-file mark (Ctrl-Z) at the very end, as old editors leave
// it, is no torn line either. A UTF-8 byte-order mark before the first line
// (an editor's) is dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

class LineSink {
 public:
  virtual ~LineSink() = default;
  // `number` counts from 1. A line longer than kLongestLine is cut there
  // (no record is nearly that long, so it is not one either way).
  virtual void OnLine(const char* text, int length, std::int64_t number) = 0;
};

struct ReadOutcome {
  std::int64_t lines = 0;      // whole lines handed over
  std::int64_t tornBytes = 0;  // size of a last line without its line end
  bool readError = false;      // the file could not be read to its end
};

constexpr int kLongestLine = 4096;
constexpr std::size_t kReadBlock = 1 << 20;

// `block`: bytes per read (tests and the fuzzer make it small, so lines
// cross the blocks' bounds everywhere).
ReadOutcome ReadLines(std::FILE* file, LineSink& sink, std::size_t block = kReadBlock);
