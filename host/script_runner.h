#pragma once
// Runs a host script against the machine session, as its observer: input
// lines are queued at the script's time, the other lines look at the machine
// when every program waits, so that the same script sees the same machine.

#include "platform/machine/script.h"

#include <string>
#include <vector>

namespace host {

// Exit statuses of a script run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kExpectationFailed = 1; // the script went on to its end
inline constexpr int kScriptError = 2;       // a bad line, a time limit; the script stopped

// Runs the lines; reports each failure on stderr ("script line N: ...").
// `shot_dir` is where shot writes its pictures. The calling thread becomes
// the session's observer.
int RunScript(const std::vector<machine::ScriptLine>& lines, const std::string& shot_dir);

// The text screen as UTF-8 lines without trailing blanks.
std::vector<std::string> TextScreenLines();

} // namespace host
