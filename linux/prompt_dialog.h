// PromptDialog: the question "What are you doing now?" with the recent
// answers, shown modally on top of other windows. It only asks: what the
// user chose goes back to the scheduler, which writes and remembers it.
//
// It shows what its PromptRequest says: a guarded prompt keeps its answer
// field and buttons disabled for the guard and sets no focus, then calls
// `cameAlive` (the scheduler may beep); one not guarded is live at once,
// focus in the answer field. Enter and Esc follow ChoiceForKey; the window
// has no close button, and closing it through the window manager counts
// as Esc. A prompt on the user's return says since when and how long they
// were away, and offers "I was not away".
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "front_end.h"
#include "inline_completion.h"

class PromptDialog : public QDialog {
  Q_OBJECT

 public:
  PromptDialog(const PromptRequest& request, std::function<void()> cameAlive);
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

  const PromptRequest& request_;
  std::function<void()> cameAlive_;
  PromptDecision decision_;
  InlineCompletion completion_;  // this prompt's, remembering nothing at first
  QLabel away_;
  QLabel question_;
  QComboBox answer_;
  QCheckBox notAway_;
  QPushButton logThis_;
  QPushButton dontLog_;
  QPushButton stop_;
  QToolButton logo_;
  QLabel link_;
  QTimer guard_;
};
