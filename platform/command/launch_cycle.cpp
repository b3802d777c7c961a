// The desktop's launch cycle as the interpreter sees it: the wrapper
// KARVEL.BAT runs the desktop and then PROGRAM, the launch file the desktop
// wrote, whose last lines clear the screen and start the wrapper again. A
// program that cannot be started would have its message wiped by those lines
// at once, so inside the launch file the message is held until a key.

#include "platform/command/shell.h"
#include "platform/machine/machine.h"

#include <algorithm>

namespace command {
namespace {

// The upper-case file name of a batch file's full DOS path.
std::string FileName(const BatchFrame& frame) {
    return UpperCase(frame.path.substr(frame.path.find_last_of("\\:") + 1));
}

bool IsPause(std::string_view line) {
    line.remove_prefix(std::min(line.find_first_not_of(" \t@"), line.size()));
    return UpperCase(Trim(line)) == "PAUSE";
}

} // namespace

bool RunsLaunchFile(const Shell& shell) {
    // Any level counts: a batch file the launch file CALLs is part of the
    // launch, and its last lines clear the screen just the same.
    for (const BatchFrame& frame : shell.batches)
        if (FileName(frame) == "PROGRAM.BAT")
            return true;
    return false;
}

bool LaunchFileLeftOut(const Shell& shell, std::string_view word) {
    return !shell.batches.empty() && FileName(shell.batches.back()) == "KARVEL.BAT" &&
           UpperCase(word) == "PROGRAM";
}

void HoldInLaunchFile(const Shell& shell) {
    if (!RunsLaunchFile(shell))
        return;
    // Run Program's pause after the program holds the screen by itself.
    if (std::optional<std::string> next = NextBatchLine(shell.batches.back());
        next && IsPause(*next))
        return;
    // On the console itself: the line's output may have gone to a file.
    machine::ConsoleWrite("Press any key to return to Karvel . . . ");
    // A closed window has nobody left to press the key.
    while (!machine::kbhit())
        if (machine::CloseRequested())
            break;
    if (machine::kbhit())
        if (int c = machine::getch(); c == 0 || c == 0xE0)
            machine::getch();
    machine::ConsoleWrite("\r\n");
}

void NotStarted(const Shell& shell, std::string_view message) {
    Say(message);
    HoldInLaunchFile(shell);
}

} // namespace command
