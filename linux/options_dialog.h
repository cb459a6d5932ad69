// OptionsDialog: the settings a user would otherwise edit by hand (the
// interval, the beeps, the log file, the start at log-in). OK checks the
// values by the core's rules (options.h) and shows each refusal beside its
// field, writing nothing; accepted values go into the settings file and
// take effect at once. Start at log-in is the desktop's autostart entry.
#pragma once
#include <QByteArray>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "options.h"

class PromptScheduler;

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // `defaultLogPath` is where the log goes when its field is empty.
  OptionsDialog(PromptScheduler& scheduler, const QByteArray& defaultLogPath,
                QWidget* parent = nullptr);

  // The message shown beside a field for a refusal (empty for None).
  static QString Message(Options::Refusal refusal);

 private slots:
  void OnBrowse();
  void OnOk();

 private:
  PromptScheduler& scheduler_;
  QByteArray defaultLogPath_;
  QLineEdit* minutes_;
  QLabel* minutesMessage_;
  QCheckBox* beeps_;
  QLineEdit* logFile_;
  QPushButton* browse_;
  QLabel* logFileMessage_;
  QCheckBox* autostart_;
  QLabel* autostartMessage_;
};

// Runs the dialog; true when the user's values were taken.
bool RunOptions(PromptScheduler& scheduler, const QByteArray& defaultLogPath);
