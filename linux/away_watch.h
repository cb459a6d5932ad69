// AwayWatch: what the desktop says about its user being there, for the
// scheduler's away time. It reports; the scheduler decides.
//
// - No input: the X server's screen-saver extension counts the time since
//   the last key or mouse use. It is asked at each tick (Check), and, while
//   the tick is held by an open prompt, at the tick's pace all the same;
//   only while the user is away by it is it asked every second, so a
//   return is seen within seconds and nothing more is spent while present.
//   Without X11 (or its screen-saver extension) GNOME's idle monitor on
//   the session bus is asked instead; while away by it, its user-active
//   watch tells the return at once, without asking every second.
// - Locked and asleep: logind on the system bus, the session's Lock and
//   Unlock (and its LockedHint), the manager's PrepareForSleep(true/false).
//
// Away is reported once its first cause begins (and again when another
// cause adds an earlier moment); Returned once every cause is over.
#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include "prompt_scheduler.h"

class AwayWatch : public QObject {
  Q_OBJECT

 public:
  // `tickMs`: the tick's length; `minuteMs`: how long a minute of the away
  // setting lasts (a minute, except in the test copy).
  // `x11Idle` false: the X server's idle time is not read (tests).
  AwayWatch(int tickMs, int minuteMs, bool x11Idle);

  // At a tick: `awayAfter` seconds without input count as away (0: input
  // is not watched).
  void Check(Timestamp awayAfter);
  // The tick stops while a prompt is open; input is watched on meanwhile.
  void TickHeld(bool held);

 signals:
  void Away(qint64 since, PromptScheduler::AwayCause cause);
  void Returned();

 private slots:
  void OnLock();
  void OnUnlock();
  void OnSessionProperties(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);
  void OnPrepareForSleep(bool sleeping);
  void OnInputCheck();
  void OnWatchFired(uint id);

 private:
  void WatchLogind();
  // Milliseconds since the last input; -1 when unknown.
  qint64 IdleMs();
  qint64 X11IdleMs() const;
  qint64 MonitorIdleMs();
  // While away by the idle monitor: its watch for the next input.
  void WatchForReturn();
  void DropReturnWatch();
  void SetIdle(bool idle, qint64 idleMs);
  void SetLocked(bool locked);
  void ReturnIfBack();

  int minuteMs_;
  qint64 awayAfterMs_ = 0;
  bool idle_ = false;
  bool locked_ = false;
  bool asleep_ = false;
  bool x11Idle_;
  bool byMonitor_ = false;     // the last idle time came from the monitor
  bool monitorHeard_ = false;  // WatchFired is connected
  uint returnWatch_ = 0;
  QString sessionPath_;
  QTimer returnCheck_;  // every second while away by the idle time
  QTimer heldCheck_;    // at the tick's pace while the tick is held
};
