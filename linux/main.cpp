// vek: the diary's Linux desktop program. One copy per user (a second start
// opens the running copy's prompt), its files in the XDG folders, the tray
// icon, and the Qt event loop until "Stop". No file or folder it cannot
// make ends it: it keeps asking, and tells the user once.
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "build_settings.h"
#include "desktop_front_end.h"
#include "file_places.h"
#include "log_record.h"
#include "settings_file.h"
#include "single_instance.h"
#include "tick_length.h"
#include "xdg_files.h"

namespace {

// German or English from the user's locale: ours under share/vek/translations
// when installed, or beside the program in the build tree; Qt's own for its
// standard buttons.
void LoadTranslations(QApplication& app, QTranslator& ours, QTranslator& qt) {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& folder : {dir + QStringLiteral("/../share/vek/translations"), dir}) {
    if (ours.load(QLocale(), QStringLiteral("vek"), QStringLiteral("_"), folder)) {
      app.installTranslator(&ours);
      break;
    }
  }
  if (qt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&qt);
  }
}

// A minute of the away setting: shorter only in the end-to-end tests' copy
// (VEK_TEST_TICK), where VEK_TEST_MINUTE_MS sets it.
int MinuteMs() {
#ifdef VEK_TEST_TICK
  if (const char* text = std::getenv("VEK_TEST_MINUTE_MS")) {
    long ms = std::strtol(text, nullptr, 10);
    if (ms > 0 && ms < 60000) return static_cast<int>(ms);
  }
#endif
  return 60000;
}

// Whether the X server's idle time is read: in the tests' copy,
// VEK_TEST_NO_XSS=1 leaves it unread, as on a desktop without X11, so the
// desktop's idle monitor is asked instead.
bool X11Idle() {
#ifdef VEK_TEST_TICK
  const char* text = std::getenv("VEK_TEST_NO_XSS");
  if (text != nullptr && std::strcmp(text, "1") == 0) return false;
#endif
  return true;
}

// Whether the hotkey is grabbed on X11: in the tests' copy,
// VEK_TEST_NO_X11_GRAB=1 leaves it to the desktop portal, as off X11.
bool X11Grab() {
#ifdef VEK_TEST_TICK
  const char* text = std::getenv("VEK_TEST_NO_X11_GRAB");
  if (text != nullptr && std::strcmp(text, "1") == 0) return false;
#endif
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vek"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VEK_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("vek"));
  // The prompt is the only window; closing it must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QTranslator ours;
  QTranslator qt;
  LoadTranslations(app, ours, qt);

  const FilePlaces::XdgEnvironment environment = XdgFiles::Environment();
  // Only another running copy ends this start; without a safe folder for
  // the lock the program runs on, and says so once.
  FilePlaces::InstancePlace instancePlace;
  QString unreachable;
  const bool instanceFolder =
      XdgFiles::ChoosePrivateFolder(environment, &instancePlace, &unreachable);
  SingleInstance instance(instanceFolder ? QFile::decodeName(instancePlace.folder) : QString());
  if (!instance.Claim()) {
    if (instance.HandOver()) return 0;
    std::fprintf(stderr, "vek: another copy runs but does not answer\n");
    return 1;
  }

  LogRecord::InitTimeZone();
  const FilePlaces::Places files = FilePlaces::Xdg(environment);
  // Made now, as the program starts to use them. A log folder that cannot
  // be made is a log that cannot be written: its records wait, and the
  // scheduler tells the user.
  const bool settingsFolder = XdgFiles::MakeFolderFor(files.settingsPath);
  XdgFiles::MakeFolderFor(files.defaultLogPath);

  DesktopFrontEnd frontEnd(instance, SettingsFile(files.settingsPath),
                           DesktopFrontEnd::Pace{TickMs(), MinuteMs(), X11Idle(), X11Grab()});
  const bool continued =
      QCoreApplication::arguments().contains(QLatin1String(DesktopFrontEnd::kContinueOption));
  // Told once a run: a process that carries the run on has told already.
  if (!settingsFolder && !continued) {
    frontEnd.ReportSettingsUnsaved(files.settingsPath[0] != '\0' ? files.settingsPath
                                                                  : "(HOME is not set)");
  }
  if (instanceFolder && !instance.Reachable()) {
    unreachable = QStringLiteral("%1: the lock or the socket cannot be made there")
                      .arg(QFile::decodeName(instancePlace.folder));
  }
  if (!unreachable.isEmpty() && !continued) {
    std::fprintf(stderr, "vek: a second start cannot reach this copy: %s\n",
                 QFile::encodeName(unreachable).constData());
    frontEnd.ReportUnreachable(unreachable);
  }
  frontEnd.Start(files.defaultLogPath, continued);
  return app.exec();
}
