#include "xdg_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "text.h"

namespace XdgFiles {
namespace {

bool PathIn(QStandardPaths::StandardLocation location, const char* name,
            char (&path)[kPathSize]) {
  const QString folder = QStandardPaths::writableLocation(location) + QStringLiteral("/vek");
  const QByteArray full = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name));
  if (full.size() >= kPathSize) {
    std::fprintf(stderr, "vek: path too long (at most %d bytes): %s\n", kPathSize - 1,
                 full.constData());
    return false;
  }
  const bool existed = QDir(folder).exists();
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "vek: cannot create the folder %s\n", QFile::encodeName(folder).constData());
    return false;
  }
  // The diary is private: a folder we make is its owner's alone. One the
  // user made is left as they set it.
  if (!existed) {
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
  }
  CopyText(path, kPathSize, full.constData());
  return true;
}

}  // namespace

bool Prepare(SettingsFile::FileLocations& files) {
  return PathIn(QStandardPaths::GenericConfigLocation, "vek.ini", files.settingsPath) &&
         PathIn(QStandardPaths::GenericDataLocation, "vek.log", files.defaultLogPath);
}

}  // namespace XdgFiles
