#include "tray_retry.h"

#include <gtest/gtest.h>

namespace {

// A taskbar that takes the icon from tick `readyAtTick` on (0 is the add at
// window creation, 1 the start-up tick, then one a minute).
struct Taskbar {
  int readyAtTick;
  int adds = 0;
  int tick = 0;
  bool Add() {
    ++adds;
    return tick >= readyAtTick;
  }
};

// Creation and `ticks` ticks, as TrayIcon drives the counter; returns the
// tick at which the icon came up, or -1.
int IconTick(Taskbar& taskbar, int ticks) {
  TrayRetryCounter counter;
  int upAt = -1;
  auto add = [&] {
    bool up = taskbar.Add();
    if (up && upAt < 0) upAt = taskbar.tick;
    return up;
  };
  counter.FirstAdd(add);
  for (taskbar.tick = 1; taskbar.tick <= ticks; ++taskbar.tick) counter.Retry(add);
  return upAt;
}

struct RetryCase {
  int readyAtTick;
  int upAt;
  int adds;
};

TEST(TrayRetryTest, TenRetriesOnePerTickAfterAFailedFirstAdd) {
  const RetryCase cases[] = {
      {0, 0, 1},     // the add at creation works: no retry ever
      {1, 1, 2},     // the start-up tick
      {3, 3, 4},     // ready two minutes after start-up
      {10, 10, 11},  // the last retry
      {11, -1, 11},  // too late: the program runs without an icon
  };
  for (const RetryCase& c : cases) {
    Taskbar taskbar{c.readyAtTick};
    EXPECT_EQ(IconTick(taskbar, 30), c.upAt) << c.readyAtTick;
    EXPECT_EQ(taskbar.adds, c.adds) << c.readyAtTick;
  }
}

// An icon the taskbar drops later (a restarted taskbar) is not put up again.
TEST(TrayRetryTest, NoAddAfterOneHasWorked) {
  TrayRetryCounter counter;
  int adds = 0;
  counter.FirstAdd([&] { return ++adds, false; });
  counter.Retry([&] { return ++adds, true; });
  for (int tick = 0; tick < 20; ++tick) counter.Retry([&] { return ++adds, false; });
  EXPECT_EQ(adds, 2);
  EXPECT_EQ(counter.Remaining(), 0);
}

}  // namespace
