#include "line_reader.h"

#include <cstring>
#include <memory>

ReadOutcome ReadLines(std::FILE* file, LineSink& sink, std::size_t block) {
  ReadOutcome outcome;
  // One block plus room for the unfinished line carried over from the last.
  std::unique_ptr<char[]> buffer(new char[block + kLongestLine]);
  std::size_t carried = 0;    // bytes of an unfinished line at the buffer's start
  bool skipping = false;      // inside an overlong line already handed over
  std::int64_t number = 0;
  auto hand = [&](const char* line, int length) {
    ++number;
    // An editor's byte-order mark is no part of the first record.
    if (number == 1 && length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0) {
      line += 3;
      length -= 3;
    }
    sink.OnLine(line, length, number);
    ++outcome.lines;
  };

  for (;;) {
    std::size_t got = std::fread(buffer.get() + carried, 1, block, file);
    if (got == 0) {
      if (std::ferror(file)) outcome.readError = true;
      break;
    }
    char* begin = buffer.get();
    char* end = begin + carried + got;
    char* line = begin;
    for (;;) {
      char* newline = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      if (newline == nullptr) break;
      if (skipping) {
        skipping = false;
      } else {
        char* stop = newline;
        if (stop > line && stop[-1] == '\r') --stop;
        hand(line, static_cast<int>(stop - line));
      }
      line = newline + 1;
    }
    carried = static_cast<std::size_t>(end - line);
    if (skipping) {
      carried = 0;
    } else if (carried >= static_cast<std::size_t>(kLongestLine)) {
      // Hand over its start now and drop the rest up to its line end.
      hand(line, kLongestLine);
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
