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

Timestamp PromptScheduler::Interval() const {
  // 64-bit, so no "Minutes" value can wrap the interval into a negative one.
  return static_cast<Timestamp>(minutes_) * kSecondsPerMinute;
}

bool PromptScheduler::IntervalRunOut(Timestamp now) const {
  return Elapsed(now, lastCheck_) > Interval();
}

void PromptScheduler::TakeFutureMarksAsNow(Timestamp now) {
  // A mark further ahead than one interval means the clock was set back
  // (or a mark was edited): waiting for the clock to catch up could take
  // days, so the mark counts as now and asking resumes one interval later.
  Timestamp ahead = Interval() > 0 ? Interval() : 0;
  if (Elapsed(lastCheck_, now) > ahead) lastCheck_ = now;
}

void PromptScheduler::ReportLogState() {
  int waiting = ActivityLog::PendingCount();
  if (waiting != shownWaiting_) {
    frontEnd_.ShowWaitingRecords(waiting);
    shownWaiting_ = waiting;
  }
  // Once per outage: the user learns of it without a box in the way, and
  // again only after the log has taken everything and failed anew.
  if (waiting == 0) {
    outageReported_ = false;
  } else if (!outageReported_) {
    frontEnd_.ReportLogProblem(ActivityLog::Path(), ActivityLog::LastProblem());
    outageReported_ = true;
  }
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
  if (options.logFileTooLong) {
    // Cut short it would name another file: the records wait instead, and
    // the user's setting stays as written.
    ActivityLog::SetPath("");
  } else {
    SettingsFile::WriteText(SettingsFile::kSection, SettingsFile::kLogFile, logPath);
    ActivityLog::SetPath(logPath);
  }

  minutes_ = options.minutes;
  lastCheck_ = options.lastCheck;
  // The tooltip knows today's answers of the runs before this one.
  today_.SetInterval(Interval());
  if (!options.logFileTooLong) SeedFromLog(today_, logPath, now, encoding_);

  // A quit time before 1970 has no local time to show, so it gets no marker.
  if (quitMarkerDue && IntervalRunOut(now) && options.previousQuitTime != 0) {
    ActivityLog::AppendQuitMarker(options.previousQuitTime);
    today_.OnQuit(options.previousQuitTime);
    ReportLogState();
  }
  Tick();
}

void PromptScheduler::UseOptions(int minutes, const char* logPath) {
  minutes_ = minutes;
  // Not SetPath: reading the waiting records back from the settings file
  // would drop those it could not take.
  ActivityLog::ChangePath(logPath);
}

void PromptScheduler::Tick() {
  Timestamp now = clock_.Now();
  frontEnd_.RetryTrayAdd();
  TakeFutureMarksAsNow(now);
  // Records that wait (a log folder that was gone, a full disk) are tried
  // again; with none waiting the tick touches no file for this.
  if (ActivityLog::PendingCount() > 0) {
    ActivityLog::WritePending();
    ReportLogState();
  }
  // A heartbeat ahead of the clock (set back) is taken as now at once: the
  // quit time it wrote lies in the future, and a kill would leave it there.
  if (heartbeatTime_ > now || Elapsed(now, heartbeatTime_) > kHeartbeatSeconds) {
    SettingsFile::WriteTimestamp(SettingsFile::kQuitTime, now);
    heartbeatTime_ = now;
  }
  if (IntervalRunOut(now)) {
    Ask(PromptOrigin::Automatic);
  } else {
    ShowStatus(now);
  }
}

void PromptScheduler::ShowStatus(Timestamp now) {
  today_.SetInterval(Interval());
  frontEnd_.ShowStatus(today_.At(now));
}

PromptRequest PromptScheduler::Request(PromptOrigin origin) const {
  PromptRequest request;
  request.origin = origin;
  // Only a prompt the user did not ask for may meet keys typed elsewhere.
  request.guarded = origin == PromptOrigin::Automatic;
  request.guardMs = request.guarded ? kGuardMs : 0;
  request.recent = RecentAnswers::Load(encoding_);
  request.fieldLimit = kFieldLimit;
  request.compare = same_;
  return request;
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
  PromptDecision decision = frontEnd_.RunPrompt(Request(origin));
  if (decision.action == PromptDecision::LogThis) LogAnswer(decision.answer);

  Timestamp now = clock_.Now();
  lastCheck_ = now;
  heartbeatTime_ = now;
  promptOpen_ = false;
  SettingsFile::WriteTimestamp(SettingsFile::kLastCheck, now);
  SettingsFile::WriteTimestamp(SettingsFile::kQuitTime, now);
  frontEnd_.StartTick();
  frontEnd_.ShowNormalIcon();
  ShowStatus(now);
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

bool PromptScheduler::Quit() {
  if (promptOpen_) return false;
  SettingsFile::WriteTimestamp(SettingsFile::kQuitTime, clock_.Now());
  frontEnd_.RequestStop();
  return true;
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
  Timestamp now = clock_.Now();
  ActivityLog::AppendAnswer(answer, now);
  today_.OnAnswer(answer, now);
  ReportLogState();
  // Promoted even when the log could not be written: the answer stays in
  // the list.
  RecentAnswers::Promote(answer, same_, encoding_);
}
