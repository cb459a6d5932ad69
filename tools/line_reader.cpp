#include "line_reader.h"

#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kBlock = 1 << 20;

}  // namespace

ReadOutcome ReadLines(std::FILE* file, LineSink& sink) {
  ReadOutcome outcome;
  // One block plus room for the unfinished line carried over from the last.
  std::unique_ptr<char[]> buffer(new char[kBlock + kLongestLine]);
  std::size_t carried = 0;    // bytes of an unfinished line at the buffer's start
  bool skipping = false;      // inside an overlong line already handed over
  bool first = true;
  std::int64_t number = 0;

  for (;;) {
    std::size_t got = std::fread(buffer.get() + carried, 1, kBlock, file);
    if (got == 0) {
      if (std::ferror(file)) outcome.readError = true;
      break;
    }
    char* begin = buffer.get();
    char* end = begin + carried + got;
    if (first) {
      first = false;
      if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) begin += 3;
    }
    char* line = begin;
    for (;;) {
      char* newline = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      if (newline == nullptr) break;
      if (skipping) {
        skipping = false;
      } else {
        char* stop = newline;
        if (stop > line && stop[-1] == '\r') --stop;
        ++number;
        sink.OnLine(line, static_cast<int>(stop - line), number);
        ++outcome.lines;
      }
      line = newline + 1;
    }
    carried = static_cast<std::size_t>(end - line);
    if (skipping) {
      carried = 0;
    } else if (carried >= static_cast<std::size_t>(kLongestLine)) {
      // Hand over its start now and drop the rest up to its line end.
      ++number;
      sink.OnLine(line, kLongestLine, number);
      ++outcome.lines;
      skipping = true;
      carried = 0;
    } else {
      std::memmove(buffer.get(), line, carried);
    }
  }
  if (carried > 0 && !(carried == 1 && buffer[0] == '\x1A')) {
    outcome.tornBytes = static_cast<std::int64_t>(carried);
  }
  return outcome;
}
