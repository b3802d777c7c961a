#pragma once
// The host's folders that the machine's programs use besides the drives.

#include <string>

namespace command {

// The data folder, as the host chose it (its `data` key, handed on in
// KARVEL_DATA_FOLDER), else $XDG_DATA_HOME/karvel or ~/.local/share/karvel:
// the printer file, the machine clock, DOSBox's messages.
std::string DataFolder();

// Karvel's configuration folder, $XDG_CONFIG_HOME/karvel or
// ~/.config/karvel: the user's own dosbox.conf among it.
std::string ConfigFolder();

} // namespace command
