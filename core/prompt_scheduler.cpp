#include "prompt_scheduler.h"

#include <limits>

#include "civil_time.h"
#include "text.h"

// The working day, as the scheduler keeps it:
// - Paused time is a pause in force or the time outside the working days
//   and hours; then no automatic prompt. Its beginning is a "-paused-"
//   marker: Pause writes it at once; the end of the working time is written
//   at the first tick outside it, stamped when the working time ended (not
//   before the run began). An answer given meanwhile (on request) ends the
//   paused stretch; once an interval has passed after it, a new marker
//   begins the stretch again, stamped when VEK would have asked.
// - The end of paused time has no record of its own (a record says where a
//   stretch begins), so the first tick after a pause or the hours off asks
//   once, whether or not the interval ran out; its answer ends the stretch.
//   Nothing is caught up.
// - Away: no automatic prompt, nothing written yet. On return, when the
//   interval ran out meanwhile (or paused time ended meanwhile), the prompt
//   asks at once, saying since when; its decision writes the "-away-"
//   marker, stamped since then, before the answer, unless the user says
//   they were not away. When the interval did not run out, the marker is
//   written at the return without asking: the stretch happened, and the
//   last answer's time must not run into it. A "-back-" marker stamped at
//   the return follows it and ends the stretch there; after it the answer
//   from before the away goes on, as the user comes back to what they did.
//   Away time inside paused time is paused time and is not recorded; away
//   time that goes on when paused time ends counts from that end; paused
//   time that begins while away writes the away marker first.
// - A marker is stamped no earlier than the log's latest record, so the log
//   stays in time order; one that would then cover nothing is left out.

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
  int waiting = log_.PendingCount();
  if (waiting != shownWaiting_) {
    frontEnd_.ShowWaitingRecords(waiting);
    shownWaiting_ = waiting;
  }
  // Once per outage: the user learns of it without a box in the way, and
  // again only after the log has taken everything and failed anew.
  if (waiting == 0) {
    outageReported_ = false;
  } else if (!outageReported_) {
    frontEnd_.ReportLogProblem(log_.Path(), log_.LastProblem());
    outageReported_ = true;
  }
}

void PromptScheduler::Start(const char* defaultLogPath) { Begin(defaultLogPath, true); }

void PromptScheduler::Continue(const char* defaultLogPath) { Begin(defaultLogPath, false); }

void PromptScheduler::Begin(const char* defaultLogPath, bool quitMarkerDue) {
  Timestamp now = clock_.Now();
  const SettingsFile::StartupOptions options = settings_.LoadOptions();

  char logPath[kPathSize];
  CopyText(logPath, sizeof logPath, options.logFileSetting);
  if (logPath[0] == '\0') CopyText(logPath, sizeof logPath, defaultLogPath);
  if (options.logFileTooLong) {
    // Cut short it would name another file: the records wait instead, and
    // the user's setting stays as written.
    log_.SetPath("");
  } else {
    settings_.WriteText(SettingsFile::kSection, SettingsFile::kLogFile, logPath);
    log_.SetPath(logPath);
  }

  minutes_ = options.minutes;
  lastCheck_ = options.lastCheck;
  runStart_ = now;
  lastRecord_ = lastCheck_ < 0 ? 0 : lastCheck_ < now ? lastCheck_ : now;
  ReadWorkingTime();
  char paused[SettingsFile::kNumberSize + 8];
  settings_.ReadText(SettingsFile::kSection, Pause::kPausedUntil, "", paused, sizeof paused);
  pausedUntil_ = Pause::FromText(paused);
  // The tooltip knows today's answers of the runs before this one.
  today_.SetInterval(Interval());
  if (!options.logFileTooLong) SeedFromLog(today_, logPath, now, encoding_);

  // A quit time before 1970 has no local time to show, so it gets no marker.
  bool quitMarker = quitMarkerDue && IntervalRunOut(now) && options.previousQuitTime != 0;
  if (quitMarker) {
    log_.AppendQuitMarker(options.previousQuitTime);
    today_.OnQuit(options.previousQuitTime);
    if (options.previousQuitTime > lastRecord_ && options.previousQuitTime <= now) {
      lastRecord_ = options.previousQuitTime;
    }
    ReportLogState();
  }
  // A pause of the run before goes on; its marker is the log's latest
  // record, unless the quit marker came after it.
  if (Paused(now)) {
    if (quitMarker) WriteMarker(LogRecord::Marker::Paused, now, now + 1);
    restingOpen_ = true;
  }
  Tick();
}

void PromptScheduler::UseOptions(int minutes, const char* logPath) {
  minutes_ = minutes;
  ReadWorkingTime();
  FollowHotkey();
  // Not SetPath: reading the waiting records back from the settings file
  // would drop those it could not take.
  log_.ChangePath(logPath);
}

void PromptScheduler::Tick() {
  Timestamp now = clock_.Now();
  frontEnd_.RetryTrayAdd();
  FollowHotkey();
  TakeFutureMarksAsNow(now);
  // Records that wait (a log folder that was gone, a full disk) are tried
  // again; with none waiting the tick touches no file for this.
  if (log_.PendingCount() > 0) {
    log_.WritePending();
    ReportLogState();
  }
  // A heartbeat ahead of the clock (set back) is taken as now at once: the
  // quit time it wrote lies in the future, and a kill would leave it there.
  if (heartbeatTime_ > now || Elapsed(now, heartbeatTime_) > kHeartbeatSeconds) {
    settings_.WriteTimestamp(SettingsFile::kQuitTime, now);
    heartbeatTime_ = now;
  }
  bool resting = Resting(now);
  if (resting && !resting_) {
    // The working time ended (or the run began outside it).
    Timestamp began = runStart_;
    if (!allTheTime_) {
      Timestamp end = WorkingTime::LastEnd(rules_, Local(), now);
      if (end != WorkingTime::kNoEnd && end > began) began = end;
    }
    BeginResting(began, now);
  } else if (resting && !restingOpen_ && IntervalRunOut(now)) {
    // Answered on request while resting: resting again from when VEK would have asked.
    BeginResting(lastCheck_ + Interval(), now);
  } else if (!resting && resting_) {
    EndResting(now);
  }
  if (resting != resting_) {
    resting_ = resting;
    ShowRestingIcon();
  }
  if (!resting && !away_ && (IntervalRunOut(now) || restingOpen_)) {
    Ask(PromptOrigin::Automatic);
  } else {
    ShowStatus(now);
  }
}

void PromptScheduler::ReadWorkingTime() {
  char days[kPathSize], hours[kPathSize];
  settings_.ReadText(SettingsFile::kSection, WorkingTime::kWorkDays, "", days, sizeof days);
  settings_.ReadText(SettingsFile::kSection, WorkingTime::kWorkHours, "", hours, sizeof hours);
  const WorkingTime::Reading reading = WorkingTime::Read(days, hours);
  rules_ = reading.rules;
  allTheTime_ = rules_.days == WorkingTime::kEveryDay && rules_.hours == WorkingTime::Hours{};
  if (reading.daysRefused && !daysTold_) {
    frontEnd_.ReportSettingProblem(FrontEnd::SettingProblem::WorkDays, days);
    daysTold_ = true;
  }
  if (reading.hoursRefused && !hoursTold_) {
    frontEnd_.ReportSettingProblem(FrontEnd::SettingProblem::WorkHours, hours);
    hoursTold_ = true;
  }
}

void PromptScheduler::UseZone(const TimeZone::Zone& zone) {
  zone_ = &zone;
  local_.reset();
}

TimeZone::LocalClock& PromptScheduler::Local() {
  if (!local_) {
    if (zone_ == nullptr) {
      machineZone_ = TimeZone::MachineZone();
      zone_ = machineZone_.get();
    }
    local_ = std::make_unique<TimeZone::LocalClock>(*zone_);
  }
  return *local_;
}

void PromptScheduler::LocalClockTime(Timestamp moment, char (&text)[6]) {
  std::int64_t local = Local().ToLocal(moment);
  std::int64_t inDay = local - CivilTime::FloorDiv(local, CivilTime::kDay) * CivilTime::kDay;
  int hour = static_cast<int>(inDay / 3600), minute = static_cast<int>(inDay / 60 % 60);
  text[0] = static_cast<char>('0' + hour / 10);
  text[1] = static_cast<char>('0' + hour % 10);
  text[2] = ':';
  text[3] = static_cast<char>('0' + minute / 10);
  text[4] = static_cast<char>('0' + minute % 10);
  text[5] = '\0';
}

bool PromptScheduler::Paused(Timestamp now) const { return Pause::Paused(pausedUntil_, now); }

bool PromptScheduler::Resting(Timestamp now) {
  return Paused(now) || (!allTheTime_ && !WorkingTime::Inside(rules_, Local(), now));
}

void PromptScheduler::ShowRestingIcon() {
  if (resting_) {
    frontEnd_.ShowPausedIcon();
  } else {
    frontEnd_.ShowNormalIcon();
  }
}

bool PromptScheduler::WriteMarker(LogRecord::Marker marker, Timestamp stamp, Timestamp until) {
  if (stamp < lastRecord_) stamp = lastRecord_;
  if (stamp >= until) return false;  // it would cover nothing
  log_.AppendMarker(marker, stamp);
  lastRecord_ = stamp;
  restingOpen_ = marker == LogRecord::Marker::Paused;
  if (marker == LogRecord::Marker::Away) {
    today_.OnAway(stamp);
  } else if (marker == LogRecord::Marker::Back) {
    today_.OnBack(stamp);
  } else {
    today_.OnQuit(stamp);
  }
  ReportLogState();
  return true;
}

// Paused time begins at `stamp`: an away stretch before it is written
// first, then the pause marker, unless one stands open already.
void PromptScheduler::BeginResting(Timestamp stamp, Timestamp now) {
  if (restingOpen_) return;
  if (awayPending_) {
    WriteMarker(LogRecord::Marker::Away, awaySince_, stamp);
    awayPending_ = false;
  }
  WriteMarker(LogRecord::Marker::Paused, stamp, now + 1);
  restingOpen_ = true;
}

// Paused time is over. Still away: the away stretch counts from its end,
// the later of the pause's end and the working time's start.
void PromptScheduler::EndResting(Timestamp now) {
  if (!away_) return;
  Timestamp ended = pausedUntil_ <= now ? pausedUntil_ : now;
  if (!allTheTime_) {
    Timestamp start = WorkingTime::StretchStart(rules_, Local(), now);
    if (start != WorkingTime::kAlways && start != WorkingTime::kOutside && start > ended) ended = start;
  }
  if (ended > awaySince_) awaySince_ = ended;
  awayPending_ = true;
}

void PromptScheduler::Pause(Pause::Length length) {
  Timestamp now = clock_.Now();
  pausedUntil_ = Pause::End(length, now, rules_, Local());
  settings_.WriteTimestamp(Pause::kPausedUntil, pausedUntil_);
  BeginResting(now, now);
  if (!resting_) {
    resting_ = true;
    ShowRestingIcon();
  }
  ShowStatus(now);
}

void PromptScheduler::Resume() {
  Timestamp now = clock_.Now();
  pausedUntil_ = Pause::kNotPaused;
  settings_.WriteTimestamp(Pause::kPausedUntil, Pause::kNotPaused);
  // The next tick asks, and its answer ends the paused stretch.
  if (resting_ && !Resting(now)) {
    EndResting(now);
    resting_ = false;
    ShowRestingIcon();
  }
  ShowStatus(now);
}

Timestamp PromptScheduler::PausedUntil() const { return Pause::InForce(pausedUntil_, clock_.Now()); }

void PromptScheduler::OnAway(Timestamp since, AwayCause /*cause*/) {
  Timestamp now = clock_.Now();
  if (since > now) since = now;
  if (away_) {  // a lock after the input stopped: still the first moment counts
    if (since < awaySince_) awaySince_ = since;
    return;
  }
  away_ = true;
  awaySince_ = since;
  awayPending_ = !resting_;
}

void PromptScheduler::OnReturn() {
  if (!away_) return;
  away_ = false;
  // An open prompt's decision writes the away marker.
  if (promptOpen_) return;
  Timestamp now = clock_.Now();
  if (awayPending_ && !resting_ && (IntervalRunOut(now) || restingOpen_)) {
    returning_ = true;
    Ask(PromptOrigin::Automatic);
    returning_ = false;
    return;
  }
  if (awayPending_ && WriteMarker(LogRecord::Marker::Away, awaySince_, now)) {
    WriteMarker(LogRecord::Marker::Back, now, now + 1);
  }
  awayPending_ = false;
  ShowStatus(now);
}

bool PromptScheduler::Away() const { return away_; }

Timestamp PromptScheduler::AwayAfter() const {
  char text[SettingsFile::kNumberSize + 8];
  settings_.ReadText(SettingsFile::kSection, kAwayMinutes, "", text, sizeof text);
  bool blank = true;
  for (const char* p = text; *p != '\0'; ++p) blank = blank && (*p == ' ' || *p == '\t');
  Timestamp minutes = blank ? kDefaultAwayMinutes : SettingsFile::ParseNumber(text);
  // 0 or less: input is not watched. A week at most, so no value overflows.
  constexpr Timestamp kLongestMinutes = 7 * 24 * 60;
  if (minutes <= 0) return 0;
  return (minutes < kLongestMinutes ? minutes : kLongestMinutes) * kSecondsPerMinute;
}

Hotkey::Combination PromptScheduler::HotkeyCombination() const {
  char text[kPathSize];
  settings_.ReadText(SettingsFile::kSection, Hotkey::kHotkey, "", text, sizeof text);
  const Hotkey::Parsed parsed = Hotkey::Parse(text);
  if (parsed.refusal == Hotkey::Refusal::None) {
    hotkeyTold_.clear();
    return parsed.combination;
  }
  if (hotkeyTold_ != text) {
    frontEnd_.ReportSettingProblem(FrontEnd::SettingProblem::Hotkey, text);
    hotkeyTold_ = text;
  }
  return Hotkey::Combination{};
}

// Read at each tick and after the options dialog, as "AwayMinutes" and
// "Minutes" are: an edited hotkey takes effect without a restart. The front
// end hears of it only when the combination changed, so a key another
// program holds is told once per change, not at every tick.
void PromptScheduler::FollowHotkey() {
  const Hotkey::Combination combination = HotkeyCombination();
  if (combination == hotkey_) return;
  hotkey_ = combination;
  frontEnd_.UseHotkey(combination);
}

void PromptScheduler::ShowStatus(Timestamp now) {
  today_.SetInterval(Interval());
  StatusLine status = today_.At(now);
  if (Paused(now)) LocalClockTime(pausedUntil_, status.pausedUntil);
  frontEnd_.ShowStatus(status);
}

PromptRequest PromptScheduler::Request(PromptOrigin origin) {
  PromptRequest request;
  request.origin = origin;
  // Only a prompt the user did not ask for may meet keys typed elsewhere.
  request.guarded = origin == PromptOrigin::Automatic;
  request.guardMs = request.guarded ? kGuardMs : 0;
  request.recent = recent_.Load(encoding_);
  request.fieldLimit = kFieldLimit;
  request.compare = same_;
  if (returning_) {
    LocalClockTime(awaySince_, request.awaySince);
    FormatHoursMinutes(Elapsed(clock_.Now(), awaySince_), request.awayFor);
  }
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
  // The away stretch goes in before the answer that ends it; "I was not
  // away" leaves it out, and the answer's time runs on as if they had been.
  if (awayPending_ && !away_) {
    if (!(returning_ && decision.notAway)) {
      WriteMarker(LogRecord::Marker::Away, awaySince_, clock_.Now());
    }
    awayPending_ = false;
  }
  if (decision.action == PromptDecision::LogThis) LogAnswer(decision.answer);

  Timestamp now = clock_.Now();
  // Asked once after paused time: the paused stretch is over whatever the decision.
  if (!resting_) restingOpen_ = false;
  lastCheck_ = now;
  heartbeatTime_ = now;
  promptOpen_ = false;
  settings_.WriteTimestamp(SettingsFile::kLastCheck, now);
  settings_.WriteTimestamp(SettingsFile::kQuitTime, now);
  frontEnd_.StartTick();
  ShowRestingIcon();
  ShowStatus(now);
  // Last, so "Stop" leaves the marks of this prompt behind like any other.
  if (decision.action == PromptDecision::Stop) frontEnd_.RequestStop();
}

void PromptScheduler::PromptCameAlive() {
  if (promptOpen_ && origin_ == PromptOrigin::Automatic) BeepUnlessSilent();
}

void PromptScheduler::OnSessionEnd() {
  // The heartbeat is left alone: the session may go on after all.
  settings_.WriteTimestamp(SettingsFile::kQuitTime, clock_.Now());
}

bool PromptScheduler::Quit() {
  if (promptOpen_) return false;
  settings_.WriteTimestamp(SettingsFile::kQuitTime, clock_.Now());
  frontEnd_.RequestStop();
  return true;
}

void PromptScheduler::BeepUnlessSilent() {
  // Read at every beep, so editing "Silent" takes effect at once.
  if (!settings_.ReadSilent()) frontEnd_.Beep();
}

void PromptScheduler::LogAnswer(const char* text) {
  char answer[kAnswerSize];
  CopyText(answer, sizeof answer, text);
  // A pasted line break would forge a log record or a settings key.
  FlattenLineBreaks(answer);
  // The stamp is the moment the answer was confirmed.
  Timestamp now = clock_.Now();
  log_.AppendAnswer(answer, now);
  if (now > lastRecord_) lastRecord_ = now;
  restingOpen_ = false;
  today_.OnAnswer(answer, now);
  ReportLogState();
  // Promoted even when the log could not be written: the answer stays in
  // the list.
  recent_.Promote(answer, same_, encoding_);
}
