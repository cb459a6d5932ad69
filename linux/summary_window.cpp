/*
 * Shows how the logged time of today or this week divides among answers, and has vek-report make a
 * web page of the same span. ShowSpan and the radio buttons lead to Refresh, which reads the log
 * anew through Summary::Read and rebuilds the rows, the date range and the total. The report runs
 * in the background: OnOpenReport starts the process, and OnReportFinished or OnReportError takes
 * its outcome and releases it through ReportDone. report_ is non-null only while a process is
 * under way, and page_ names the file it is to write.
 */
#include "summary_window.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "activity_log.h"
#include "prompt_scheduler.h"
#include "settings_file.h"
#include "status_line.h"
#include "xdg_files.h"

namespace {

constexpr int kAnswerColumn = 0;
constexpr int kTimeColumn = 1;
constexpr int kShareColumn = 2;
constexpr int kWidth = 460;
constexpr int kHeight = 380;
// What vek-report says on failure, at most this many lines of it.
constexpr int kErrorLines = 3;

// Created hidden and without a parent; the layout it is added to gives it to the window. The text
// can be selected, so a path or an error can be copied.
QLabel* ProblemLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(QStringLiteral("color: #b00000"));
  label->hide();
  return label;
}

QString Latin1(const std::string& text) { return QString::fromLatin1(text.c_str()); }

QString HoursMinutes(Timestamp seconds) {
  char text[kHoursMinutesSize];
  FormatHoursMinutes(seconds, text);
  return QString::fromLatin1(text);
}

// The local date of a moment, in the zone the process runs in, which is
// the one the core was given (the machine's).
QDate LocalDate(Timestamp moment) { return QDateTime::fromSecsSinceEpoch(moment).date(); }

}  // namespace

// Builds the widgets but reads no log: the rows stay empty until ShowSpan or a change of span
// calls Refresh. An empty reportProgram is accepted and only reported when the user asks for a
// report.
SummaryWindow::SummaryWindow(const PromptScheduler& scheduler, Clock& clock,
                             const QString& reportProgram, QWidget* parent)
    : QDialog(parent),
      scheduler_(scheduler),
      clock_(clock),
      reportProgram_(reportProgram),
      today_(new QRadioButton(tr("&Today"))),
      week_(new QRadioButton(tr("This &week"))),
      range_(new QLabel),
      rows_(new QTreeWidget),
      tracked_(new QLabel),
      message_(new QLabel),
      openReport_(new QPushButton(tr("&Open report"))),
      reportMessage_(ProblemLabel("reportMessage")),
      // The zone the log's stamps are written in.
      zone_(TimeZone::MachineZone()) {
  setWindowTitle(tr("VEK summary"));
  setObjectName(QStringLiteral("summary"));
  today_->setObjectName(QStringLiteral("today"));
  week_->setObjectName(QStringLiteral("week"));
  range_->setObjectName(QStringLiteral("range"));
  rows_->setObjectName(QStringLiteral("rows"));
  tracked_->setObjectName(QStringLiteral("tracked"));
  message_->setObjectName(QStringLiteral("message"));
  openReport_->setObjectName(QStringLiteral("openReport"));
  auto* close = new QPushButton(tr("&Close"));
  close->setObjectName(QStringLiteral("close"));

  // Exclusive group: checking one button unchecks the other.
  auto* spans = new QButtonGroup(this);
  spans->addButton(today_);
  spans->addButton(week_);
  // Checked before the signal is connected below, so that it does not trigger a Refresh during
  // construction.
  today_->setChecked(true);

  rows_->setColumnCount(3);
  rows_->setHeaderLabels({tr("Answer"), tr("Time"), tr("Share")});
  rows_->headerItem()->setTextAlignment(kTimeColumn, Qt::AlignRight | Qt::AlignVCenter);
  rows_->headerItem()->setTextAlignment(kShareColumn, Qt::AlignRight | Qt::AlignVCenter);
  rows_->setRootIsDecorated(false);
  rows_->setUniformRowHeights(true);
  rows_->setAllColumnsShowFocus(true);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A tree's header stretches its last column by default; that is turned off so that the answers
  // get the spare width and the two number columns fit their contents.
  rows_->header()->setStretchLastSection(false);
  rows_->header()->setSectionResizeMode(kAnswerColumn, QHeaderView::Stretch);
  rows_->header()->setSectionResizeMode(kTimeColumn, QHeaderView::ResizeToContents);
  rows_->header()->setSectionResizeMode(kShareColumn, QHeaderView::ResizeToContents);
  rows_->setAccessibleName(tr("Where the time went"));
  message_->setWordWrap(true);
  message_->hide();

  auto* spanRow = new QHBoxLayout;
  spanRow->addWidget(today_);
  spanRow->addWidget(week_);
  spanRow->addStretch();
  spanRow->addWidget(range_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(openReport_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(spanRow);
  layout->addWidget(rows_, 1);
  layout->addWidget(message_);
  layout->addWidget(tracked_);
  layout->addWidget(reportMessage_);
  layout->addLayout(buttons);
  resize(kWidth, kHeight);

  // Watching one button is enough, since every switch between the two toggles today_ as well.
  // Connecting both would read the log twice for each switch.
  connect(today_, &QRadioButton::toggled, this, &SummaryWindow::OnSpanToggled);
  connect(openReport_, &QPushButton::clicked, this, &SummaryWindow::OnOpenReport);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

SummaryWindow::~SummaryWindow() {
  // vek-report ends with its QProcess, among the children: what that
  // reports must not reach a window that is gone.
  if (report_ != nullptr) report_->disconnect(this);
}

// The buttons are the only record of the chosen span; Refresh and OnOpenReport both ask here.
Summary::Span SummaryWindow::CurrentSpan() const {
  return week_->isChecked() ? Summary::Span::ThisWeek : Summary::Span::Today;
}

void SummaryWindow::ShowSpan(Summary::Span span) {
  {
    // Checking either button may toggle today_ and so run OnSpanToggled. Blocked, the log is read
    // once, by the Refresh below, which is also needed when the span does not change.
    QSignalBlocker quiet(today_);
    (span == Summary::Span::ThisWeek ? week_ : today_)->setChecked(true);
  }
  reportMessage_->hide();
  Refresh();
  show();
  // On top and given the keyboard: without a window manager nothing else
  // would hand it over. The rows first, where a screen reader starts.
  raise();
  activateWindow();
  rows_->setFocus();
}

void SummaryWindow::Refresh() {
  // Taken before clear() deletes the items. It is a position, not an answer, so after a refresh
  // the same row number is selected even if another answer now stands there; -1 means no row was
  // current.
  const int current = rows_->indexOfTopLevelItem(rows_->currentItem());
  rows_->clear();
  const Summary::Request request = {scheduler_.Log().Path(), CurrentSpan(), clock_.Now(),
                                    scheduler_.Interval(), zone_.get()};
  const Summary::Result result = Summary::Read(request);
  for (const Summary::Row& row : result.rows) {
    // Constructing the item with the tree as parent appends it, which keeps the order of
    // result.rows and gives the tree ownership.
    auto* item = new QTreeWidgetItem(rows_);
    switch (row.kind) {
      case Summary::Row::Kind::Answer: item->setText(kAnswerColumn, QString::fromUtf8(row.answer.c_str())); break;
      case Summary::Row::Kind::Unanswered: item->setText(kAnswerColumn, tr("Unanswered")); break;
      case Summary::Row::Kind::NotRunning: item->setText(kAnswerColumn, tr("Not running")); break;
      case Summary::Row::Kind::Away: item->setText(kAnswerColumn, tr("Away")); break;
      case Summary::Row::Kind::Paused: item->setText(kAnswerColumn, tr("Paused")); break;
    }
    item->setText(kTimeColumn, Latin1(row.time));
    item->setText(kShareColumn, Latin1(row.share));
    item->setTextAlignment(kTimeColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(kShareColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Italics tell the window's own words from the user's: an answer typed as "Away" stays
    // upright, time spent away does not.
    if (row.kind != Summary::Row::Kind::Answer) {
      QFont font = item->font(kAnswerColumn);
      font.setItalic(true);
      item->setFont(kAnswerColumn, font);
    }
  }
  const QDate first = LocalDate(result.from);
  // The end is exclusive, so one second is taken off to land on the last day covered. From Monday
  // 00:00 to Tuesday 00:00 the last moment is Monday 23:59:59; both dates are then equal and one
  // long date is shown instead of a range.
  const QDate last = LocalDate(result.to - 1);
  const QLocale locale;
  range_->setText(first == last ? locale.toString(first, QLocale::LongFormat)
                                : tr("%1 to %2").arg(locale.toString(first, QLocale::ShortFormat),
                                                     locale.toString(last, QLocale::ShortFormat)));
  tracked_->setText(tr("Tracked: %1").arg(HoursMinutes(result.tracked)));
  // Stays empty when there are rows to show, which hides the label below.
  QString message;
  switch (result.status) {
    case Summary::Result::Status::NoLog: message = tr("Nothing is logged yet."); break;
    case Summary::Result::Status::CannotRead:
      message = tr("The log cannot be read: %1").arg(QFile::decodeName(scheduler_.Log().Path()));
      break;
    case Summary::Result::Status::Ok:
      if (result.rows.empty()) message = tr("Nothing is logged for this time yet.");
      break;
  }
  message_->setText(message);
  message_->setVisible(!message.isEmpty());
  const int count = rows_->topLevelItemCount();
  // Keeps the old position, clamped to the new list: row 4 of a list that now has 3 rows becomes
  // row 2, and no earlier selection becomes row 0. An empty list selects nothing.
  if (count > 0) rows_->setCurrentItem(rows_->topLevelItem(current < 0 ? 0 : qMin(current, count - 1)));
}

// Looks beside the running program first, then in a sibling tools folder, and takes the first
// executable file. An empty result is what OnOpenReport reports as not installed.
QString SummaryWindow::FindReportProgram() {
  const QString here = QCoreApplication::applicationDirPath();
  for (const QString& path : {here + QStringLiteral("/vek-report"),
                              here + QStringLiteral("/../tools/vek-report")}) {
    const QFileInfo program(path);
    if (program.isFile() && program.isExecutable()) return program.absoluteFilePath();
  }
  return QString();
}

// One fixed name for each span, so a new report takes the place of the last one and pages do not
// pile up.
QString SummaryWindow::PagePath(const QString& folder, Summary::Span span) {
  return folder + (span == Summary::Span::ThisWeek ? QStringLiteral("/vek-this-week.html")
                                                   : QStringLiteral("/vek-today.html"));
}

// The new state is not needed: Refresh reads the span from the buttons. A problem shown for the
// earlier span is cleared first.
void SummaryWindow::OnSpanToggled(bool) {
  reportMessage_->hide();
  Refresh();
}

// Checks what the report needs, then starts vek-report and returns at once, so the window stays
// usable. Each failed check shows its reason and leaves report_ null, so the button can be tried
// again.
void SummaryWindow::OnOpenReport() {
  // One page at a time; the button keeps the focus meanwhile.
  if (report_ != nullptr) return;
  reportMessage_->hide();
  if (reportProgram_.isEmpty()) {
    ShowProblem(tr("The report needs vek-report, which is not installed beside vek (in %1).")
                    .arg(QCoreApplication::applicationDirPath()));
    return;
  }
  if (scheduler_.Log().Path()[0] == '\0') {
    ShowProblem(tr("VEK has no log to report on."));
    return;
  }
  // The user's own folder, never a name others could make first in /tmp.
  FilePlaces::InstancePlace place;
  QString problem;
  if (!XdgFiles::ChoosePrivateFolder(XdgFiles::Environment(), &place, &problem)) {
    ShowProblem(tr("There is no private folder for the report's page: %1").arg(problem));
    return;
  }
  // Kept in a member because the user may switch the span while the process runs; OnReportFinished
  // must open the page that was asked for, not the one now selected.
  page_ = PagePath(QFile::decodeName(place.folder), CurrentSpan());
  // Only the page of this run is opened.
  QFile::remove(page_);
  const std::vector<std::string> command =
      Summary::ReportCommand(QFile::encodeName(reportProgram_).constData(), scheduler_.Log().Path(),
                             scheduler_.Settings().Path(), CurrentSpan(), QFile::encodeName(page_).constData());
  QStringList arguments;
  // Element 0 is the program itself, set separately below; the arguments start at 1.
  for (size_t i = 1; i < command.size(); ++i) arguments.append(QFile::decodeName(command[i].c_str()));
  report_ = new QProcess(this);
  report_->setProgram(QFile::decodeName(command[0].c_str()));
  report_->setArguments(arguments);
  // With input and output on the null device, only standard error is left to read, which
  // OnReportFinished quotes.
  report_->setStandardInputFile(QProcess::nullDevice());
  report_->setStandardOutputFile(QProcess::nullDevice());
  // Both connections precede start(), so that no outcome can be missed.
  connect(report_, &QProcess::finished, this, &SummaryWindow::OnReportFinished);
  connect(report_, &QProcess::errorOccurred, this, &SummaryWindow::OnReportError);
  report_->start();
}

void SummaryWindow::OnReportFinished(int exitCode, QProcess::ExitStatus status) {
  // Read before ReportDone, which sets report_ to null.
  QStringList said = QString::fromUtf8(report_->readAllStandardError()).trimmed().split('\n');
  said = said.mid(0, kErrorLines);
  ReportDone();
  if (status != QProcess::NormalExit) {
    ShowProblem(tr("vek-report stopped before the report was made."));
  } else if (exitCode != 0 || !QFileInfo(page_).isFile()) {
    // Also reached with exit status 0 when there is no page. The old file was removed before the
    // start, so one left from an earlier run does not pass for success.
    ShowProblem(tr("vek-report could not make the report (exit status %1):").arg(exitCode) + '\n' +
                said.join('\n'));
  } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page_))) {
    // The page exists here, so its path is given for the user to open by hand.
    ShowProblem(tr("No web browser could be opened. The report is here:") + '\n' + page_);
  }
}

void SummaryWindow::OnReportError(QProcess::ProcessError error) {
  // A program that ran is told of in OnReportFinished.
  if (error != QProcess::FailedToStart) return;
  // The error text belongs to the process, so it is fetched before ReportDone lets go of it.
  ShowProblem(tr("vek-report could not be started: %1").arg(report_->errorString()));
  ReportDone();
}

void SummaryWindow::ReportDone() {
  // Called from slots of the process's own signals, so deleting it at once would destroy the
  // sender while it is still emitting.
  report_->deleteLater();
  // Lets OnOpenReport start the next report.
  report_ = nullptr;
}

// The text stays until the span changes, ShowSpan runs or another report is started.
void SummaryWindow::ShowProblem(const QString& text) {
  reportMessage_->setText(text);
  reportMessage_->show();
}
