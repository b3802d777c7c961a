#pragma once
// Temporary files that an interrupted atomic write left behind.

#include <string>

namespace host {

// Removes the temporary files of replacing writes (".karvel-" and six
// characters, regular files, at least a minute old so that a write of another
// session in progress keeps its own) below a drive's directory, without
// following links. Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const std::string& drive_root);

// Removes the DOSBox settings files ("dosbox-PID.conf") that earlier versions
// wrote into the data folder for a run and left there when the session was
// killed during it; a file whose process still runs is kept. Returns how many
// were removed.
int RemoveLeftoverDosBoxSettings(const std::string& data_folder);

} // namespace host
