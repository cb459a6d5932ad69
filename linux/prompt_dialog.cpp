#include "prompt_dialog.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "answer_text.h"
#include "build_settings.h"
#include "text.h"

namespace {

constexpr int kMinimumWidth = 360;

}  // namespace

PromptDialog::PromptDialog(const PromptRequest& request, std::function<void()> cameAlive)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint),
      request_(request),
      cameAlive_(std::move(cameAlive)),
      question_(tr("&What are you doing now?")),
      notAway_(tr("I was &not away")),
      logThis_(tr("&Log this")),
      dontLog_(tr("&Don't log this")),
      stop_(tr("&Stop")),
      guard_(this) {
  setWindowTitle(QStringLiteral("Vek"));
  setObjectName(QStringLiteral("prompt"));
  question_.setObjectName(QStringLiteral("question"));
  away_.setObjectName(QStringLiteral("away"));
  notAway_.setObjectName(QStringLiteral("notAway"));
  if (request_.Returning()) {
    away_.setText(tr("Away since %1 (%2)")
                      .arg(QString::fromLatin1(request_.awaySince),
                           QString::fromLatin1(request_.awayFor)));
  }
  setMinimumWidth(kMinimumWidth);

  answer_.setObjectName(QStringLiteral("answer"));
  answer_.setEditable(true);
  // The core completes, by its own rule; no toolkit completer, no new items.
  answer_.setCompleter(nullptr);
  answer_.setInsertPolicy(QComboBox::NoInsert);
  answer_.setAccessibleName(tr("What are you doing now?"));
  question_.setBuddy(&answer_);
  // Characters, as the Windows field counts them: the paste of a whole
  // document is cut there, and the prompt stays responsive.
  answer_.lineEdit()->setMaxLength(request_.fieldLimit);
  logThis_.setObjectName(QStringLiteral("logThis"));
  dontLog_.setObjectName(QStringLiteral("dontLog"));
  stop_.setObjectName(QStringLiteral("stop"));
  logo_.setObjectName(QStringLiteral("logo"));
  link_.setObjectName(QStringLiteral("link"));
  logThis_.setDefault(true);
  logo_.setIcon(QIcon(QStringLiteral(":/icons/logo_32.png")));
  logo_.setIconSize(QSize(32, 32));
  logo_.setAutoRaise(true);
  logo_.setFocusPolicy(Qt::NoFocus);
  logo_.setCursor(Qt::PointingHandCursor);
  logo_.setAccessibleName(tr("Home page"));
  link_.setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:none\">%2</a>")
                    .arg(QLatin1String(VEK_HOME_PAGE_URL), QLatin1String(VEK_HOME_PAGE_HOST)));
  link_.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  link_.setAccessibleName(QStringLiteral(VEK_HOME_PAGE_HOST));
  guard_.setSingleShot(true);
  guard_.setInterval(request_.guardMs);
  guard_.setObjectName(QStringLiteral("guard"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(&logThis_);
  buttons->addWidget(&dontLog_);
  buttons->addWidget(&stop_);
  auto* home = new QHBoxLayout;
  home->addWidget(&logo_);
  home->addWidget(&link_);
  home->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&away_);
  layout->addWidget(&question_);
  layout->addWidget(&answer_);
  layout->addWidget(&notAway_);
  // Only the prompt on the user's return shows them.
  away_.setVisible(request_.Returning());
  notAway_.setVisible(request_.Returning());
  layout->addLayout(buttons);
  layout->addLayout(home);

  for (int i = 0; i < request_.recent.count; ++i) {
    answer_.addItem(QString::fromUtf8(request_.recent.entries[i]));
  }
  answer_.setEditText(QString::fromUtf8(request_.Initial()));

  connect(&guard_, &QTimer::timeout, this, &PromptDialog::OnGuardEnded);
  connect(&logThis_, &QPushButton::clicked, this, &PromptDialog::OnLogThis);
  connect(&dontLog_, &QPushButton::clicked, this, &PromptDialog::OnDontLog);
  connect(&stop_, &QPushButton::clicked, this, &PromptDialog::OnStop);
  connect(answer_.lineEdit(), &QLineEdit::textEdited, this, &PromptDialog::OnAnswerEdited);
  connect(&link_, &QLabel::linkActivated, this, &PromptDialog::OnHomePage);
  connect(&logo_, &QToolButton::clicked, this, &PromptDialog::OnHomePage);

  if (request_.guarded) {
    SetLive(false);
    guard_.start();
  } else {
    SetLive(true);
    answer_.setFocus();
  }
}

PromptDecision PromptDialog::Run() {
  exec();
  return decision_;
}

void PromptDialog::SetLive(bool live) {
  for (QWidget* control : {static_cast<QWidget*>(&logThis_), static_cast<QWidget*>(&dontLog_),
                           static_cast<QWidget*>(&stop_), static_cast<QWidget*>(&answer_),
                           static_cast<QWidget*>(&notAway_)}) {
    control->setEnabled(live);
  }
}

// On top and given the keyboard: without a window manager nothing else
// would hand it over. An automatic prompt's controls are still disabled.
void PromptDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

// The focus stays where it is, so the keys of someone typing elsewhere do
// not follow into the field.
void PromptDialog::OnGuardEnded() {
  SetLive(true);
  cameAlive_();
}

void PromptDialog::Close(PromptDecision::Action action) {
  decision_.action = action;
  decision_.notAway = request_.Returning() && notAway_.isChecked();
  done(QDialog::Accepted);
}

void PromptDialog::OnLogThis() {
  CopyText(decision_.answer, kAnswerSize,
           AnswerText::ToAnswerBytes(answer_.currentText()).constData());
  Close(PromptDecision::LogThis);
}

void PromptDialog::OnDontLog() { Close(PromptDecision::DontLog); }

void PromptDialog::OnStop() { Close(PromptDecision::Stop); }

// Esc and the window manager's close. (Enter reaches the default button,
// which Qt clicks only while it is enabled, as the rule asks.)
void PromptDialog::reject() {
  PromptDecision::Action action;
  if (ChoiceForKey(PromptKey::Escape, dontLog_.isEnabled(), &action)) Close(action);
}

// Every edit by the user (typing, deleting, pasting; not a pick from the
// list, not our own setText), handed to the core's completion in its terms:
// UTF-8 bytes and byte positions.
void PromptDialog::OnAnswerEdited() {
  QLineEdit* edit = answer_.lineEdit();
  const QString text = edit->text();
  int start = edit->cursorPosition();
  int end = start;
  if (edit->hasSelectedText()) {
    start = edit->selectionStart();
    end = edit->selectionEnd();
  }
  InlineCompletion::Result result;
  if (!completion_.Complete(AnswerText::ByteOffset(text, start),
                            AnswerText::ByteOffset(text, end),
                            static_cast<int>(text.toUtf8().size()),
                            AnswerText::ToAnswerBytes(text).constData(), request_.recent,
                            request_.compare, &result)) {
    return;
  }
  const QByteArray completed(result.newText);
  const int selectionStart = AnswerText::Utf16Position(completed, result.selectionStart);
  const int selectionEnd = AnswerText::Utf16Position(completed, result.selectionEnd);
  edit->setText(QString::fromUtf8(completed));
  edit->setSelection(selectionStart, selectionEnd - selectionStart);
}

void PromptDialog::OnHomePage() {
  // The prompt stays open; a missing browser is not the diary's concern.
  QDesktopServices::openUrl(QUrl(QStringLiteral(VEK_HOME_PAGE_URL)));
}
