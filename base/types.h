// Types and sizes every layer shares: the settings module below the core,
// the core, and each front end.
#pragma once
#include <cstdint>

// Seconds since 1970-01-01 00:00:00 UTC. Held in 64 bits so the program keeps
// working past January 2038; the settings file stores it as decimal text.
using Timestamp = std::int64_t;

// An answer: at most 79 bytes of 8-bit text plus the terminating zero.
constexpr int kAnswerSize = 80;

// Paths and values of section "VEK": up to 254 characters plus the zero.
constexpr int kPathSize = 256;

// The platform's comparison without regard to case: 0 when the texts match.
// On Windows it is lstrcmpiA; the Linux program uses CaseFold::Compare
// (case_fold.h), which folds the letters of every script as lstrcmpiA folds
// those of its code page.
using TextCompare = int (*)(const char* a, const char* b);

// The platform's 8-bit text, as the recent answers are read: VEK.EXE's is
// the ANSI code page and its bytes are taken as they are; the Linux
// program's is UTF-8, and a value that is not valid UTF-8 came from VEK.EXE
// and reads as Windows-1252 (utf8.h).
enum class TextEncoding { Ansi, Utf8 };
