#pragma once
// The host's configuration file, $XDG_CONFIG_HOME/karvel/karvel.conf: what a
// user sets once, as `key = value` lines. It is read before the command line,
// which wins over it.

#include "host/options.h"

#include <string>
#include <vector>

namespace host {

// $XDG_CONFIG_HOME/karvel/karvel.conf, or ~/.config/karvel/karvel.conf when
// the variable is unset.
std::string ConfigFilePath();

// Applies the lines of `text` to `options`. `file_name` only names the file in
// the message. False, with "FILE line N: what is wrong", at the first bad line;
// `options` is then not to be used (the host does not start on half a file).
bool ApplyConfigText(const std::string& text, const std::string& file_name, HostOptions* options,
                     std::string* error);

// Reads the file at `path` and applies it. A missing file is no error: the
// defaults hold. A file that exists but cannot be read is.
bool ApplyConfigFile(const std::string& path, HostOptions* options, std::string* error);

// The host's options: the command line `args`, over the configuration file at
// `config_path`. --help and --version need no readable file. False with a
// message (for the command line, or naming the file's line).
bool ReadHostOptions(const std::vector<std::string>& args, const std::string& config_path,
                     HostOptions* options, std::string* error);

} // namespace host
