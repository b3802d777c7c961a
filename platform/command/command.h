#pragma once
// The command interpreter: batch files and the internal commands the system
// and its samples use, redirection, batch chaining, program lookup and
// ERRORLEVEL. Nothing typed or read from a file ever reaches a host shell; only
// the program a line names is run, with its arguments as words.

#include <string_view>

namespace command {

// A secondary shell running one command line, as `system` does: returns the
// line's status (the last ERRORLEVEL). EXIT ends it.
int RunLine(std::string_view line);

// The machine's permanent shell: runs the start command and returns its status
// when it has ended; EXIT is ignored, as on DOS.
int RunPermanentShell(std::string_view start_command);

// The permanent shell's prompt after the start command has ended, reading
// lines from the keyboard until EXIT is typed there; EXIT in a batch file
// run from it is ignored. Returns the last status.
int RunPermanentPrompt();

// An interactive prompt reading lines from the keyboard until EXIT.
int RunInteractive();

} // namespace command
