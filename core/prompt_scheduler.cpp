#include "prompt_scheduler.h"

#include <limits>

#include "activity_log.h"
#include "recent_answers.h"
#include "text.h"

namespace {

constexpr Timestamp kHeartbeatSeconds = 600;
constexpr Timestamp kSecondsPerMinute = 60;

// now - mark without overflow: hand-edited marks may hold any 64-bit value.
Timestamp Elapsed(Timestamp now, Timestamp mark) {
  Timestamp difference;
  if (__builtin_sub_overflow(now, mark, &difference)) {
    return mark < 0 ? std::numeric_limits<Timestamp>::max()
                    : std::numeric_limits<Timestamp>::min();
  }
  return difference;
}

}  // namespace

bool PromptScheduler::IntervalRunOut(Timestamp now) const {
  // 64-bit, so no "Minutes" value can wrap the interval into a negative one.
  return Elapsed(now, lastCheck_) > static_cast<Timestamp>(minutes_) * kSecondsPerMinute;
}

void PromptScheduler::Start(const SettingsFile::StartupOptions& options,
                            const char* defaultLogPath) {
  Begin(options, defaultLogPath, true);
}

void PromptScheduler::Continue(const SettingsFile::StartupOptions& options,
                               const char* defaultLogPath) {
  Begin(options, defaultLogPath, false);
}

void PromptScheduler::Begin(const SettingsFile::StartupOptions& options,
                            const char* defaultLogPath, bool quitMarkerDue) {
  Timestamp now = clock_.Now();

  char logPath[kPathSize];
  CopyText(logPath, sizeof logPath, options.logFileSetting);
  if (logPath[0] == '\0') CopyText(logPath, sizeof logPath, defaultLogPath);
  SettingsFile::WriteText(SettingsFile::kSection, SettingsFile::kLogFile, logPath);
  ActivityLog::SetPath(logPath);

  minutes_ = options.minutes;
  lastCheck_ = options.lastCheck;

  // A quit time before 1970 has no local time to show, so it gets no marker.
  if (quitMarkerDue && IntervalRunOut(now) && options.previousQuitTime != 0) {
    ActivityLog::AppendQuitMarker(options.previousQuitTime);
  }
  Tick();
}

void PromptScheduler::Tick() {
  Timestamp now = clock_.Now();
  frontEnd_.RetryTrayAdd();
  if (Elapsed(now, heartbeatTime_) > kHeartbeatSeconds) {
    SettingsFile::WriteTimestamp(SettingsFile::kQuitTime, now);
    heartbeatTime_ = now;
  }
  if (IntervalRunOut(now)) Ask(PromptOrigin::Automatic);
}

void PromptScheduler::Ask(PromptOrigin origin) {
  // The prompt's modal loop still delivers tray clicks and hand-overs.
  if (promptOpen_) return;
  frontEnd_.ShowBusyIcon();
  promptOpen_ = true;
  origin_ = origin;
  if (origin == PromptOrigin::Automatic) BeepUnlessSilent();
  // The tick is stopped while the prompt is open, so prompts never stack.
  frontEnd_.StopTick();
  PromptDecision decision = frontEnd_.RunPrompt();
  if (decision.action == PromptDecision::LogThis) LogAnswer(decision.answer);

  Timestamp now = clock_.Now();
  lastCheck_ = now;
  heartbeatTime_ = now;
  promptOpen_ = false;
  SettingsFile::WriteTimestamp(SettingsFile::kLastCheck, now);
  SettingsFile::WriteTimestamp(SettingsFile::kQuitTime, now);
  frontEnd_.StartTick();
  frontEnd_.ShowNormalIcon();
  // Last, so "Stop" leaves the marks of this prompt behind like any other.
  if (decision.action == PromptDecision::Stop) frontEnd_.RequestStop();
}

void PromptScheduler::PromptCameAlive() {
  if (promptOpen_ && origin_ == PromptOrigin::Automatic) BeepUnlessSilent();
}

void PromptScheduler::OnSessionEnd() {
  // The heartbeat is left alone: the session may go on after all.
  SettingsFile::WriteTimestamp(SettingsFile::kQuitTime, clock_.Now());
}

void PromptScheduler::BeepUnlessSilent() {
  // Read at every beep, so editing "Silent" takes effect at once.
  if (!SettingsFile::ReadSilent()) frontEnd_.Beep();
}

void PromptScheduler::LogAnswer(const char* text) {
  char answer[kAnswerSize];
  CopyText(answer, sizeof answer, text);
  // A pasted line break would forge a log record or a settings key.
  FlattenLineBreaks(answer);
  // The stamp is the moment the answer was confirmed.
  ActivityLog::AppendAnswer(answer, clock_.Now());
  // Promoted even when the log could not be written: the answer stays in
  // the list.
  RecentAnswers::Promote(answer, same_);
}
