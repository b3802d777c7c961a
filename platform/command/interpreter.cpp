// The command interpreter's spine: the three kinds of shell, batch files read
// line by line, %-expansion, redirection, and the choice between an internal
// command, a drive change and a program. Nothing here hands a line to a host
// shell: a program is run by its path with its arguments as separate words.

#include "platform/command/command.h"
#include "platform/command/shell.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <optional>

namespace command {
namespace {

std::string Prompt() {
    return dos::getcwd() + ">";
}

// %0 to %9, %NAME% and %% in a batch line. A "%" that starts neither is
// dropped, as DOS drops it.
std::string Expand(std::string_view line, const BatchFrame& frame) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out += line[i];
            continue;
        }
        if (i + 1 >= line.size())
            break;
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            size_t n = static_cast<size_t>(next - '0');
            if (n < frame.parameters.size())
                out += frame.parameters[n];
            ++i;
        } else {
            size_t close = line.find('%', i + 1);
            if (close == std::string_view::npos)
                continue;
            out += GetVariable(line.substr(i + 1, close - i - 1)).value_or("");
            i = close;
        }
    }
    return out;
}

void RunBatchLine(Shell& shell, std::string_view raw) {
    std::string line = Expand(raw, shell.batches.back());
    std::string_view text = line;
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t'))
        text.remove_prefix(1);
    if (text.empty() || text[0] == ':')
        return;
    bool quiet = text[0] == '@';
    // With echo on, DOS sets each prompt off from what came before by an
    // empty line.
    if (!quiet && shell.echo)
        Say("\r\n" + Prompt() + std::string(text));
    RunCommandLine(shell, text);
}

struct Redirection {
    std::string target;
    bool append = false;
    bool unsupported = false; // "<" or "|"
};

// Takes "> FILE" and ">> FILE" out of a line (the last one counts).
Redirection TakeRedirection(std::string& line) {
    Redirection r;
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (c == '|' || c == '<') {
            r.unsupported = true;
            return r;
        }
        if (c != '>') {
            ++i;
            continue;
        }
        size_t start = i;
        r.append = i + 1 < line.size() && line[i + 1] == '>';
        i += r.append ? 2 : 1;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t word = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '>' &&
               line[i] != '<' && line[i] != '|')
            ++i;
        r.target = line.substr(word, i - word);
        line.erase(start, i - start);
        i = start;
    }
    return r;
}

bool DriveChange(Shell&, std::string_view word, std::string_view rest) {
    if (word.size() != 2 || word[1] != ':' || !Trim(rest).empty())
        return false;
    char letter = base::UpperChar(word[0]);
    if (letter < 'A' || letter > 'Z')
        return false;
    dos::setdisk(letter - 'A');
    if (dos::getdisk() != letter - 'A')
        Say(std::string("Drive ") + letter + ": does not exist.");
    return true;
}

void Dispatch(Shell& shell, std::string_view line) {
    size_t end = line.find_first_of(" \t/=,;+");
    std::string_view word = line.substr(0, std::min(end, line.size()));
    size_t name_length = 0;
    if (const InternalCommand* internal = FindInternal(word, &name_length)) {
        internal->run(shell, line.substr(name_length));
        return;
    }
    if (DriveChange(shell, word, line.substr(word.size())))
        return;
    RunProgram(shell, word, line.substr(word.size()), false);
}

// Reads a line from the keyboard with echo: Backspace takes back a
// character, Esc the whole line; extended keys are ignored. Nothing when the
// host asks the session to close while it waits (a prompt has nothing to
// keep, so it simply ends).
std::optional<std::string> ReadKeyboardLine() {
    std::string line;
    for (;;) {
        while (!machine::kbhit())
            if (machine::CloseRequested())
                return std::nullopt;
        int c = machine::getch();
        if (c == 0 || c == 0xE0) {
            machine::getch();
        } else if (c == '\r' || c == '\n') {
            machine::ConsoleWrite("\r\n");
            return line;
        } else if (c == '\b') {
            if (!line.empty()) {
                line.pop_back();
                machine::ConsoleWrite("\b \b");
            }
        } else if (c == 27) {
            for (size_t i = 0; i < line.size(); ++i)
                machine::ConsoleWrite("\b \b");
            line.clear();
        } else if (c >= 32 && line.size() < 127) {
            line += static_cast<char>(c);
            machine::ConsoleWrite(std::string(1, static_cast<char>(c)));
        }
    }
}

int RunShellLine(ShellKind kind, std::string_view line) {
    Shell shell;
    shell.kind = kind;
    RunCommandLine(shell, line);
    RunBatches(shell);
    return shell.errorlevel;
}

} // namespace

std::string_view Trim(std::string_view text) {
    // Plain loops: find_first_not_of with a set looks each character up in
    // the set, and every batch line is trimmed several times.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitWords(std::string_view text, bool dos_delimiters) {
    std::vector<std::string> words;
    std::string_view delimiters = dos_delimiters ? " \t,;=" : " \t";
    size_t i = 0;
    while (i < text.size()) {
        if (delimiters.find(text[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        std::string word;
        bool quoted = false;
        for (; i < text.size() && (quoted || delimiters.find(text[i]) == std::string_view::npos);
             ++i) {
            if (text[i] == '"' && !dos_delimiters)
                quoted = !quoted;
            else
                word += text[i];
        }
        words.push_back(std::move(word));
    }
    return words;
}

void Say(std::string_view line) {
    dos::StandardOutputWrite(std::string(line) + "\r\n");
}

void SayRaw(std::string_view bytes) {
    dos::StandardOutputWrite(bytes);
}

void RunCommandLine(Shell& shell, std::string_view raw) {
    // Trailing blanks stay: ECHO prints them, as DOS does.
    std::string line(raw.substr(std::min(raw.find_first_not_of(" \t@"), raw.size())));
    if (line.empty() || line[0] == ':')
        return;
    // REM takes its line as it stands, redirection signs included.
    if (size_t length = 0; FindInternal(line.substr(0, line.find_first_of(" \t")), &length) &&
                           UpperCase(line.substr(0, length)) == "REM")
        return;
    Redirection redirection = TakeRedirection(line);
    if (redirection.unsupported) {
        Say("Pipes (|) and input redirection (<) are not supported here.");
        return;
    }
    int token = 0;
    if (!redirection.target.empty()) {
        for (BatchFrame& frame : shell.batches)
            frame.text.checked = false; // the target may be a running batch file
        token = dos::RedirectStandardOutput(redirection.target, redirection.append);
        if (token < 0) {
            Say("Cannot write to " + redirection.target + ".");
            return;
        }
    }
    Dispatch(shell,
             std::string_view(line).substr(std::min(line.find_first_not_of(" \t"), line.size())));
    if (token > 0)
        dos::RestoreStandardOutput(token);
}

void RunBatches(Shell& shell) {
    if (shell.batches.empty())
        return;
    while (!shell.batches.empty() && !shell.exit_requested) {
        bool missing = false;
        std::optional<std::string> line = ReadBatchLine(shell.batches.back(), missing);
        if (!line) {
            if (missing)
                Say("Batch file missing: " + shell.batches.back().path);
            shell.batches.pop_back();
            continue;
        }
        RunBatchLine(shell, *line);
    }
    shell.batches.clear();
    shell.echo = true; // as at the prompt once the batch files have ended
}

std::optional<std::string> NextBatchLine(const BatchFrame& frame) {
    BatchFrame copy = frame;
    bool missing = false;
    return ReadBatchLine(copy, missing);
}

int RunLine(std::string_view line) {
    Variables parent = AllVariables(); // a secondary shell works on a copy
    int status = RunShellLine(ShellKind::Secondary, line);
    ReplaceVariables(parent);
    return status;
}

int RunPermanentShell(std::string_view start_command) {
    return RunShellLine(ShellKind::Permanent, start_command);
}

int RunPermanentPrompt() {
    Shell shell;
    shell.kind = ShellKind::Permanent;
    shell.reads_keyboard = true;
    bool after_command = false;
    while (!shell.exit_requested) {
        if (shell.echo)
            dos::StandardOutputWrite((after_command ? "\r\n" : "") + Prompt());
        std::optional<std::string> line = ReadKeyboardLine();
        if (!line) {
            machine::AnswerClose();
            break;
        }
        after_command = !Trim(*line).empty();
        RunCommandLine(shell, *line);
        RunBatches(shell);
    }
    return shell.errorlevel;
}

int RunInteractive() {
    Variables parent = AllVariables();
    Shell shell;
    shell.kind = ShellKind::Interactive;
    bool after_command = false;
    while (!shell.exit_requested) {
        if (shell.echo)
            dos::StandardOutputWrite((after_command ? "\r\n" : "") + Prompt());
        std::optional<std::string> line = ReadKeyboardLine();
        if (!line)
            break; // the program that started this prompt answers the close
        after_command = !Trim(*line).empty();
        RunCommandLine(shell, *line);
        RunBatches(shell);
    }
    ReplaceVariables(parent);
    return shell.errorlevel;
}

} // namespace command
