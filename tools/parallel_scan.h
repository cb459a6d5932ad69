// Reading a large log on several cores, with the same result as ReadLines
// into LogScan: workers take turns reading the next block of whole lines,
// each parses its block on its own (LineParser: the stamp, the kind, the
// answer's place; and which lines of the block hold the same answer), and
// the calling thread hands the parsed lines to LogScan::Take in the log's
// order, which does everything that depends on the lines before. It asks
// the answer table once per distinct answer of a block, not per record. A
// few blocks are in flight at a time, each with its own lock, so memory
// stays small whatever the log's size and a hand-over wakes one thread at
// most. Line ends, torn last lines, end-of-file marks, byte-order marks and
// overlong lines are treated as log_reader.h describes.
#pragma once
#include <cstddef>
#include <cstdio>

#include "log_reader.h"

// `workers` 0: as many as the machine has cores to spare (at most four; the
// ordered part is then the slower one); with no core to spare the scan runs
// on the calling thread alone. `block`: bytes per block (larger blocks cost
// memory: each is held with its parsed lines).
ReadOutcome ScanLog(std::FILE* file, LogScan& scan, int workers = 0, std::size_t block = std::size_t{1} << 18);
