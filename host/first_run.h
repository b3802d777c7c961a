#pragma once
// The first run of a new machine, inside the permanent shell's process: the
// installer from the distribution disk, then the offer to add the two lines
// that start the system to C:\AUTOEXEC.BAT.

#include <optional>
#include <string>

namespace host {

// Runs A:\INSTALL.EXE with A:\ current. When it has left a KARVEL.BAT in the
// current directory of a hard drive, shows the two lines the installation
// needs and asks whether to add them to C:\AUTOEXEC.BAT; yes writes them,
// keeping the lines already there, and runs the file. Returns the status of
// what ran last.
int FirstRun();

// The permanent shell of a session, from its words
//   SHELL COMMAND [--first-run] [--prompt]
// the start command, or with --first-run the first run above; with --prompt
// the shell's prompt follows until EXIT is typed there. The last status.
int RunShellSession(int argc, char** argv);

// The directory ("C:\\KARVEL") whose KARVEL.BAT the installer just wrote:
// the current directory of the first hard drive that holds one, or nothing.
std::optional<std::string> InstalledDirectory();

// The two lines AUTOEXEC.BAT needs for an installation in `directory`.
std::string StartLines(const std::string& directory);

// C:\AUTOEXEC.BAT with the lines added after those already there, written
// beside it and renamed over it. False when it could not be written (an
// older file is then left whole).
bool AddToAutoexec(const std::string& lines);

} // namespace host
