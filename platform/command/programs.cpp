// Finding and starting programs. A name without an extension is looked for
// in the current directory and then along PATH, in each directory as .COM,
// .EXE and .BAT and then as a host executable of exactly that name. A .COM or
// .EXE holding a host executable (ELF, or a "#!" script, with execute
// permission) runs as a child process in the DOS current directory; any other
// .COM, and an .EXE with an MZ header, is an MS-DOS program for DOSBox
// (dos_programs.cpp).

#include "platform/command/dos_programs.h"
#include "platform/command/shell.h"
#include "platform/command/testing.h"
#include "platform/command/trust.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace command {
namespace {
namespace fs = std::filesystem;

enum class Kind { Batch, Binary, HostOnly };

struct Found {
    std::string path; // full DOS path
    std::string name; // NAME.EXT as found
    Kind kind = Kind::Binary;
};

ProgramRunner& Runner() {
    static ProgramRunner runner;
    return runner;
}

bool IsFile(const std::string& path) {
    dos::ffblk block;
    return dos::findfirst(path, &block, 0) == 0;
}

// The first bytes of a file, as far as they go.
std::string Header(const std::string& path) {
    dos::File* file = dos::fopen(path, "rb");
    if (!file)
        return {};
    char bytes[4] = {};
    size_t n = dos::fread(bytes, 1, sizeof bytes, file);
    dos::fclose(file);
    return std::string(bytes, n);
}

bool HostExecutable(const std::string& path) {
    std::string header = Header(path);
    std::optional<std::string> host = dos::HostPath(path);
    struct stat info {};
    if (!host || ::stat(host->c_str(), &info) != 0 || (info.st_mode & S_IXUSR) == 0)
        return false;
    return header == "\x7f"
                     "ELF" ||
           header.compare(0, 2, "#!") == 0;
}

std::vector<std::string> SearchDirectories(bool has_directory, const std::string& prefix) {
    if (has_directory)
        return {prefix};
    std::vector<std::string> directories{""};
    std::string path = GetVariable("PATH").value_or("");
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find(';', start), path.size());
        std::string entry(Trim(std::string_view(path).substr(start, end - start)));
        start = end + 1;
        if (entry.empty())
            continue;
        if (entry.back() != '\\' && entry.back() != '/' && entry.back() != ':')
            entry += '\\';
        directories.push_back(entry);
    }
    return directories;
}

std::optional<Found> Lookup(std::string_view word) {
    if (word.find_first_of("*?") != std::string_view::npos)
        return std::nullopt;
    size_t split = word.find_last_of("\\/:");
    std::string prefix(split == std::string_view::npos ? "" : word.substr(0, split + 1));
    std::string base(word.substr(prefix.size()));
    if (base.empty())
        return std::nullopt;
    bool has_extension = base.find('.') != std::string::npos;
    static const std::vector<std::string> kAll = {".COM", ".EXE", ".BAT", ""};
    static const std::vector<std::string> kExact = {""};
    for (const std::string& directory : SearchDirectories(!prefix.empty(), prefix)) {
        for (const std::string& extension : has_extension ? kExact : kAll) {
            std::optional<std::string> full = dos::FullPath(directory + base + extension);
            if (!full || !IsFile(*full))
                continue;
            std::string name = full->substr(full->rfind('\\') + 1);
            std::string upper = UpperCase(name);
            std::string ext =
                upper.find('.') == std::string::npos ? "" : upper.substr(upper.find('.'));
            Found found{*full, upper, Kind::HostOnly};
            if (ext == ".BAT")
                found.kind = Kind::Batch;
            else if (ext == ".COM" || ext == ".EXE")
                found.kind = Kind::Binary;
            else if (!HostExecutable(*full))
                continue; // a plain file of that name is no program
            return found;
        }
    }
    return std::nullopt;
}

void StartBatch(Shell& shell, const Found& found, std::string_view word, std::string_view arguments,
                bool call) {
    BatchFrame frame{found.path, {std::string(word)}, 0, {}};
    for (std::string& parameter : SplitWords(arguments, true))
        frame.parameters.push_back(std::move(parameter));
    // A batch file that calls itself would otherwise grow without end.
    if (call && shell.batches.size() >= kCallDepth) {
        Say("Too many batch files called inside each other (the limit is " +
            std::to_string(kCallDepth) + ").");
        return;
    }
    // Without CALL the new batch file takes the place of the running one.
    if (call || shell.batches.empty())
        shell.batches.push_back(std::move(frame));
    else
        shell.batches.back() = std::move(frame);
}

void RunHost(Shell& shell, const Found& found, std::string_view arguments) {
    std::optional<std::string> host = dos::HostPath(found.path);
    std::optional<std::string> directory = dos::HostPath(dos::getcwd());
    std::error_code ec;
    if (!host)
        return;
    if (!directory || !fs::is_directory(*directory, ec)) {
        NotStarted(shell, "The current directory " + dos::getcwd() + " no longer exists.");
        return;
    }
    const ProgramRunner& runner = Runner();
    std::string refusal;
    if (!runner && !MayRunNative(*host, found.name, &refusal)) {
        NotStarted(shell, refusal);
        return;
    }
    std::vector<std::string> words = SplitWords(arguments, false);
    // Under "> FILE" a host program writes into the file itself, as a DOS
    // program's output would go there (appended: the shell emptied it).
    int output = -1;
    if (std::string target = dos::StandardOutputHostPath(); !target.empty())
        output = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    int status = runner ? runner(*host, words, *directory)
                        : machine::RunProgram(*host, words, *directory, output);
    if (output >= 0)
        ::close(output);
    if (status < 0)
        NotStarted(shell, "Cannot start " + found.name + ".");
    else
        shell.errorlevel = status & 0xFF;
}

} // namespace

void SetProgramRunner(ProgramRunner runner) {
    Runner() = std::move(runner);
}

void RunProgram(Shell& shell, std::string_view word, std::string_view arguments, bool call) {
    if (word.empty())
        return;
    std::optional<Found> found = Lookup(word);
    if (!found) {
        if (!LaunchFileLeftOut(shell, word))
            NotStarted(shell, "Unknown command or program: " + std::string(word));
        return;
    }
    if (found->kind == Kind::Batch) {
        StartBatch(shell, *found, word, arguments, call);
        return;
    }
    bool host = HostExecutable(found->path);
    if (!host && IsDosProgram(found->name, Header(found->path))) {
        if (!RunDosProgram(shell, found->path, found->name, arguments))
            HoldInLaunchFile(shell);
        return;
    }
    if (!host) {
        NotStarted(shell, found->name + " is not a program this machine can start.");
        return;
    }
    RunHost(shell, *found, arguments);
}

} // namespace command
