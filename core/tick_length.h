// The length of the tick both front ends run the scheduler on.
#pragma once
#include <cstdlib>

constexpr int kTickMs = 60000;  // a minute

// kTickMs. Only the copy built for the end-to-end tests (VEK_TEST_TICK,
// never shipped) takes a shorter tick from VEK_TEST_TICK_MS, so that its
// scenarios about the tick need not wait whole minutes.
inline int TickMs() {
#ifdef VEK_TEST_TICK
  if (const char* text = std::getenv("VEK_TEST_TICK_MS")) {
    long ms = std::strtol(text, nullptr, 10);
    if (ms > 0 && ms < kTickMs) return static_cast<int>(ms);
  }
#endif
  return kTickMs;
}
