/*
 * Shows the scheduler's settings and the autostart entry in a dialog and takes them over on OK.
 * The constructor fills the fields; OnOk gathers them into an Options::Values, has Options::Check
 * judge it, changes the autostart entry and then calls Options::Apply. A refused value or a failed
 * autostart change puts a message under its field and leaves the dialog open. RunOptions makes a
 * new dialog for each showing, so the fields start from the values then in force.
 */
#include "options_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "autostart.h"
#include "settings_file.h"
#include "text.h"

namespace {

// The folder test handed to Options::Check; a path that names a plain file counts as no folder.
bool FolderExists(const char* folder) { return QFileInfo(QFile::decodeName(folder)).isDir(); }

const Options::Folders kFolders = {"/", FolderExists};

// A message under its field, shown only when there is something to say.
QLabel* MessageLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #b00000"));
  // A widget hidden explicitly stays hidden when its dialog is shown, so an unused message takes
  // no room.
  label->hide();
  return label;
}

// An empty text hides the label, so the message for Refusal::None clears an earlier refusal.
void Show(QLabel* label, const QString& text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

}  // namespace

OptionsDialog::OptionsDialog(PromptScheduler& scheduler, const QByteArray& defaultLogPath,
                             QWidget* parent)
    : QDialog(parent),
      scheduler_(scheduler),
      defaultLogPath_(defaultLogPath),
      minutes_(new QLineEdit),
      minutesMessage_(MessageLabel("minutesMessage")),
      beeps_(new QCheckBox(tr("&Beep when asking"))),
      logFile_(new QLineEdit),
      browse_(new QPushButton(tr("B&rowse…"))),
      logFileMessage_(MessageLabel("logFileMessage")),
      autostart_(new QCheckBox(tr("&Start at log-in"))),
      autostartMessage_(MessageLabel("autostartMessage")) {
  setWindowTitle(tr("VEK options"));
  minutes_->setObjectName(QStringLiteral("minutes"));
  beeps_->setObjectName(QStringLiteral("beeps"));
  logFile_->setObjectName(QStringLiteral("logFile"));
  browse_->setObjectName(QStringLiteral("browse"));
  autostart_->setObjectName(QStringLiteral("autostart"));
  minutes_->setMaxLength(Options::kMinutesSize - 1);
  // An empty field stands for the default log, so the placeholder shows where that is.
  logFile_->setPlaceholderText(QFile::decodeName(defaultLogPath));

  Options::Values values = Options::Read(scheduler_);
  minutes_->setText(QString::fromUtf8(values.minutes));
  // The setting says silent and the box says beep, so the value is turned round here and back
  // again in OnOk.
  beeps_->setChecked(!values.silent);
  logFile_->setText(QString::fromUtf8(values.logFile));
  autostart_->setChecked(Autostart::IsOn());

  auto* form = new QFormLayout;
  form->addRow(tr("&Minutes between questions:"), minutes_);
  // The empty label keeps the message in the field column, right under its field.
  form->addRow(QString(), minutesMessage_);
  form->addRow(QString(), beeps_);
  auto* logRow = new QHBoxLayout;
  logRow->addWidget(logFile_, 1);
  logRow->addWidget(browse_);
  form->addRow(tr("&Log file:"), logRow);
  form->addRow(QString(), logFileMessage_);
  form->addRow(QString(), autostart_);
  form->addRow(QString(), autostartMessage_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // The widgets above were made without a parent; the dialog's layout makes them its children, and
  // they are deleted with it.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(browse_, &QPushButton::clicked, this, &OptionsDialog::OnBrowse);
  // Goes to OnOk and not straight to accept, so that a refusal can keep the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::OnOk);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString OptionsDialog::Message(Options::Refusal refusal) {
  switch (refusal) {
    case Options::Refusal::None: return QString();
    case Options::Refusal::NotWholeNumber: return tr("Type a whole number of minutes.");
    case Options::Refusal::OutOfRange:
      return tr("Type a number from 1 to %1.").arg(Options::kLongestMinutes);
    case Options::Refusal::TooLong:
      return tr("This path is too long: at most %1 bytes.").arg(SettingsFile::kLongestValue);
    case Options::Refusal::NoFileName: return tr("This names a folder: add a file name.");
    case Options::Refusal::FolderMissing: return tr("This folder does not exist.");
  }
  // Reached only by a value outside the cases above. With no default there, a compiler can warn
  // when a new refusal has no message.
  return QString();
}

// An existing log is the usual choice, so no question about replacing it:
// records are appended.
void OptionsDialog::OnBrowse() {
  QString start = logFile_->text().isEmpty() ? QFile::decodeName(defaultLogPath_) : logFile_->text();
  QString chosen = QFileDialog::getSaveFileName(this, tr("Log file"), start, QString(), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
  // Cancelling gives an empty string and the field keeps its text. A chosen path is only put into
  // the field; it takes effect with OK.
  if (!chosen.isEmpty()) logFile_->setText(chosen);
}

void OptionsDialog::OnOk() {
  Options::Values values{};
  CopyText(values.minutes, sizeof values.minutes, minutes_->text().toUtf8().constData());
  values.silent = !beeps_->isChecked();
  CopyText(values.logFile, sizeof values.logFile, QFile::encodeName(logFile_->text()).constData());
  Options::Verdict verdict = Options::Check(values, kFolders);
  // Both messages are set on every OK, so one refused value does not hide the other, and a
  // corrected field loses its old message.
  Show(minutesMessage_, Message(verdict.minutes));
  Show(logFileMessage_, Message(verdict.logFile));
  Show(autostartMessage_, QString());
  if (!verdict.Accepted()) return;
  // The entry first: if it cannot change, nothing has been written yet.
  if (autostart_->isChecked() != Autostart::IsOn() &&
      !Autostart::SetOn(autostart_->isChecked(), QCoreApplication::applicationFilePath())) {
    Show(autostartMessage_, tr("The start at log-in could not be changed."));
    return;
  }
  // A settings file that takes no write is absorbed as everywhere: the
  // values are in use until the program ends.
  Options::Apply(values, scheduler_, defaultLogPath_.constData());
  // Closes the dialog with the result that makes RunOptions return true, after the values have
  // been applied.
  accept();
}

bool RunOptions(PromptScheduler& scheduler, const QByteArray& defaultLogPath) {
  OptionsDialog dialog(scheduler, defaultLogPath);
  // Blocks until the dialog closes, while its own event loop keeps timers and the tray running.
  // Cancel, Escape and closing the window all give false.
  return dialog.exec() == QDialog::Accepted;
}
