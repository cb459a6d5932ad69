// XdgFiles: the Linux program's side of FilePlaces: this process's XDG
// values, and the folders made when the files are used. A folder that
// cannot be made never ends the program: the settings are then kept in
// memory, and the log's records wait as for any log that cannot be written,
// the user told once by the tray notice.
#pragma once
#include <QString>

#include "file_places.h"

namespace XdgFiles {

// HOME and the XDG variables as this process has them.
FilePlaces::XdgEnvironment Environment();

// Makes the folder `path` lies in, with its parents; the last one, when
// made here, for its owner alone (the diary is private). False when the
// folder is not there afterwards.
bool MakeFolderFor(const char* path);

// Makes VEK's own single-instance folder (InstancePlace::ownFolder) for its
// user alone, and checks any such folder before the lock and the socket go
// in: a real folder, not a link, owned by this user and, when it is VEK's
// own, open to nobody else. False, with why in `problem`, when it is not
// safe to use.
bool PrepareInstanceFolder(const FilePlaces::InstancePlace& place, QString* problem);

// The folder for this user's own files of a run (the lock, the socket, the
// report's pages): $XDG_RUNTIME_DIR when it is safe to use, else VEK's own
// folder in the cache home. False, with why in `problem`, when neither is.
bool ChoosePrivateFolder(const FilePlaces::XdgEnvironment& environment,
                         FilePlaces::InstancePlace* place, QString* problem);

}  // namespace XdgFiles
