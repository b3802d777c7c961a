#pragma once
// Inside the command interpreter: one shell's state, the batch files it is
// running, and what the internal commands, the program lookup and the
// environment share.

#include "platform/base/text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace command {

enum class ShellKind { Secondary, Permanent, Interactive };

// A batch file being run: it is read line by line at a byte offset, as DOS
// does, so a batch file may be rewritten while it runs.
//
// Its bytes are kept between lines while the host file stays the same file
// with the same size and times, so an unchanged file is neither opened nor
// searched again for every line (batch_file.cpp).
struct BatchText {
    bool loaded = false;
    std::string host_path;
    std::string bytes;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modified_ns = 0, changed_ns = 0;
    // Read so soon after its last change that a further change could leave
    // the same times behind: read again at the next line.
    bool racy = false;
    // Looked at for the line now running, which is what a GOTO on it sees;
    // a redirection of that line may change the file and clears it.
    bool checked = false;
};
struct BatchFrame {
    std::string path;                    // full DOS path
    std::vector<std::string> parameters; // %0 (the name as typed), %1, ...
    long offset = 0;                     // of the next line
    BatchText text;
};

// The frame's batch file as it is now, or nullptr when it cannot be read.
const std::string* BatchFileBytes(BatchFrame& frame);
// The next line at the frame's offset (without CR LF), the offset moved past
// it; nothing at the file's end or at a Ctrl-Z. `missing` when the file
// cannot be read.
std::optional<std::string> ReadBatchLine(BatchFrame& frame, bool& missing);
// The offset of the line after label `name` (8 characters count, any case),
// or -1.
long FindLabel(BatchFrame& frame, std::string_view name);

// How deep CALL nests batch files; a CALL beyond is refused with a message.
inline constexpr size_t kCallDepth = 256;

struct Shell {
    ShellKind kind = ShellKind::Secondary;
    bool echo = true;
    int errorlevel = 0;
    bool exit_requested = false;
    // The permanent shell at its prompt: EXIT typed there ends the session,
    // while EXIT inside a batch file stays ignored.
    bool reads_keyboard = false;
    std::vector<BatchFrame> batches; // CALL nests them; the last one runs
};

// Runs one command line: redirection, then an internal command, a drive
// change, or a program. A batch file it names is started (pushed for CALL,
// otherwise in place of the running one), not run to its end here.
void RunCommandLine(Shell& shell, std::string_view line);
// Runs the batch files of the shell until none is left or EXIT ends it.
void RunBatches(Shell& shell);
// The line of the batch file that runs next, without moving on to it.
std::optional<std::string> NextBatchLine(const BatchFrame& frame);

// Output of the shell and its commands: to standard output, with CR LF.
void Say(std::string_view line);
void SayRaw(std::string_view bytes);

// ---- Internal commands (builtins.cpp, file_commands.cpp) ----
using CommandHandler = void (*)(Shell& shell, std::string_view arguments);
struct InternalCommand {
    const char* name;
    CommandHandler run;
};
// The command a word names, and where its arguments begin in the word
// ("CD.." is CD with "..", "ECHO." is ECHO with "."), or nullptr.
const InternalCommand* FindInternal(std::string_view word, size_t* name_length);
// True for an existing directory, a drive's root included.
bool IsDirectory(std::string_view path);
void CopyCommand(Shell& shell, std::string_view arguments);
void DelCommand(Shell& shell, std::string_view arguments);
void TypeCommand(Shell& shell, std::string_view arguments);
void DirCommand(Shell& shell, std::string_view arguments);
void RenCommand(Shell& shell, std::string_view arguments);

// ---- Programs (programs.cpp) ----
// Runs the program or batch file `word` names with the rest of the line as
// its arguments; `call` keeps the running batch file to return to.
void RunProgram(Shell& shell, std::string_view word, std::string_view arguments, bool call);

// ---- The launch cycle (launch_cycle.cpp) ----
// Whether the shell runs the desktop's launch file PROGRAM.BAT (or a batch
// file it called).
bool RunsLaunchFile(const Shell& shell);
// In the launch file, waits for a key after "Press any key to return to
// Karvel", so that the message above stays readable before the launch file
// clears the screen; elsewhere, or when a PAUSE comes next, does nothing.
void HoldInLaunchFile(const Shell& shell);
// Says why a program was not started, and holds it in the launch file.
void NotStarted(const Shell& shell, std::string_view message);
// Whether `word`, which names nothing, is the PROGRAM line of the wrapper
// KARVEL.BAT: the desktop ended without a launch file (it could not write
// one, or could not start; what it or the machine said about that is the
// last thing on the screen), so the cycle ends without a message of its own.
bool LaunchFileLeftOut(const Shell& shell, std::string_view word);

// ---- Environment (environment.cpp) ----
// This process's DOS environment. Names are upper case. A child process
// gets a copy through the host environment (see environment.cpp).
std::optional<std::string> GetVariable(std::string_view name);
void SetVariable(std::string_view name, std::string_view value); // empty removes
using Variables = std::vector<std::pair<std::string, std::string>>;
Variables AllVariables();
void ReplaceVariables(const Variables& variables);

// ---- Small text helpers (interpreter.cpp) ----
std::string_view Trim(std::string_view text);
using base::UpperCase;
// Splits at blanks and tabs; with `dos_delimiters` also at , ; = as batch
// parameters are split. Double quotes group words for host programs.
std::vector<std::string> SplitWords(std::string_view text, bool dos_delimiters);

} // namespace command
