// The Linux program's windows and helpers on the offscreen platform: the
// prompt dialog driven through the real scheduler (so every check sees what
// the core wrote), the UTF-8 cut of the answer, the single-instance hand-over
// and its stale lock, the folders of the files and of the single instance,
// the autostart entry, and the summary window with its report.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "activity_log.h"
#include "answer_text.h"
#include "autostart.h"
#include "desktop_front_end.h"
#include "file_places.h"
#include "hotkey.h"
#include "portal_shortcut.h"
#include "log_record.h"
#include "options_dialog.h"
#include "prompt_dialog.h"
#include "prompt_scheduler.h"
#include "settings_file.h"
#include "single_instance.h"
#include "status_line.h"
#include "summary.h"
#include "summary_window.h"
#include "test_support.h"
#include "text.h"
#include "xdg_files.h"

namespace {

const QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther | QFileDevice::ExeOther;

using Script = std::function<void(PromptDialog&)>;

struct FixedClock : Clock {
  Timestamp now = 1797933000;  // Tue Dec 22 2026, 09:30 in Berlin
  Timestamp Now() override { return now; }
};

// The scheduler's other half: the prompt is the real dialog, and `script`
// plays the user inside its modal loop. A script that leaves the dialog
// open (a failed check) has it closed, so no test hangs.
struct DialogFrontEnd : FrontEnd {
  void RetryTrayAdd() override {}
  void ShowBusyIcon() override {}
  void ShowNormalIcon() override {}
  void Beep() override { ++beeps; }
  void StopTick() override {}
  void StartTick() override {}
  PromptDecision RunPrompt(const PromptRequest& request) override {
    PromptDialog dialog(request, [this] { scheduler->PromptCameAlive(); });
    QTimer::singleShot(0, &dialog, [&] {
      if (script) script(dialog);
      if (dialog.isVisible()) {
        QFAIL("the script left the prompt open");
      }
    });
    QTimer::singleShot(5000, &dialog, [&] {
      if (dialog.isVisible()) dialog.done(0);
    });
    return dialog.Run();
  }
  void RequestStop() override { ++stops; }
  void ReportLogProblem(const char*, ActivityLog::Problem) override {}
  void ShowWaitingRecords(int) override {}
  void ShowStatus(const StatusLine&) override {}

  PromptScheduler* scheduler = nullptr;
  Script script;
  int beeps = 0;
  int stops = 0;
};

QLineEdit* Field(PromptDialog& d) { return d.findChild<QComboBox*>("answer")->lineEdit(); }
QComboBox* Combo(PromptDialog& d) { return d.findChild<QComboBox*>("answer"); }
QPushButton* Button(PromptDialog& d, const char* name) { return d.findChild<QPushButton*>(name); }
QTimer* Guard(PromptDialog& d) { return d.findChild<QTimer*>("guard"); }

bool Live(PromptDialog& d) {
  return Combo(d)->isEnabled() && Button(d, "logThis")->isEnabled() &&
         Button(d, "dontLog")->isEnabled() && Button(d, "stop")->isEnabled();
}

// Ends the guard now instead of waiting 1.5 s for it.
void EndGuard(PromptDialog& d) {
  Guard(d)->start(0);
  QTRY_VERIFY(Live(d));
}

// What the window hands to the desktop to open, instead of a browser.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.append(url); }
};

// A stand-in for vek-report: `body` runs with the arguments it was given.
QString FakeReport(const QString& folder, const QByteArray& body) {
  const QString path = folder + "/vek-report";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write("#!/bin/sh\n" + body);
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

// The window's rows, one "answer|time|share" each.
QStringList Rows(SummaryWindow& w) {
  QStringList rows;
  auto* tree = w.findChild<QTreeWidget*>("rows");
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree->topLevelItem(i);
    rows << item->text(0) + '|' + item->text(1) + '|' + item->text(2);
  }
  return rows;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QByteArray ini_;
  QByteArray log_;
  FixedClock clock_;
  DialogFrontEnd frontEnd_;
  PromptScheduler* scheduler_ = nullptr;

  void WriteIni(const QByteArray& text) {
    test_support::WriteBytes(ini_.toStdString(), text.toStdString());
  }
  std::string Log() { return test_support::ReadBytes(log_.toStdString()); }
  std::string Ini() { return test_support::ReadBytes(ini_.toStdString()); }
  std::string Stamp() {
    char stamp[ActivityLog::kStampLength + 1];
    ActivityLog::FormatTimeStamp(clock_.now, stamp);
    return stamp;
  }
  // Starts a run whose first tick asks nothing, then opens a prompt.
  void Ask(PromptOrigin origin, const Script& script) {
    frontEnd_.script = script;
    scheduler_->Ask(origin);
  }

 private slots:
  // The portal takes XDG shortcut names: modifiers in capitals, the key
  // as its X key symbol's name.
  void portalTriggerNamesTheKey_data() {
    QTest::addColumn<QString>("hotkey");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("letter") << "Ctrl+Alt+J" << "CTRL+ALT+j";
    QTest::newRow("all modifiers") << "win+shift+alt+ctrl+space" << "CTRL+ALT+SHIFT+LOGO+space";
    QTest::newRow("digit") << "Alt+7" << "ALT+7";
    QTest::newRow("function key") << "Shift+F12" << "SHIFT+F12";
    QTest::newRow("two words") << "Ctrl+PageDown" << "CTRL+Page_Down";
    QTest::newRow("backspace") << "Ctrl+Backspace" << "CTRL+BackSpace";
    QTest::newRow("print") << "Win+Print" << "LOGO+Print";
    QTest::newRow("none") << "" << "";
  }
  void portalTriggerNamesTheKey() {
    QFETCH(QString, hotkey);
    QFETCH(QString, trigger);
    const Hotkey::Parsed parsed = Hotkey::Parse(hotkey.toStdString());
    QCOMPARE(int(parsed.refusal), int(Hotkey::Refusal::None));
    QCOMPARE(PortalShortcut::Trigger(parsed.combination), trigger);
  }
  void initTestCase() {
    test_support::SetTimeZone(test_support::kBerlin);
    LogRecord::InitTimeZone();
  }

  void init() {
    QVERIFY(dir_.isValid());
    ini_ = QFile::encodeName(dir_.filePath("vek.ini"));
    log_ = QFile::encodeName(dir_.filePath("vek.log"));
    QFile::remove(ini_);
    QFile::remove(log_);
    frontEnd_ = DialogFrontEnd();
    scheduler_ = new PromptScheduler(frontEnd_, clock_, SettingsFile(ini_.constData()), DesktopFrontEnd::kCompare,
                                     DesktopFrontEnd::kTextEncoding);
    frontEnd_.scheduler = scheduler_;
    WriteIni("[VEK]\r\nLastCheck=" + QByteArray::number(clock_.now) + "\r\n[Latest]\r\n"
             "Job0=Programming\r\nJob1=Reading\r\nJob2=proof reading\r\nJob3=Über den Wolken\r\n");
    scheduler_->Start(log_.constData());
  }

  void cleanup() {
    delete scheduler_;
    scheduler_ = nullptr;
  }

  // A prompt on request: live at once, focus in the field, which holds the
  // most recent answer; the list shows all of them in order; Enter logs.
  void onRequestIsLiveWithTheRecentAnswers() {
    Ask(PromptOrigin::OnRequest, [](PromptDialog& d) {
      QVERIFY(Live(d));
      QVERIFY(!Guard(d)->isActive());
      QCOMPARE(d.focusWidget(), Combo(d));
      QCOMPARE(Field(d)->text(), QString("Programming"));
      QStringList items;
      for (int i = 0; i < Combo(d)->count(); ++i) items << Combo(d)->itemText(i);
      QCOMPARE(items, QStringList({"Programming", "Reading", "proof reading", "Über den Wolken"}));
      QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
      QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
      QCOMPARE(d.windowTitle(), QString("Vek"));
      QTest::keyClick(Field(d), Qt::Key_Return);
    });
    QCOMPARE(Log(), Stamp() + "\tProgramming\r\n");
    QCOMPARE(frontEnd_.beeps, 0);
  }

  // An automatic prompt: nothing takes keys for 1.5 s (Enter, Esc and the
  // window's close do nothing), then it comes alive, which beeps unless
  // "Silent"; the focus is left alone.
  void automaticHasItsGuard_data() {
    QTest::addColumn<QByteArray>("silent");
    QTest::addColumn<int>("beeps");
    QTest::newRow("beeps") << QByteArray("0") << 2;
    QTest::newRow("silent") << QByteArray("1") << 0;
  }
  void automaticHasItsGuard() {
    QFETCH(QByteArray, silent);
    QFETCH(int, beeps);
    scheduler_->Settings().WriteText("VEK", "Silent", silent.constData());
    Ask(PromptOrigin::Automatic, [](PromptDialog& d) {
      QVERIFY(Guard(d)->isActive());
      QCOMPARE(Guard(d)->interval(), 1500);
      QVERIFY(Guard(d)->isSingleShot());
      QVERIFY(!Combo(d)->isEnabled());
      QVERIFY(!Button(d, "logThis")->isEnabled());
      QVERIFY(!Button(d, "dontLog")->isEnabled());
      QVERIFY(!Button(d, "stop")->isEnabled());
      QVERIFY(d.findChild<QToolButton*>("logo")->isEnabled());
      QTest::keyClick(&d, Qt::Key_Return);
      QTest::keyClick(&d, Qt::Key_Escape);
      QVERIFY(!d.close());
      QVERIFY(d.isVisible());
      QVERIFY(QTest::qWaitForWindowActive(&d));
      QWidget* before = d.focusWidget();
      EndGuard(d);
      QCOMPARE(d.focusWidget(), before);
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    QCOMPARE(frontEnd_.beeps, beeps);
    QCOMPARE(Log(), std::string());  // Esc: "Don't log this"
  }

  // The buttons: what the core then did.
  void buttonsDecide_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<int>("stops");
    QTest::newRow("Log this") << QByteArray("logThis") << true << 0;
    QTest::newRow("Don't log this") << QByteArray("dontLog") << false << 0;
    QTest::newRow("Stop") << QByteArray("stop") << false << 1;
  }
  void buttonsDecide() {
    QFETCH(QByteArray, button);
    QFETCH(bool, logged);
    QFETCH(int, stops);
    Ask(PromptOrigin::OnRequest, [&](PromptDialog& d) {
      Field(d)->setText("Mail");
      QTest::mouseClick(Button(d, button), Qt::LeftButton);
    });
    QCOMPARE(Log(), logged ? Stamp() + "\tMail\r\n" : std::string());
    QCOMPARE(frontEnd_.stops, stops);
    QVERIFY(Ini().find("LastCheck=" + std::to_string(clock_.now)) != std::string::npos);
  }

  // The core's completion on real keystrokes: positions go over as UTF-8
  // byte offsets and come back as the field's positions, also after a
  // character of two bytes.
  void completionFollowsTheCoreRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::newRow("one letter") << "r" << "reading" << 1 << 7;
    QTest::newRow("keeps the typed case") << "PR" << "PRogramming" << 2 << 11;
    QTest::newRow("later entry") << "proo" << "proof reading" << 4 << 13;
    QTest::newRow("no entry") << "x" << "x" << 1 << 1;
    QTest::newRow("after a two-byte letter") << "Üb" << "Über den Wolken" << 2 << 15;
  }
  void completionFollowsTheCoreRule() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    Ask(PromptOrigin::OnRequest, [&](PromptDialog& d) {
      QLineEdit* field = Field(d);
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Backspace);
      QTest::keyClicks(field, typed);
      QCOMPARE(field->text(), text);
      int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
      int end = field->hasSelectedText() ? field->selectionEnd() : field->cursorPosition();
      QCOMPARE(start, selectionStart);
      QCOMPARE(end, selectionEnd);
      QTest::keyClick(&d, Qt::Key_Escape);
    });
  }

  // A pick from the list is no edit: it never completes, and what is typed
  // next is judged against the text before it.
  void pickFromTheListDoesNotComplete() {
    Ask(PromptOrigin::OnRequest, [](PromptDialog& d) {
      Combo(d)->setCurrentIndex(1);
      QCOMPARE(Field(d)->text(), QString("Reading"));
      Field(d)->end(false);
      QTest::keyClicks(Field(d), "s");
      QCOMPARE(Field(d)->text(), QString("Readings"));
      QVERIFY(!Field(d)->hasSelectedText());
      QTest::keyClick(Button(d, "logThis"), Qt::Key_Space);
    });
    QCOMPARE(Log(), Stamp() + "\tReadings\r\n");
  }

  // The 79-byte limit of an answer cuts before a character that would not
  // fit whole, in the log and in the recent answers.
  void answerIsCutBetweenCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("logged");
    const QString a78(78, 'a');
    QTest::newRow("ASCII at the limit") << QString(79, 'a') << QByteArray(79, 'a');
    QTest::newRow("ASCII over it") << QString(85, 'a') << QByteArray(79, 'a');
    QTest::newRow("two bytes at 79 and 80") << a78 + "ä" << QByteArray(78, 'a');
    QTest::newRow("two bytes ending at 79") << QString(77, 'a') + "ä" << QByteArray(77, 'a') + "ä";
    QTest::newRow("three bytes") << a78 + "€" << QByteArray(78, 'a');
    QTest::newRow("four bytes (a pair in UTF-16)")
        << QString(75, 'a') + QString::fromUtf8("😀") + "b"
        << QByteArray(75, 'a') + "😀";
  }
  void answerIsCutBetweenCharacters() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, logged);
    QCOMPARE(AnswerText::ToAnswerBytes(typed), logged);
    Ask(PromptOrigin::OnRequest, [&](PromptDialog& d) {
      Field(d)->setText(typed);
      Button(d, "logThis")->click();
    });
    QCOMPARE(Log(), Stamp() + "\t" + logged.toStdString() + "\r\n");
    QVERIFY(Ini().find("Job0=" + logged.toStdString() + "\r\n") != std::string::npos);
  }

  // A paste of a whole document: the field takes 1,024 characters at most,
  // as on Windows, and the answer keeps 79 bytes.
  void pasteOfADocumentIsBounded() {
    Ask(PromptOrigin::OnRequest, [](PromptDialog& d) {
      QLineEdit* field = Field(d);
      field->selectAll();
      field->insert(QString(100000, 'x'));
      QCOMPARE(field->text().size(), 1024);
      Button(d, "logThis")->click();
    });
    QCOMPARE(Log(), Stamp() + "\t" + std::string(79, 'x') + "\r\n");
  }

  // A settings file from Windows: its answers in Windows-1252 are listed as
  // their characters, the one logged goes to the log and to Job0 as UTF-8
  // and stands in the list once; the slots it passes keep their bytes, and
  // so does a LogFile path that is no UTF-8 (a valid Linux file name).
  void windowsAnswersReadAsWindows1252_data() {
    QTest::addColumn<QString>("typed");  // empty: the field as it opens
    QTest::addColumn<QByteArray>("logged");
    QTest::addColumn<QByteArray>("jobs");
    QTest::newRow("the first, as it opens")
        << QString() << QByteArray("K\xC3\xA4se kaufen")
        << QByteArray("Job0=K\xC3\xA4se kaufen\r\nJob1=Mail\r\nJob2=Stra\xDF" "e \x80 5\r\n");
    QTest::newRow("a later one, typed")
        << QString::fromUtf8("Straße € 5") << QByteArray("Stra\xC3\x9F" "e \xE2\x82\xAC 5")
        << QByteArray("Job0=Stra\xC3\x9F" "e \xE2\x82\xAC 5\r\nJob1=K\xE4se kaufen\r\nJob2=Mail\r\n");
  }
  void windowsAnswersReadAsWindows1252() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, logged);
    QFETCH(QByteArray, jobs);
    const QByteArray log = QFile::encodeName(dir_.path()) + "/Tageb\xFC" "cher.log";
    std::remove(log.constData());
    WriteIni("[VEK]\r\nLastCheck=" + QByteArray::number(clock_.now) + "\r\nLogFile=" + log +
             "\r\n[Latest]\r\nJob0=K\xE4se kaufen\r\nJob1=Mail\r\nJob2=Stra\xDF" "e \x80 5\r\n");
    PromptScheduler scheduler(frontEnd_, clock_, SettingsFile(ini_.constData()), DesktopFrontEnd::kCompare,
                              DesktopFrontEnd::kTextEncoding);
    frontEnd_.scheduler = &scheduler;
    scheduler.Start(log_.constData());
    frontEnd_.script = [&](PromptDialog& d) {
      QCOMPARE(Field(d)->text(), QString::fromUtf8("Käse kaufen"));
      QStringList items;
      for (int i = 0; i < Combo(d)->count(); ++i) items << Combo(d)->itemText(i);
      QCOMPARE(items, QStringList({QString::fromUtf8("Käse kaufen"), "Mail",
                                   QString::fromUtf8("Straße € 5")}));
      if (!typed.isEmpty()) Field(d)->setText(typed);
      Button(d, "logThis")->click();
    };
    scheduler.Ask(PromptOrigin::OnRequest);
    QCOMPARE(test_support::ReadBytes(log.toStdString()),
             Stamp() + "\t" + logged.toStdString() + "\r\n");
    const std::string ini = Ini();
    QVERIFY(ini.find("LogFile=" + log.toStdString() + "\r\n") != std::string::npos);
    QCOMPARE(ini.substr(ini.find("Job0=")), jobs.toStdString());
    QVERIFY(ini.find("\xEF\xBF\xBD") == std::string::npos);  // no U+FFFD anywhere
  }

  // "Büro" and "BÜRO" are one answer in the list, as in VEK.EXE's and in the
  // report's groups: logging one drops the other's older slot.
  void recentAnswersFoldCaseBeyondAscii() {
    const QByteArray log = QFile::encodeName(dir_.path()) + "/fold.log";
    std::remove(log.constData());
    WriteIni("[VEK]\r\nLastCheck=" + QByteArray::number(clock_.now) + "\r\nLogFile=" + log +
             "\r\n[Latest]\r\nJob0=Mail\r\nJob1=B\xC3\x9CRO\r\nJob2=Caf\xC3\xA9\r\n");
    PromptScheduler scheduler(frontEnd_, clock_, SettingsFile(ini_.constData()), DesktopFrontEnd::kCompare,
                              DesktopFrontEnd::kTextEncoding);
    frontEnd_.scheduler = &scheduler;
    scheduler.Start(log_.constData());
    frontEnd_.script = [&](PromptDialog& d) {
      Field(d)->setText(QString::fromUtf8("Büro"));
      Button(d, "logThis")->click();
    };
    scheduler.Ask(PromptOrigin::OnRequest);
    const std::string ini = Ini();
    QCOMPARE(ini.substr(ini.find("Job0=")),
             std::string("Job0=B\xC3\xBCro\r\nJob1=Mail\r\nJob2=Caf\xC3\xA9\r\n"));
  }

  void positionsBetweenUtf16AndUtf8_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("utf16");
    QTest::addColumn<int>("bytes");
    QTest::newRow("ASCII") << "abc" << 2 << 2;
    QTest::newRow("after ü") << "üb" << 1 << 2;
    QTest::newRow("after €") << "x€y" << 2 << 4;
    QTest::newRow("after a pair") << QString::fromUtf8("😀!") << 2 << 4;
    QTest::newRow("end") << "äö" << 2 << 4;
  }
  void positionsBetweenUtf16AndUtf8() {
    QFETCH(QString, text);
    QFETCH(int, utf16);
    QFETCH(int, bytes);
    QCOMPARE(AnswerText::ByteOffset(text, utf16), bytes);
    QCOMPARE(AnswerText::Utf16Position(text.toUtf8(), bytes), utf16);
  }

  // Screen readers (AT-SPI) read the dialog through these: the question
  // labels the field, and every control has a name.
  void everyControlHasAName() {
    Ask(PromptOrigin::OnRequest, [](PromptDialog& d) {
      auto* question = d.findChild<QLabel*>("question");
      QVERIFY(question);
      QCOMPARE(question->buddy(), Combo(d));
      QCOMPARE(Combo(d)->accessibleName(), QString("What are you doing now?"));
      QCOMPARE(d.findChild<QToolButton*>("logo")->accessibleName(), QString("Home page"));
      QVERIFY(!d.findChild<QLabel*>("link")->accessibleName().isEmpty());
      QCOMPARE(Button(d, "logThis")->text(), QString("&Log this"));
      QCOMPARE(Button(d, "dontLog")->text(), QString("&Don't log this"));
      QCOMPARE(Button(d, "stop")->text(), QString("&Stop"));
      QVERIFY(Button(d, "logThis")->isDefault());
      QTest::keyClick(&d, Qt::Key_Escape);
    });
  }

  // The German texts, from the .qm file the build made.
  void germanTexts() {
    QTranslator german;
    QVERIFY(german.load(QLocale(QLocale::German, QLocale::Germany), "vek", "_", VEK_QM_DIR));
    QCoreApplication::installTranslator(&german);
    Ask(PromptOrigin::OnRequest, [](PromptDialog& d) {
      QCOMPARE(d.findChild<QLabel*>("question")->text(),
               QString("&Was machen Sie gerade?"));
      QCOMPARE(Button(d, "logThis")->text(), QString("&Speichern"));
      QCOMPARE(Button(d, "dontLog")->text(), QString("&Ignorieren"));
      QCOMPARE(Button(d, "stop")->text(), QString("&Beenden"));
      QTest::keyClick(&d, Qt::Key_Return);
    });
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(Log(), Stamp() + "\tProgramming\r\n");
  }

  // The prompt on the user's return: since when and how long they were
  // away, "I was not away" (only live once the guard is over); its answer
  // goes in after the away marker, or alone when they say they were there.
  void returningPrompt_data() {
    QTest::addColumn<bool>("notAway");
    QTest::addColumn<bool>("german");
    QTest::newRow("away") << false << false;
    QTest::newRow("not away") << true << false;
    QTest::newRow("German") << false << true;
  }
  void returningPrompt() {
    QFETCH(bool, notAway);
    QFETCH(bool, german);
    QTranslator translator;
    if (german) {
      QVERIFY(translator.load(QLocale(QLocale::German, QLocale::Germany), "vek", "_", VEK_QM_DIR));
      QCoreApplication::installTranslator(&translator);
    }
    const Timestamp lastSeen = clock_.now + 33 * 60;
    const QString since = QDateTime::fromSecsSinceEpoch(lastSeen).toString("HH:mm");
    clock_.now = lastSeen + 10 * 60;  // seen away after ten minutes without input
    scheduler_->OnAway(lastSeen, PromptScheduler::AwayCause::NoInput);
    clock_.now = lastSeen + 67 * 60;  // the interval ran out
    char awayStamp[ActivityLog::kStampLength + 1];
    ActivityLog::FormatTimeStamp(lastSeen, awayStamp);
    bool shown = false;
    frontEnd_.script = [&](PromptDialog& d) {
      auto* away = d.findChild<QLabel*>("away");
      auto* box = d.findChild<QCheckBox*>("notAway");
      QVERIFY(away && box);
      QVERIFY(away->isVisible() && box->isVisible());
      QCOMPARE(away->text(), (german ? QString("Abwesend seit %1 (1:07)")
                                     : QString("Away since %1 (1:07)")).arg(since));
      QCOMPARE(box->text(), german ? QString("Ich war &nicht weg") : QString("I was &not away"));
      QVERIFY(!box->isChecked());
      QVERIFY(!box->isEnabled());  // guarded, like the field
      EndGuard(d);
      QVERIFY(box->isEnabled());
      QVERIFY(QTest::qWaitForWindowActive(&d));
      if (notAway) QTest::keyClick(d.windowHandle(), Qt::Key_N, Qt::AltModifier);
      QTRY_COMPARE(box->isChecked(), notAway);  // a button's letter clicks it a moment later
      shown = true;
      QTest::keyClick(&d, Qt::Key_Return);
    };
    scheduler_->OnReturn();
    if (german) QCoreApplication::removeTranslator(&translator);
    QVERIFY(shown);
    const std::string answer = Stamp() + "\tProgramming\r\n";
    QCOMPARE(Log(), notAway ? answer : std::string(awayStamp) + "\t-away-\r\n\r\n" + answer);
  }

  // A prompt that is no return shows neither, and its decision says nothing
  // of being away.
  void notReturningPromptHidesAway() {
    Ask(PromptOrigin::OnRequest, [](PromptDialog& d) {
      QVERIFY(d.findChild<QLabel*>("away")->isHidden());
      QVERIFY(d.findChild<QCheckBox*>("notAway")->isHidden());
      QVERIFY(!d.findChild<QCheckBox*>("notAway")->isChecked());
      QTest::keyClick(&d, Qt::Key_Return);
    });
    QCOMPARE(Log(), Stamp() + "\tProgramming\r\n");
  }

  // A pause in the tooltip, between the answer and the waiting records;
  // the settings' problems in both languages.
  void pauseAndSettingTexts() {
    StatusLine paused;
    CopyText(paused.pausedUntil, sizeof paused.pausedUntil, "14:30");
    QCOMPARE(DesktopFrontEnd::TipText(paused, 0), QString("VEK: paused until 14:30"));
    paused.known = true;
    CopyText(paused.answer, sizeof paused.answer, "Mail");
    CopyText(paused.since, sizeof paused.since, "14:00");
    CopyText(paused.today, sizeof paused.today, "0:01");
    QCOMPARE(DesktopFrontEnd::TipText(paused, 2),
             QString("Mail since 14:00, today 0:01\nVEK: paused until 14:30\n"
                     "VEK: 2 entries wait for the log"));
    using P = FrontEnd::SettingProblem;
    QCOMPARE(DesktopFrontEnd::SettingProblemTitle(P::HotkeyTaken), QString("VEK cannot use its hotkey"));
    QCOMPARE(DesktopFrontEnd::SettingProblemText(P::HotkeyTaken, "Ctrl+Alt+Space"),
             QString("Another program holds Ctrl+Alt+Space. VEK runs on without a hotkey; choose "
                     "another combination in the settings (Hotkey=)."));
    QTranslator german;
    QVERIFY(german.load(QLocale(QLocale::German, QLocale::Germany), "vek", "_", VEK_QM_DIR));
    QCoreApplication::installTranslator(&german);
    QCOMPARE(DesktopFrontEnd::TipText(paused, 0),
             QString("Mail seit 14:00, heute 0:01\nVEK: Pause bis 14:30"));
    for (P problem : {P::WorkDays, P::WorkHours, P::Hotkey, P::HotkeyTaken}) {
      const QString text = DesktopFrontEnd::SettingProblemText(problem, "x");
      QVERIFY2(text.contains("VEK") && !text.contains("VEK runs") && !text.contains("asks"),
               qPrintable(text));
    }
    QCOMPARE(DesktopFrontEnd::SettingProblemTitle(P::WorkDays),
             QString("VEK kann eine Einstellung nicht nutzen"));
    QCoreApplication::removeTranslator(&german);
  }

  // A second start reaches the first; a lock whose owner is gone and a
  // socket file left behind are taken over.
  void secondStartHandsOver() {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    QVERIFY(first.Claim());
    SingleInstance second(runtime.path());
    QVERIFY(!second.Claim());
    QSignalSpy asked(&first, &SingleInstance::PromptRequested);
    QVERIFY(second.HandOver());
    QVERIFY(asked.wait(2000));
  }

  void staleLockIsRecovered() {
    QTemporaryDir runtime;
    // A pid above the kernel's limit names no process.
    test_support::WriteBytes(QFile::encodeName(runtime.filePath("vek.lock")).toStdString(),
                             "4194399\nvek\n" + QSysInfo::machineHostName().toStdString() + "\n");
    test_support::WriteBytes(QFile::encodeName(runtime.filePath("vek.socket")).toStdString(), "");
    SingleInstance instance(runtime.path());
    QVERIFY(instance.Claim());
    QSignalSpy asked(&instance, &SingleInstance::PromptRequested);
    SingleInstance second(runtime.path());
    QVERIFY(second.HandOver());
    QVERIFY(asked.wait(2000));
  }

  // The folders are made as the files are used: parents as usual, the
  // program's own folder for its owner alone; one that cannot be made (here
  // under a file, which stops root as well) is reported, never fatal.
  void foldersMadeForTheFiles() {
    QTemporaryDir home;
    const QString ini = home.path() + "/.config/vek/vek.ini";
    QVERIFY(XdgFiles::MakeFolderFor(QFile::encodeName(ini).constData()));
    QVERIFY(QFileInfo(home.path() + "/.config/vek").isDir());
    QCOMPARE(QFileInfo(home.path() + "/.config/vek").permissions() & kOthers,
             QFileDevice::Permissions());
    QVERIFY(XdgFiles::MakeFolderFor(QFile::encodeName(ini).constData()));  // already there

    // One the user made is left as they set it.
    QVERIFY(QDir().mkpath(home.path() + "/mine/vek"));
    QFile::setPermissions(home.path() + "/mine/vek", QFileDevice::Permissions(0x7755));
    QVERIFY(XdgFiles::MakeFolderFor(QFile::encodeName(home.path() + "/mine/vek/vek.log").constData()));
    QVERIFY(QFileInfo(home.path() + "/mine/vek").permissions() & QFileDevice::ReadOther);

    test_support::WriteBytes(QFile::encodeName(home.filePath("file")).toStdString(), "");
    QVERIFY(!XdgFiles::MakeFolderFor(QFile::encodeName(home.path() + "/file/vek/vek.log").constData()));
    QVERIFY(!XdgFiles::MakeFolderFor(""));  // a place not known
  }

  // The single-instance folder: VEK's own is made for its user alone; a
  // link, a file, or a folder of someone else is refused, whoever made it
  // first.
  void instanceFolderIsCheckedBeforeUse() {
    QTemporaryDir home;
    QString problem;
    const QByteArray own = QFile::encodeName(home.path() + "/.cache/vek");
    FilePlaces::InstancePlace place{};
    CopyText(place.folder, kPathSize, own.constData());
    place.ownFolder = true;
    QVERIFY(XdgFiles::PrepareInstanceFolder(place, &problem));
    QCOMPARE(QFileInfo(home.path() + "/.cache/vek").permissions() & kOthers,
             QFileDevice::Permissions());
    // Opened to others since: closed again before use.
    QFile::setPermissions(home.path() + "/.cache/vek", QFileDevice::Permissions(0x7777));
    QVERIFY(XdgFiles::PrepareInstanceFolder(place, &problem));
    QCOMPARE(QFileInfo(home.path() + "/.cache/vek").permissions() & kOthers,
             QFileDevice::Permissions());

    QVERIFY(QDir().mkpath(home.path() + "/elsewhere"));
    QVERIFY(QFile::link(home.path() + "/elsewhere", home.path() + "/link"));
    test_support::WriteBytes(QFile::encodeName(home.filePath("file")).toStdString(), "");
    for (const char* name : {"/link", "/file", "/file/vek"}) {
      CopyText(place.folder, kPathSize, QFile::encodeName(home.path() + name).constData());
      problem.clear();
      QVERIFY2(!XdgFiles::PrepareInstanceFolder(place, &problem), name);
      QVERIFY(!problem.isEmpty());
    }
    if (geteuid() == 0) {
      // What another user made first; only root can make one for a test.
      QVERIFY(QDir().mkpath(home.path() + "/theirs"));
      QCOMPARE(chown(QFile::encodeName(home.path() + "/theirs").constData(), test_support::kNobody,
                     test_support::kNobody), 0);
      CopyText(place.folder, kPathSize, QFile::encodeName(home.path() + "/theirs").constData());
      QVERIFY(!XdgFiles::PrepareInstanceFolder(place, &problem));
      QVERIFY2(problem.contains("another user"), qPrintable(problem));
      place.ownFolder = false;  // nor as $XDG_RUNTIME_DIR
      QVERIFY(!XdgFiles::PrepareInstanceFolder(place, &problem));
    }
    place.ownFolder = false;
    CopyText(place.folder, kPathSize, QFile::encodeName(home.path()).constData());
    QVERIFY(XdgFiles::PrepareInstanceFolder(place, &problem));
    place.folder[0] = '\0';
    QVERIFY(!XdgFiles::PrepareInstanceFolder(place, &problem));
  }

  // Without a folder, or where the lock cannot be made, the program runs
  // on, unreachable; only a lock another copy holds ends a start.
  void noChannelIsNoReasonToEnd() {
    QTemporaryDir runtime;
    test_support::WriteBytes(QFile::encodeName(runtime.filePath("file")).toStdString(), "");
    SingleInstance underAFile(runtime.filePath("file"));
    QVERIFY(underAFile.Claim());
    QVERIFY(!underAFile.Reachable());
    SingleInstance none{QString()};
    QVERIFY(none.Claim());
    QVERIFY(!none.Reachable());

    SingleInstance first(runtime.path());
    QVERIFY(first.Claim());
    QVERIFY(first.Reachable());
    SingleInstance second(runtime.path());
    QVERIFY(!second.Claim());
  }

  // The options dialog: what the core refuses shows beside its field, the
  // dialog stays open and the settings file keeps its bytes.
  void optionsRefuseBesideTheField_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("logFile");  // "@" stands for the scratch folder
    QTest::addColumn<QString>("minutesMessage");
    QTest::addColumn<QString>("logFileMessage");
    QTest::newRow("no number") << "soon" << "@vek.log" << "Type a whole number of minutes." << "";
    QTest::newRow("zero") << "0" << "@vek.log" << "Type a number from 1 to 10080." << "";
    QTest::newRow("folder gone") << "15" << "@gone/vek.log" << ""
                                 << "This folder does not exist.";
    QTest::newRow("a folder") << "15" << "@" << "" << "This names a folder: add a file name.";
    QTest::newRow("both") << "-1" << "@" << "Type a whole number of minutes."
                          << "This names a folder: add a file name.";
  }
  void optionsRefuseBesideTheField() {
    QFETCH(QString, minutes);
    QFETCH(QString, logFile);
    QFETCH(QString, minutesMessage);
    QFETCH(QString, logFileMessage);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const std::string before = Ini();
    OptionsDialog d(*scheduler_, log_);
    d.findChild<QLineEdit*>("minutes")->setText(minutes);
    d.findChild<QLineEdit*>("logFile")->setText(logFile.replace("@", dir_.path() + "/"));
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    auto* minutesLabel = d.findChild<QLabel*>("minutesMessage");
    auto* logFileLabel = d.findChild<QLabel*>("logFileMessage");
    QCOMPARE(minutesLabel->isHidden() ? QString() : minutesLabel->text(), minutesMessage);
    QCOMPARE(logFileLabel->isHidden() ? QString() : logFileLabel->text(), logFileMessage);
    QCOMPARE(Ini(), before);
    QCOMPARE(scheduler_->Log().Path(), log_.constData());
  }

  // The tooltip: "VEK" until an answer, then what VEK knows; the waiting
  // records stay in it; in German too.
  void tooltipText() {
    StatusLine none;
    StatusLine known;
    known.known = true;
    CopyText(known.answer, sizeof known.answer, "Programmieren für Kunden");
    CopyText(known.since, sizeof known.since, "14:02");
    CopyText(known.today, sizeof known.today, "5:12");
    QCOMPARE(DesktopFrontEnd::TipText(none, 0), QString("VEK"));
    QCOMPARE(DesktopFrontEnd::TipText(none, 2), QString("VEK: 2 entries wait for the log"));
    QCOMPARE(DesktopFrontEnd::TipText(known, 0),
             QString("Programmieren für Kunden since 14:02, today 5:12"));
    QCOMPARE(DesktopFrontEnd::TipText(known, 1),
             QString("Programmieren für Kunden since 14:02, today 5:12\n"
                     "VEK: 1 entries wait for the log"));
    QTranslator german;
    QVERIFY(german.load(QLocale(QLocale::German, QLocale::Germany), "vek", "_", VEK_QM_DIR));
    QCoreApplication::installTranslator(&german);
    QCOMPARE(DesktopFrontEnd::TipText(known, 1),
             QString("Programmieren für Kunden seit 14:02, heute 5:12\n"
                     "VEK: 1 Eintrag wartet auf das Protokoll"));
    QCoreApplication::removeTranslator(&german);
  }

  // The options dialog in German, its refusals too.
  void optionsInGerman() {
    QTranslator german;
    QVERIFY(german.load(QLocale(QLocale::German, QLocale::Germany), "vek", "_", VEK_QM_DIR));
    QCoreApplication::installTranslator(&german);
    OptionsDialog d(*scheduler_, log_);
    d.findChild<QLineEdit*>("minutes")->setText("0");
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(d.windowTitle(), QString("VEK-Optionen"));
    QCOMPARE(d.findChild<QCheckBox*>("beeps")->text(), QString("Beim Fragen &piepen"));
    QCOMPARE(d.findChild<QLabel*>("minutesMessage")->text(),
             QString("Geben Sie eine Zahl von 1 bis 10080 ein."));
    QCoreApplication::removeTranslator(&german);
  }

  // Accepted values go into the same keys, the rest of the file as it was,
  // and the next record goes into the new log.
  void optionsWriteTheKeys() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QByteArray other = QFile::encodeName(dir_.filePath("other.log"));
    QByteArray expected = QByteArray::fromStdString(Ini());
    expected.replace("Silent=0\r\n", "Silent=1\r\n");
    expected.replace("Minutes=60\r\n", "Minutes=15\r\n");
    expected.replace("LogFile=" + log_ + "\r\n", "LogFile=" + other + "\r\n");
    OptionsDialog d(*scheduler_, log_);
    QCOMPARE(d.findChild<QLineEdit*>("minutes")->text(), QString("60"));
    QVERIFY(d.findChild<QCheckBox*>("beeps")->isChecked());
    QCOMPARE(d.findChild<QLineEdit*>("logFile")->text(), QFile::decodeName(log_));
    QVERIFY(!d.findChild<QCheckBox*>("autostart")->isChecked());
    d.findChild<QLineEdit*>("minutes")->setText(" 15");
    d.findChild<QCheckBox*>("beeps")->setChecked(false);
    d.findChild<QLineEdit*>("logFile")->setText(QFile::decodeName(other));
    d.findChild<QCheckBox*>("autostart")->setChecked(true);
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(QByteArray::fromStdString(Ini()), expected);
    QVERIFY(Autostart::IsOn());
    QCOMPARE(scheduler_->Log().Path(), other.constData());
  }

  void autostartEntryGoesOnAndOff() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QVERIFY(!Autostart::IsOn());
    QVERIFY(Autostart::SetOn(true, "/opt/my apps/vek"));
    QVERIFY(Autostart::IsOn());
    QFile entry(config.path() + "/autostart/vek.desktop");
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("\nExec=\"/opt/my apps/vek\"\n"));
    QVERIFY(Autostart::SetOn(false, "/opt/my apps/vek"));
    QVERIFY(!Autostart::IsOn());
    QVERIFY(Autostart::SetOn(false, "/opt/my apps/vek"));  // already off
  }

  // ---------------------------------------------------------- summary

  // A day of the log: an answer whose next one came after more than the
  // interval (unanswered time), a quit marker (not running), an answer
  // beyond ASCII, and the last answer, running up to now (09:30).
  void WriteDayLog() {
    std::string log;
    auto record = [&](Timestamp moment, const char* answer) {
      char stamp[ActivityLog::kStampLength + 1];
      ActivityLog::FormatTimeStamp(moment, stamp);
      log += std::string(stamp) + "\t" + answer + "\r\n";
    };
    const Timestamp h = 3600, m = 60;
    record(clock_.now - 4 * h, "Early mail");
    record(clock_.now - 150 * m, "Programming");
    record(clock_.now - 90 * m, "K\xC3\xA4se kaufen");
    record(clock_.now - 60 * m, "-quit-");
    log += "\r\n";
    record(clock_.now - 40 * m, "Programming");
    test_support::WriteBytes(log_.toStdString(), log);
  }

  // The rows the core gives for the scheduler's log and `interval`, as the
  // window should show them.
  QStringList CoreRows(Summary::Span span, Timestamp interval, QString* tracked) {
    std::unique_ptr<TimeZone::Zone> zone = TimeZone::MachineZone();
    const Summary::Request request = {scheduler_->Log().Path(), span, clock_.now, interval, zone.get()};
    const Summary::Result result = Summary::Read(request);
    QStringList rows;
    for (const Summary::Row& row : result.rows) {
      QString name = QString::fromUtf8(row.answer.c_str());
      if (row.kind == Summary::Row::Kind::Unanswered) name = "Unanswered";
      if (row.kind == Summary::Row::Kind::NotRunning) name = "Not running";
      rows << name + '|' + row.time.c_str() + '|' + row.share.c_str();
    }
    char total[kHoursMinutesSize];
    FormatHoursMinutes(result.tracked, total);
    *tracked = QString("Tracked: ") + total;
    return rows;
  }

  // The core's rows as they come, with the scheduler's interval: a shorter
  // interval leaves more of the log's gaps unanswered.
  void summaryShowsTheCoreRows() {
    WriteDayLog();
    SummaryWindow w(*scheduler_, clock_, QString());
    QString tracked;
    for (Summary::Span span : {Summary::Span::Today, Summary::Span::ThisWeek}) {
      w.ShowSpan(span);
      QCOMPARE(w.CurrentSpan(), span);
      const QStringList expected = CoreRows(span, 3600, &tracked);
      QCOMPARE(Rows(w), expected);
      // What the log holds shows: the gap, the quit marker, three answers.
      QCOMPARE(expected.filter(QRegularExpression("^Unanswered\\|")).size(), 1);
      QCOMPARE(expected.filter(QRegularExpression("^Not running\\|")).size(), 1);
      QCOMPARE(expected.size(), 5);
      QCOMPARE(w.findChild<QLabel*>("tracked")->text(), tracked);
    }
    QVERIFY(w.findChild<QRadioButton*>("week")->isChecked());
    scheduler_->UseOptions(15, log_.constData());
    w.ShowSpan(Summary::Span::Today);
    QVERIFY(w.findChild<QRadioButton*>("today")->isChecked());
    QCOMPARE(Rows(w), CoreRows(Summary::Span::Today, 900, &tracked));
    QVERIFY(Rows(w) != CoreRows(Summary::Span::Today, 3600, &tracked));
    QVERIFY(!w.findChild<QLabel*>("message")->isVisible());
  }

  void summaryWithoutALog() {
    SummaryWindow w(*scheduler_, clock_, QString());
    w.ShowSpan(Summary::Span::Today);
    QCOMPARE(w.findChild<QTreeWidget*>("rows")->topLevelItemCount(), 0);
    QVERIFY(w.findChild<QLabel*>("message")->isVisible());
    QCOMPARE(w.findChild<QLabel*>("message")->text(), QString("Nothing is logged yet."));
  }

  // Keyboard alone: the rows have the keyboard, Alt+W and Alt+T switch,
  // Esc closes; the window is the same one when shown again.
  void summaryByKeyboard() {
    WriteDayLog();
    SummaryWindow w(*scheduler_, clock_, QString());
    w.ShowSpan(Summary::Span::Today);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.findChild<QTreeWidget*>("rows"));
    QString tracked;
    // A button's letter clicks it a moment later, as it shows the press.
    QTest::keyClick(w.windowHandle(), Qt::Key_W, Qt::AltModifier);
    QTRY_COMPARE(w.CurrentSpan(), Summary::Span::ThisWeek);
    QCOMPARE(Rows(w), CoreRows(Summary::Span::ThisWeek, 3600, &tracked));
    QTest::keyClick(w.windowHandle(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(w.CurrentSpan(), Summary::Span::Today);
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    w.ShowSpan(Summary::Span::ThisWeek);
    QVERIFY(w.isVisible());
    QCOMPARE(w.CurrentSpan(), Summary::Span::ThisWeek);
  }

  void summaryInGerman() {
    QTranslator german;
    QVERIFY(german.load(QLocale(QLocale::German, QLocale::Germany), "vek", "_", VEK_QM_DIR));
    QCoreApplication::installTranslator(&german);
    WriteDayLog();
    SummaryWindow w(*scheduler_, clock_, QString());
    w.ShowSpan(Summary::Span::Today);
    QCOMPARE(w.windowTitle(), QString("VEK-Übersicht"));
    QCOMPARE(w.findChild<QRadioButton*>("today")->text(), QString("&Heute"));
    QCOMPARE(w.findChild<QRadioButton*>("week")->text(), QString("Diese &Woche"));
    QCOMPARE(w.findChild<QPushButton*>("openReport")->text(), QString("&Bericht öffnen"));
    QCOMPARE(w.findChild<QPushButton*>("close")->text(), QString("&Schließen"));
    QTreeWidgetItem* header = w.findChild<QTreeWidget*>("rows")->headerItem();
    QCOMPARE(header->text(0) + '|' + header->text(1) + '|' + header->text(2),
             QString("Antwort|Zeit|Anteil"));
    const QStringList rows = Rows(w);
    QVERIFY(rows.filter(QRegularExpression("^Unbeantwortet\\|")).size() == 1);
    QVERIFY(rows.filter(QRegularExpression("^VEK lief nicht\\|")).size() == 1);
    QVERIFY(w.findChild<QLabel*>("tracked")->text().startsWith("Erfasst: "));
    QCoreApplication::removeTranslator(&german);
  }

  // "Open report": vek-report gets the core's command as separate
  // arguments (a log path with blanks, quotes and shell syntax stays one,
  // and runs nothing), writes the page into the runtime folder, and the
  // page's file URL goes to the desktop.
  void openReportRunsTheCoreCommand() {
    QTemporaryDir runtime;
    QTemporaryDir bin;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString program = FakeReport(
        bin.path(),
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"" + QFile::encodeName(bin.path()) +
            "/arguments\"\n"
            "for a in \"$@\"; do case $a in /*.html) echo '<html></html>' >\"$a\" ;; esac; done\n");
    const QByteArray log =
        QFile::encodeName(dir_.filePath("it's \"my\" log; $(touch pwned) `touch pwned`.log"));
    scheduler_->UseOptions(60, log.constData());
    UrlRecorder opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    SummaryWindow w(*scheduler_, clock_, program);
    w.ShowSpan(Summary::Span::ThisWeek);
    w.findChild<QPushButton*>("openReport")->click();
    QTRY_COMPARE(opened.urls.size(), 1);
    QDesktopServices::unsetUrlHandler("file");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString page = SummaryWindow::PagePath(runtime.path(), Summary::Span::ThisWeek);
    QVERIFY(page.startsWith(runtime.path() + '/'));
    QCOMPARE(opened.urls.first(), QUrl::fromLocalFile(page));
    const std::vector<std::string> command =
        Summary::ReportCommand(QFile::encodeName(program).constData(), log.constData(),
                               ini_.constData(), Summary::Span::ThisWeek,
                               QFile::encodeName(page).constData());
    std::string expected;
    for (size_t i = 1; i < command.size(); ++i) expected += command[i] + "\n";
    QCOMPARE(test_support::ReadBytes(QFile::encodeName(bin.path() + "/arguments").toStdString()),
             expected);
    QVERIFY(!QFile::exists("pwned") && !QFile::exists(dir_.filePath("pwned")));
    QVERIFY(!w.findChild<QLabel*>("reportMessage")->isVisible());
  }

  // Where vek-report is missing or fails, the window says so and opens
  // nothing.
  void openReportTellsWhatWentWrong_data() {
    QTest::addColumn<QByteArray>("body");  // empty: no vek-report at all
    QTest::addColumn<QString>("message");
    QTest::newRow("not installed") << QByteArray()
                                   << "The report needs vek-report, which is not installed beside vek";
    QTest::newRow("fails") << QByteArray("echo 'vek-report: the log is locked' >&2\nexit 2\n")
                           << "vek-report could not make the report (exit status 2):\n"
                              "vek-report: the log is locked";
    QTest::newRow("writes no page") << QByteArray("exit 0\n")
                                    << "vek-report could not make the report (exit status 0):";
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n")
                             << "vek-report stopped before the report was made.";
    QTest::newRow("cannot start") << QByteArray("#") << "vek-report could not be started: ";
  }
  void openReportTellsWhatWentWrong() {
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QTemporaryDir runtime;
    QTemporaryDir bin;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QString program;
    if (!body.isEmpty()) program = FakeReport(bin.path(), body);
    if (body == "#") QFile(program).setPermissions(QFileDevice::ReadOwner);
    UrlRecorder opened;
    QDesktopServices::setUrlHandler("file", &opened, "Open");
    SummaryWindow w(*scheduler_, clock_, program);
    w.ShowSpan(Summary::Span::Today);
    w.findChild<QPushButton*>("openReport")->click();
    auto* shown = w.findChild<QLabel*>("reportMessage");
    QTRY_VERIFY(shown->isVisible());
    QDesktopServices::unsetUrlHandler("file");
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY2(shown->text().startsWith(message), qPrintable(shown->text()));
    QVERIFY(opened.urls.isEmpty());
  }

  void execQuoting_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "/usr/bin/vek" << "/usr/bin/vek";
    QTest::newRow("blank") << "/a b/vek" << "\"/a b/vek\"";
    QTest::newRow("dollar and quote") << "/a$\"/vek" << "\"/a\\\\$\\\\\"/vek\"";
    QTest::newRow("backslash") << "/a\\b" << "\"/a\\\\\\\\b\"";
    QTest::newRow("percent") << "/100%/vek" << "\"/100%%/vek\"";
  }
  void execQuoting() {
    QFETCH(QString, argument);
    QFETCH(QString, quoted);
    QCOMPARE(Autostart::QuoteForExec(argument), quoted);
  }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
