#include "file_places.h"

#include <cstring>

#include "text.h"

namespace FilePlaces {
namespace {

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// base + tail into `result`, or empty when it would not fit.
void Join(const char* base, const char* tail, char (&result)[kPathSize]) {
  result[0] = '\0';
  if (Length(base) + Length(tail) > kPathSize - 1) return;
  CopyText(result, kPathSize, base);
  CopyText(result + Length(base), kPathSize - Length(base), tail);
}

// The XDG base folder `value` names, else `homeDefault` under HOME; then
// `tail`. Empty when neither is usable.
void XdgPath(const XdgEnvironment& environment, const char* value, const char* homeDefault,
             const char* tail, char (&result)[kPathSize]) {
  char base[kPathSize] = "";
  if (IsAbsolute(value)) {
    Join(value, "", base);
  } else if (IsAbsolute(environment.home)) {
    Join(environment.home, homeDefault, base);
  }
  result[0] = '\0';
  if (base[0] != '\0') Join(base, tail, result);
}

}  // namespace

void DerivePath(const char* path, const char* extension, const char* fallbackName,
                char (&result)[kPathSize]) {
  int n = Length(path);
  int dot = n - 1;
  while (dot >= 1 && path[dot] != '.') --dot;
  // A '.' at index 0 alone (or none) leaves no usable place for the
  // extension; a result that would not fit is never cut short, since a cut
  // path names some other file.
  if (dot < 1 || dot + 1 + Length(extension) > kPathSize - 1) {
    CopyText(result, kPathSize, fallbackName);
    return;
  }
  for (int i = 0; i <= dot; ++i) result[i] = path[i];
  CopyText(result + dot + 1, kPathSize - dot - 1, extension);
}

Places Beside(const char* executablePath) {
  Places places;
  DerivePath(executablePath, "INI", "VEK.INI", places.settingsPath);
  DerivePath(executablePath, "LOG", "VEK.LOG", places.defaultLogPath);
  return places;
}

Places Xdg(const XdgEnvironment& environment) {
  Places places;
  XdgPath(environment, environment.configHome, "/.config", "/vek/vek.ini", places.settingsPath);
  XdgPath(environment, environment.dataHome, "/.local/share", "/vek/vek.log",
          places.defaultLogPath);
  return places;
}

InstancePlace SingleInstanceFolder(const XdgEnvironment& environment) {
  InstancePlace place;
  place.ownFolder = !IsAbsolute(environment.runtimeDir);
  if (place.ownFolder) {
    XdgPath(environment, environment.cacheHome, "/.cache", "/vek", place.folder);
  } else {
    Join(environment.runtimeDir, "", place.folder);
  }
  return place;
}

}  // namespace FilePlaces
