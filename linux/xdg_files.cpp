#include "xdg_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace XdgFiles {
namespace {

constexpr mode_t kPrivateFolder = 0700;

// Makes `folder` with its parents; the last one for its owner alone.
bool MakeFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return true;
  const QString parent = QFileInfo(folder).path();
  if (parent != folder && !QDir().mkpath(parent)) return false;
  // mkdir with the mode, so the folder is never open to others for a moment.
  return mkdir(QFile::encodeName(folder).constData(), kPrivateFolder) == 0 ||
         QFileInfo(folder).isDir();
}

}  // namespace

FilePlaces::XdgEnvironment Environment() {
  FilePlaces::XdgEnvironment environment;
  environment.home = std::getenv("HOME");
  environment.configHome = std::getenv("XDG_CONFIG_HOME");
  environment.dataHome = std::getenv("XDG_DATA_HOME");
  environment.cacheHome = std::getenv("XDG_CACHE_HOME");
  environment.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  return environment;
}

bool MakeFolderFor(const char* path) {
  if (path[0] == '\0') return false;
  return MakeFolder(QFileInfo(QFile::decodeName(path)).path());
}

bool PrepareInstanceFolder(const FilePlaces::InstancePlace& place, QString* problem) {
  const QString folder = QFile::decodeName(place.folder);
  if (place.folder[0] == '\0') {
    *problem = QStringLiteral("no folder for it is known (HOME is not set)");
    return false;
  }
  if (place.ownFolder && !MakeFolder(folder)) {
    *problem = QStringLiteral("%1 cannot be made").arg(folder);
    return false;
  }
  // lstat: a link is refused, wherever it points.
  struct stat info;
  if (lstat(place.folder, &info) != 0) {
    *problem = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *problem = QStringLiteral("%1 is not a folder").arg(folder);
    return false;
  }
  if (info.st_uid != geteuid()) {
    *problem = QStringLiteral("%1 belongs to another user").arg(folder);
    return false;
  }
  if (place.ownFolder && (info.st_mode & 077) != 0 && chmod(place.folder, kPrivateFolder) != 0) {
    *problem = QStringLiteral("%1 is open to other users").arg(folder);
    return false;
  }
  return true;
}

bool ChoosePrivateFolder(const FilePlaces::XdgEnvironment& environment,
                         FilePlaces::InstancePlace* place, QString* problem) {
  *place = FilePlaces::SingleInstanceFolder(environment);
  if (PrepareInstanceFolder(*place, problem)) return true;
  if (place->ownFolder) return false;
  // A $XDG_RUNTIME_DIR that is not this user's (kept across su): VEK's own
  // folder serves as well.
  FilePlaces::XdgEnvironment withoutRuntime = environment;
  withoutRuntime.runtimeDir = nullptr;
  *place = FilePlaces::SingleInstanceFolder(withoutRuntime);
  return PrepareInstanceFolder(*place, problem);
}

}  // namespace XdgFiles
