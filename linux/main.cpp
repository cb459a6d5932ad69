// vek: the diary's Linux desktop program. One copy per user (a second start
// opens the running copy's prompt), its files in the XDG folders, the tray
// icon, and the Qt event loop until "Stop".
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include "build_settings.h"
#include "desktop_front_end.h"
#include "log_record.h"
#include "settings_file.h"
#include "single_instance.h"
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

  SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
  if (!instance.Claim()) return instance.HandOver() ? 0 : 1;

  LogRecord::InitTimeZone();
  SettingsFile::FileLocations files;
  if (!XdgFiles::Prepare(files)) return 1;
  SettingsFile::UsePath(files.settingsPath);

  DesktopFrontEnd frontEnd(instance);
  frontEnd.Start(files.defaultLogPath,
                 QCoreApplication::arguments().contains(
                     QLatin1String(DesktopFrontEnd::kContinueOption)));
  return app.exec();
}
