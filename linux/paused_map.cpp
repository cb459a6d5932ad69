// Build-time tool: the paused look of the tray stopwatch, as a pixel map
// for icon_tool, derived from the normal picture's map so the three looks
// never drift apart. The hand and the hour marks (every blue pixel) leave
// the face, and two dark-blue bars, the sign for a pause, stand in its
// middle; outline, crown, rim and halo stay as drawn.
//
//   paused_map MAP.txt OUT.txt
//
// Lines other than an image's rows ("size N", "halo", comments) are copied.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool IsBlue(char c) { return c == 'B' || c == 'b'; }

// Bars a seventh of the face wide (two pixels at least), a bar's width
// apart, nearly half the face high; the gap and the height give way by a
// pixel so the sign sits exactly in the middle.
void DrawPause(std::vector<std::string>& rows) {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      if (IsBlue(rows[y][x])) rows[y][x] = 'W';
      if (rows[y][x] != 'W') continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return;
  const int width = right - left + 1, height = bottom - top + 1;
  const int bar = std::max(2, (width + 3) / 7);
  int gap = bar;
  if ((width - 2 * bar - gap) % 2 != 0) ++gap;
  int tall = std::max(4, (width * 9 + 10) / 20);
  if ((height - tall) % 2 != 0) ++tall;
  const int x0 = left + (width - 2 * bar - gap) / 2;
  const int y0 = top + (height - tall) / 2;
  for (int y = y0; y < y0 + tall; ++y) {
    for (int x = 0; x < bar; ++x) {
      rows[y][x0 + x] = 'b';
      rows[y][x0 + bar + gap + x] = 'b';
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paused_map MAP.txt OUT.txt\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ofstream out(argv[2], std::ios::binary);
  if (!in || !out) {
    std::fprintf(stderr, "paused_map: cannot read %s or write %s\n", argv[1], argv[2]);
    return 1;
  }
  std::string line;
  while (std::getline(in, line)) {
    out << line << '\n';
    int size = 0;
    if (std::sscanf(line.c_str(), "size %d", &size) != 1 || size <= 0) continue;
    std::vector<std::string> rows;
    while (static_cast<int>(rows.size()) < size && std::getline(in, line)) rows.push_back(line);
    if (static_cast<int>(rows.size()) != size) {
      std::fprintf(stderr, "paused_map: %s: an image ends early\n", argv[1]);
      return 1;
    }
    DrawPause(rows);
    for (const std::string& row : rows) out << row << '\n';
  }
  return out ? 0 : 1;
}
