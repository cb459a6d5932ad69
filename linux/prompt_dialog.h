// PromptDialog: the question "What are you doing now?" with the recent
// answers, shown modally on top of other windows. It only asks: what the
// user chose goes back to the scheduler, which writes and remembers it.
//
// An automatic prompt keeps its answer field and buttons disabled for the
// first 1.5 s (the guard), so keystrokes meant for another window do not
// land in it, and sets no focus; then it tells the scheduler it has come
// alive (which may beep). A prompt on request is live at once, focus in
// the answer field. Enter and Esc act as "Log this" and "Don't log this",
// and only once the buttons are live; the window has no close button, and
// closing it through the window manager counts as Esc.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "front_end.h"
#include "prompt_scheduler.h"
#include "recent_answers.h"

class PromptDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kGuardMs = 1500;

  explicit PromptDialog(PromptScheduler& scheduler);
  // Shows the prompt until a button closes it; the user's decision.
  PromptDecision Run();

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void OnGuardEnded();
  void OnLogThis();
  void OnDontLog();
  void OnStop();
  void OnAnswerEdited();
  void OnHomePage();

 private:
  void SetLive(bool live);
  void Close(PromptDecision::Action action);

  PromptScheduler& scheduler_;
  RecentAnswers::List shown_;  // the entries as listed, for the completion
  PromptDecision decision_;
  QLabel question_;
  QComboBox answer_;
  QPushButton logThis_;
  QPushButton dontLog_;
  QPushButton stop_;
  QToolButton logo_;
  QLabel link_;
  QTimer guard_;
};
