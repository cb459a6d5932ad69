// Small platform pieces the Windows front end hands to the core.
#pragma once
#include <time.h>
#include <windows.h>

#include "types.h"

// Locale-aware comparison without regard to case, for the recent answers
// and the completion.
inline int CompareNoCase(const char* a, const char* b) { return lstrcmpiA(a, b); }

// The standard system beep.
inline void SystemBeep() { MessageBeep(0xFFFFFFFF); }

// Seconds since 1970, 64 bits wide so it runs on past 2038.
inline Timestamp SystemNow() { return _time64(nullptr); }

// Full path of the running executable into buffer (size bytes, terminated);
// returns its length, 0 when it cannot be told.
inline int ExecutablePath(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  // At most 255 characters into the 256-byte path buffer. Older systems leave
  // a cut-short result unterminated, and a path that filled the limit may
  // have been cut: either way it would name some other file.
  DWORD limit = static_cast<DWORD>(size < 256 ? size : 256) - 1;
  if (limit == 0) return 0;
  buffer[limit] = '\0';
  DWORD length = GetModuleFileNameA(nullptr, buffer, limit);
  if (length == 0 || length >= limit) {
    buffer[0] = '\0';
    return 0;
  }
  buffer[length] = '\0';
  return static_cast<int>(length);
}
