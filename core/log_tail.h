// The part of the log that can hold recent time: where a reader that only
// wants the last days may start, found by looking back from the end, so a
// log of decades opens as fast as one of a week.
//
// Reading forward from the start of a record stamped before `before` gives
// the same stretches from `before` on as reading the whole log, as long as
// the log does not go back across `before` (the attribution of a record
// needs only the records after it). A caller leaves room below the moment
// it wants for the interval, the grace and a repeated autumn hour.
//
// Who calls what: the caller opens the file (binary), asks TailStart, seeks
// there with SeekTo and reads forward (ReadLines). Nothing is kept between
// calls.
#pragma once
#include <cstdint>
#include <cstdio>

#include "stamp_clock.h"
#include "types.h"

namespace LogTail {

// The byte offset of the last line (in the file's order) that is a record
// stamped before `before`; 0 when there is none, or the file cannot be
// sought (a pipe): then the whole log is read. -1 when reading fails.
// Looks back in blocks of `block` bytes (the tests make it small).
std::int64_t TailStart(std::FILE* file, Timestamp before, StampClock& clock, std::size_t block = 1 << 16);

// Moves to a byte offset; false when the file cannot seek.
bool SeekTo(std::FILE* file, std::int64_t offset);

// Whether the open file is a plain file: a device (/dev/zero, CON), a pipe
// or a folder given as the log is never read, as it may never end.
bool IsPlainFile(std::FILE* file);

}  // namespace LogTail
