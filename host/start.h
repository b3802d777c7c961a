#pragma once
// Setting up a machine session for the host: the drive table with its
// defaults, the printer spool, the start command and the shell that runs it.

#include "host/options.h"

#include <string>
#include <vector>

namespace host {

// Where the host keeps its own files: $XDG_DATA_HOME/karvel, or
// ~/.local/share/karvel when the variable is unset.
std::string DataDirectory();
// The configuration's data folder when it names one, else DataDirectory().
std::string DataDirectory(const HostOptions& options);

// Starts the machine session for the options and maps the drives: C: to
// DataDirectory()/drive_c (created) and A: to the distribution disk beside
// the host unless --drive says otherwise; C: is current. The printer spool is
// DataDirectory()/printer.txt. False with a message when a drive's directory
// does not exist.
bool SetUpSession(const HostOptions& options, std::string* error);

// The command the permanent shell runs: COMMAND, else C:\AUTOEXEC.BAT when it
// exists, else the installer on A:.
std::string StartCommand(const HostOptions& options);

// The words after the shell program: the start command, then --first-run when
// it is a new machine's installer (no COMMAND, no C:\AUTOEXEC.BAT), and
// --prompt when the shell's prompt follows the start command.
std::vector<std::string> ShellArguments(const HostOptions& options, bool prompt);

// The program that runs the start command in a child process of its own, so
// that a crash cannot take the host down: karvel-shell beside the host, or
// in ../lib/karvel where an installation puts it.
std::string ShellProgram();

} // namespace host
