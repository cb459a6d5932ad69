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
#include "time_zone.h"

// Bytes per block; each of the few in flight is held with its parsed lines,
// so a larger block costs memory (at 256 KB the report peaks near 8 MB).
constexpr std::size_t kScanBlock = std::size_t{1} << 18;

// `workers` 0: as many as the machine has cores to spare (at most five; the
// ordered part is then the slower one); with no core to spare the scan runs
// on the calling thread alone.
ReadOutcome ScanLog(std::FILE* file, LogScan& scan, int workers = 0, std::size_t block = kScanBlock);
// The same, the workers also reading each stamp's real moment in `zone` (the
// one of the scan's clock) where it has only one: the ordered part then
// reads only the stamps of a repeated hour.
ReadOutcome ScanLog(std::FILE* file, LogScan& scan, const TimeZone::Zone& zone, int workers = 0,
                    std::size_t block = kScanBlock);
