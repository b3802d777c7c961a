#pragma once
// Temporary files that an interrupted atomic write left behind.

#include <string>

namespace host {

// Removes the temporary files of replacing writes (".karvel-" and six
// characters, regular files, at least a minute old so that a write of another
// session in progress keeps its own) below a drive's directory, without
// following links. Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const std::string& drive_root);

// Removes what a DOSBox run leaves in the data folder when the session is
// killed during it: the screen keeper's folder ("dosbox-PID"), and the
// settings files ("dosbox-PID.conf") that earlier versions wrote; those of a
// process that still runs are kept. Returns how many were removed.
int RemoveLeftoverDosBoxSettings(const std::string& data_folder);

} // namespace host
