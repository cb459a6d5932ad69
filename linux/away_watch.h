// AwayWatch: what the desktop says about its user being there, for the
// scheduler's away time. It reports; the scheduler decides.
//
// - No input: the X server's screen-saver extension counts the time since
//   the last key or mouse use. It is asked at each tick (Check), and, while
//   the tick is held by an open prompt, at the tick's pace all the same;
//   only while the user is away by it is it asked every second, so a
//   return is seen within seconds and nothing more is spent while present.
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
  AwayWatch(int tickMs, int minuteMs);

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

 private:
  void WatchLogind();
  // Milliseconds since the last input; -1 when unknown.
  qint64 IdleMs() const;
  void SetIdle(bool idle, qint64 idleMs);
  void SetLocked(bool locked);
  void ReturnIfBack();

  int minuteMs_;
  qint64 awayAfterMs_ = 0;
  bool idle_ = false;
  bool locked_ = false;
  bool asleep_ = false;
  QString sessionPath_;
  QTimer returnCheck_;  // every second while away by the idle time
  QTimer heldCheck_;    // at the tick's pace while the tick is held
};
