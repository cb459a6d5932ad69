#include "text.h"

static unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int AsciiCompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = FoldAscii(static_cast<unsigned char>(*a));
    unsigned char y = FoldAscii(static_cast<unsigned char>(*b));
    if (x != y) return x < y ? -1 : 1;
    if (x == '\0') return 0;
  }
}

void FlattenLineBreaks(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text == '\r' || *text == '\n') *text = ' ';
  }
}
