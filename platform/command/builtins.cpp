// The internal commands that steer a shell and its batch files. The file
// commands (COPY, DEL, TYPE, DIR, REN) are in file_commands.cpp.

#include "platform/command/command.h"
#include "platform/command/shell.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <cstdlib>

namespace command {
namespace {

// The first word of a text and what follows it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
    text = Trim(text);
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t')
        ++end;
    return {text.substr(0, end), text.substr(end)};
}

void Echo(Shell& shell, std::string_view arguments) {
    std::string word = UpperCase(Trim(arguments));
    if (word.empty())
        Say(shell.echo ? "ECHO is on" : "ECHO is off");
    else if (word == "ON")
        shell.echo = true;
    else if (word == "OFF")
        shell.echo = false;
    else
        Say(arguments.substr(1)); // the one character after ECHO separates; the rest is text
}

void Rem(Shell&, std::string_view) {}

void Cls(Shell&, std::string_view) {
    if (dos::StandardOutputIsConsole())
        machine::ConsoleClear();
}

void ChangeDirectory(Shell&, std::string_view arguments) {
    std::string_view path = FirstWord(arguments).first;
    if (path.empty()) {
        Say(dos::getcwd());
        return;
    }
    if (path.size() == 2 && path[1] == ':') {
        std::string letter = UpperCase(path.substr(0, 1));
        std::string directory;
        if (dos::getcurdir(letter[0] - 'A' + 1, directory) != 0)
            Say("Drive " + letter + ": does not exist.");
        else
            Say(letter + ":\\" + directory);
        return;
    }
    if (dos::chdir(path) != 0)
        Say("No such directory: " + std::string(path));
}

void MakeDirectory(Shell&, std::string_view arguments) {
    std::string_view path = FirstWord(arguments).first;
    if (path.empty())
        Say("MD needs the name of the directory to make.");
    else if (dos::mkdir(path) != 0)
        Say("Cannot make directory " + std::string(path) + ".");
}

void RemoveDirectory(Shell&, std::string_view arguments) {
    std::string_view path = FirstWord(arguments).first;
    if (path.empty())
        Say("RD needs the name of the directory to remove.");
    else if (dos::rmdir(path) != 0)
        Say("Cannot remove directory " + std::string(path) + " (missing, not empty, or current).");
}

void Pause(Shell&, std::string_view) {
    SayRaw("Press any key to continue . . . ");
    int c = machine::getch();
    if (c == 0 || c == 0xE0)
        machine::getch();
    Say("");
}

void Exit(Shell& shell, std::string_view) {
    // The permanent shell has nothing to return to, so EXIT is ignored there,
    // except when typed at its prompt, which ends the machine session.
    if (shell.kind == ShellKind::Permanent && !(shell.reads_keyboard && shell.batches.empty()))
        return;
    shell.exit_requested = true;
}

// SET NAME=value. Blanks around the name and before the value are dropped,
// so the line "SET PATH = C:\KARVEL;%PATH%" sets PATH itself.
void Set(Shell&, std::string_view arguments) {
    std::string_view text = Trim(arguments);
    if (text.empty()) {
        for (const auto& [name, value] : AllVariables())
            Say(name + "=" + value);
        return;
    }
    size_t equals = text.find('=');
    std::string_view name = Trim(text.substr(0, equals));
    if (equals == std::string_view::npos || name.empty()) {
        Say("SET needs NAME=value.");
        return;
    }
    std::string_view value = text.substr(equals + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    SetVariable(name, value);
}

void Path(Shell&, std::string_view arguments) {
    std::string_view text = Trim(arguments);
    if (!text.empty() && text[0] == '=')
        text = Trim(text.substr(1));
    if (text.empty()) {
        std::optional<std::string> path = GetVariable("PATH");
        Say(path ? "PATH=" + *path : "No path is set.");
    } else {
        SetVariable("PATH", text == ";" ? "" : UpperCase(text));
    }
}

bool Exists(std::string_view path) {
    dos::ffblk block;
    if (dos::findfirst(path, &block, dos::FA_DIREC) == 0)
        return true;
    // "IF EXIST DIR\NUL" is how batch files ask whether a directory exists.
    std::optional<std::string> full = dos::FullPath(path);
    if (!full || UpperCase(full->substr(full->rfind('\\') + 1)) != "NUL")
        return false;
    return IsDirectory(full->substr(0, full->rfind('\\') + 1));
}

// IF [NOT] ERRORLEVEL n | EXIST file | text1==text2, then a command.
void If(Shell& shell, std::string_view arguments) {
    auto [word, rest] = FirstWord(arguments);
    bool negate = UpperCase(word) == "NOT";
    if (negate)
        std::tie(word, rest) = FirstWord(rest);
    std::string kind = UpperCase(word);
    bool condition = false;
    std::string_view command_text;
    if (kind == "ERRORLEVEL" || kind == "EXIST") {
        auto [operand, tail] = FirstWord(rest);
        if (operand.empty()) {
            Say("IF " + kind + " needs " + (kind == "EXIST" ? "a file name." : "a number."));
            return;
        }
        condition = kind == "EXIST" ? Exists(operand)
                                    : shell.errorlevel >= std::atoi(std::string(operand).c_str());
        command_text = tail;
    } else {
        std::string_view text = Trim(arguments);
        if (negate)
            text = Trim(text.substr(3));
        size_t equals = text.find("==");
        std::string_view left =
            equals == std::string_view::npos ? "" : Trim(text.substr(0, equals));
        if (left.empty() || left.find_first_of(" \t") != std::string_view::npos) {
            Say("IF needs ERRORLEVEL n, EXIST file or text==text, then a command.");
            return;
        }
        auto [right, tail] = FirstWord(text.substr(equals + 2));
        condition = left == right;
        command_text = tail;
    }
    if (condition != negate)
        RunCommandLine(shell, command_text);
}

void Goto(Shell& shell, std::string_view arguments) {
    if (shell.batches.empty())
        return;
    std::string_view label = FirstWord(arguments).first;
    if (!label.empty() && label[0] == ':')
        label.remove_prefix(1);
    long offset = label.empty() ? -1 : FindLabel(shell.batches.back(), label);
    if (offset < 0) {
        Say("Label not found: " + std::string(label));
        shell.batches.pop_back();
        return;
    }
    shell.batches.back().offset = offset;
}

void Call(Shell& shell, std::string_view arguments) {
    std::string_view text = Trim(arguments);
    size_t end = std::min(text.find_first_of(" \t/=,;+"), text.size());
    if (end > 0)
        RunProgram(shell, text.substr(0, end), text.substr(end), true);
}

void Shift(Shell& shell, std::string_view) {
    if (!shell.batches.empty() && !shell.batches.back().parameters.empty())
        shell.batches.back().parameters.erase(shell.batches.back().parameters.begin());
}

// A further shell. "COMMAND /C line" runs the line in it and returns, an EXIT
// in a batch file run that way ending only that shell; plain COMMAND reads
// commands from the keyboard until EXIT returns to the batch file.
void CommandShell(Shell& shell, std::string_view arguments) {
    std::string_view text = Trim(arguments);
    if (UpperCase(text.substr(0, 4)) == ".COM")
        text = Trim(text.substr(4));
    if (text.size() >= 2 && text[0] == '/' && (text[1] == 'C' || text[1] == 'c')) {
        shell.errorlevel = RunLine(text.substr(2));
        return;
    }
    shell.errorlevel = RunInteractive();
}

constexpr InternalCommand kInternalCommands[] = {
    {"CALL", Call},
    {"CD", ChangeDirectory},
    {"CHDIR", ChangeDirectory},
    {"CLS", Cls},
    {"COMMAND", CommandShell},
    {"COPY", CopyCommand},
    {"DEL", DelCommand},
    {"DIR", DirCommand},
    {"ECHO", Echo},
    {"ERASE", DelCommand},
    {"EXIT", Exit},
    {"GOTO", Goto},
    {"IF", If},
    {"MD", MakeDirectory},
    {"MKDIR", MakeDirectory},
    {"PATH", Path},
    {"PAUSE", Pause},
    {"RD", RemoveDirectory},
    {"REM", Rem},
    {"REN", RenCommand},
    {"RENAME", RenCommand},
    {"RMDIR", RemoveDirectory},
    {"SET", Set},
    {"SHIFT", Shift},
    {"TYPE", TypeCommand},
};

} // namespace

const InternalCommand* FindInternal(std::string_view word, size_t* name_length) {
    std::string upper = UpperCase(word);
    for (const InternalCommand& command : kInternalCommands) {
        std::string_view name = command.name;
        if (upper.compare(0, name.size(), name) != 0)
            continue;
        // "CD.." and "ECHO." are CD and ECHO followed by their arguments.
        if (upper.size() == name.size() || upper[name.size()] == '.' ||
            upper[name.size()] == '\\') {
            *name_length = name.size();
            return &command;
        }
    }
    return nullptr;
}

} // namespace command
