// FilePlaces: where the diary's settings file and its default log are, the
// one rule VEK.EXE, vek and vek-report share. Values in, paths out: the
// program passes its own path or its environment's values; nothing here
// reads the process, the environment or the disk, and nothing here makes a
// folder (the program does that when it uses the files, and runs on when it
// cannot).
//
// A path that would not fit kPathSize is never cut (a cut path names some
// other file): it comes out empty, and so does one that cannot be known.
// An empty settings path keeps the settings in memory only; an empty log
// path makes the records wait (ActivityLog).
#pragma once
#include "types.h"

namespace FilePlaces {

struct Places {
  char settingsPath[kPathSize];
  char defaultLogPath[kPathSize];
};

// A program that keeps its files beside itself (VEK.EXE): the executable's
// path with "INI" and "LOG" in place of its extension, so a renamed copy
// keeps its own pair; "VEK.INI" and "VEK.LOG" when the path has no
// extension to replace or the result would not fit.
Places Beside(const char* executablePath);

// Puts `extension` in place of everything after the last '.' of `path`
// (index 0 never counts); `fallbackName` when there is no such '.', or when
// the result would not fit kPathSize.
void DerivePath(const char* path, const char* extension, const char* fallbackName,
                char (&result)[kPathSize]);

// The variables the XDG rules read, as the process has them; nullptr where
// unset.
struct XdgEnvironment {
  const char* home = nullptr;        // HOME
  const char* configHome = nullptr;  // XDG_CONFIG_HOME
  const char* dataHome = nullptr;    // XDG_DATA_HOME
  const char* cacheHome = nullptr;   // XDG_CACHE_HOME
  const char* runtimeDir = nullptr;  // XDG_RUNTIME_DIR
};

// The Linux places: $XDG_CONFIG_HOME/vek/vek.ini and $XDG_DATA_HOME/vek/vek.log.
// An XDG value that is unset, empty or relative is ignored, as the XDG rules
// say, and the default under HOME is used (~/.config, ~/.local/share).
// Without a usable HOME (unset, empty or relative) such a default is not
// known: that path is empty.
Places Xdg(const XdgEnvironment& environment);

// Where the one running copy keeps its lock and socket.
struct InstancePlace {
  char folder[kPathSize];  // empty when none can be known or it does not fit
  // True for VEK's own folder, which the program makes for its user alone
  // and checks before use; false for $XDG_RUNTIME_DIR, the system's.
  bool ownFolder;
};

// $XDG_RUNTIME_DIR when it is an absolute path. Without it, not the shared
// /tmp (where another user may make the name first) but VEK's own folder in
// the cache home, $XDG_CACHE_HOME/vek (default ~/.cache/vek), under the
// user's own home, where nobody else can make it.
InstancePlace SingleInstanceFolder(const XdgEnvironment& environment);

}  // namespace FilePlaces
