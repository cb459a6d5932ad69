// SummaryWindow: where the time of today or of this week went, from the
// tray menu. It shows the core's rows as they come (Summary::Read: the
// answers with their time and share, then the unanswered time and the time
// VEK was not running) and the tracked total; "Open report" has vek-report
// write the HTML page of the same range into the user's private folder and
// hands it to the desktop's browser. One window for the run: the menu
// shows it again, on the range picked there.
//
// It reads the log the scheduler writes, with its interval, in the
// machine's zone; the tick and each answer refresh it while it is shown.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

#include "front_end.h"
#include "summary.h"

class PromptScheduler;

class SummaryWindow : public QDialog {
  Q_OBJECT

 public:
  // `reportProgram`: vek-report's path, empty when it is not there
  // (FindReportProgram).
  SummaryWindow(const PromptScheduler& scheduler, Clock& clock, const QString& reportProgram,
                QWidget* parent = nullptr);
  ~SummaryWindow() override;

  // Shown (again), raised and given the keyboard, on `span`.
  void ShowSpan(Summary::Span span);
  // Reads the log anew, keeping the row the user is on.
  void Refresh();
  Summary::Span CurrentSpan() const;

  // vek-report as the package installs it, beside vek (/usr/bin), or in a
  // build tree beside the folder vek is built in; empty when neither.
  static QString FindReportProgram();
  // Where the page of `span` goes in `folder`.
  static QString PagePath(const QString& folder, Summary::Span span);

 private slots:
  void OnSpanToggled(bool checked);
  void OnOpenReport();
  void OnReportFinished(int exitCode, QProcess::ExitStatus status);
  void OnReportError(QProcess::ProcessError error);

 private:
  void ShowProblem(const QString& text);
  void ReportDone();

  const PromptScheduler& scheduler_;
  Clock& clock_;
  QString reportProgram_;
  QRadioButton* today_;
  QRadioButton* week_;
  QLabel* range_;
  QTreeWidget* rows_;
  QLabel* tracked_;
  QLabel* message_;
  QPushButton* openReport_;
  QLabel* reportMessage_;
  std::unique_ptr<TimeZone::Zone> zone_;
  QProcess* report_ = nullptr;  // while vek-report writes a page
  QString page_;
};
