/*
 * Runs the installer, finds where it put the system and offers to start that from AUTOEXEC.BAT.
 * RunShellSession chooses between this and an ordinary start command. In FirstRun the directory
 * found becomes two lines of text, which are shown, confirmed and then appended; they keep a bare
 * line feed until AddToAutoexec writes them. A run that stops early returns the installer's
 * status.
 */
#include "host/first_run.h"

#include "platform/command/command.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <string_view>

namespace host {
namespace {

constexpr const char* kAutoexec = "C:\\AUTOEXEC.BAT";

// Y or N from the keyboard; Enter takes Y, Esc N, other keys are ignored.
bool AskYes() {
    for (;;) {
        int c = machine::getch();
        // An extended key arrives as two reads, and the second must be dropped: Shift+F6 sends 0
        // and then 0x59, which would pass for a typed Y.
        if (c == 0 || c == 0xE0) {
            machine::getch();
            continue;
        }
        bool yes = c == 'y' || c == 'Y' || c == '\r';
        if (yes || c == 'n' || c == 'N' || c == 27) {
            dos::printf("%s\n", yes ? "Y" : "N");
            return yes;
        }
    }
}

std::string ReadWhole(const char* path) {
    std::string text;
    // Binary mode keeps the carriage returns, so the old lines go back byte for byte. A file that
    // does not open gives empty text.
    dos::File* file = dos::fopen(path, "rb");
    if (!file)
        return text;
    for (int c = dos::fgetc(file); c != dos::EOF_; c = dos::fgetc(file))
        text += static_cast<char>(c);
    dos::fclose(file);
    return text;
}

} // namespace

std::optional<std::string> InstalledDirectory() {
    // Index 2 is C:, so the floppy drives are passed over; getcurdir counts from 1, hence the
    // added one.
    for (int drive = 2; drive < 26; ++drive) {
        std::string directory;
        if (dos::getcurdir(drive + 1, directory) != 0)
            continue;
        std::string full = std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
        // At the root `directory` is empty and `full` already ends in a backslash. Otherwise one
        // is needed, as in C:\KARVEL\KARVEL.BAT.
        std::string wrapper = full + (directory.empty() ? "" : "\\") + "KARVEL.BAT";
        if (dos::exists(wrapper))
            return full;
    }
    return std::nullopt;
}

std::string StartLines(const std::string& directory) {
    return "SET PATH = " + directory + ";%PATH%\nKARVEL\n";
}

bool AddToAutoexec(const std::string& lines) {
    std::string text = ReadWhole(kAutoexec);
    // A last line without its line end would run into the first new one.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    for (char c : lines)
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dos::File* file = dos::OpenReplacing(kAutoexec, "wb");
    if (!file)
        return false;
    bool written = dos::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write.
    return dos::fclose(file) == 0 && written;
}

int FirstRun() {
    dos::setdisk(0);
    dos::chdir("\\");
    int status = command::RunPermanentShell("A:\\INSTALL.EXE");
    // This relies on the current directory the installer left on the hard drive, so nothing may
    // change directories in between.
    std::optional<std::string> directory = InstalledDirectory();
    if (!directory)
        return status;
    std::string lines = StartLines(*directory);
    dos::printf("\nKarvel is installed in %s. These two lines start it:\n\n%s\n"
                "Add them to C:\\AUTOEXEC.BAT, so that it starts with the machine (Y/N)? ",
                directory->c_str(), lines.c_str());
    if (!AskYes()) {
        dos::printf("\nType %s\\KARVEL to start it.\n\n", directory->c_str());
        return status;
    }
    if (!AddToAutoexec(lines)) {
        dos::printf("\nC:\\AUTOEXEC.BAT could not be written; it is unchanged.\n\n");
        return status;
    }
    return command::RunPermanentShell(kAutoexec);
}

int RunShellSession(int argc, char** argv) {
    bool first_run = false, prompt = false;
    // Word 1 is the start command, so the options begin at 2. With --first-run that command is not
    // run.
    for (int i = 2; i < argc; ++i) {
        first_run = first_run || std::string_view(argv[i]) == "--first-run";
        prompt = prompt || std::string_view(argv[i]) == "--prompt";
    }
    int status = first_run ? FirstRun() : command::RunPermanentShell(argc > 1 ? argv[1] : "");
    if (prompt)
        status = command::RunPermanentPrompt();
    return status;
}

} // namespace host
