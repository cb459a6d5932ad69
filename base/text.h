// Bounded text helpers for the fixed-size buffers every layer works in.
#pragma once

// Copies at most size - 1 bytes of source and terminates; returns the length.
inline int CopyText(char* destination, int size, const char* source) {
  if (size <= 0) return 0;
  int n = 0;
  while (n < size - 1 && source[n] != '\0') {
    destination[n] = source[n];
    ++n;
  }
  destination[n] = '\0';
  return n;
}

// Compares without regard to ASCII case: 0 when equal, like lstrcmpiA.
int AsciiCompareNoCase(const char* a, const char* b);

// An answer is one line of the log and one value of the settings file: a
// line break pasted into it would start a forged record or key. Replaces
// every CR and LF with a blank.
void FlattenLineBreaks(char* text);
