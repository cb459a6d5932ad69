// XdgFiles: where a Linux user looks for VEK's files. Settings in
// $XDG_CONFIG_HOME/vek/vek.ini (default ~/.config), the log by default in
// $XDG_DATA_HOME/vek/vek.log (default ~/.local/share); both folders are
// created when missing. The "LogFile" setting still overrides the log's
// place, in the core, as on Windows.
#pragma once
#include "settings_file.h"

namespace XdgFiles {

// The two paths, folders made. False, with a message on standard error,
// when a path does not fit kPathSize or a folder cannot be made.
bool Prepare(SettingsFile::FileLocations& files);

}  // namespace XdgFiles
