#pragma once
// MS-DOS programs: the machine does not run them itself but hands them to
// DOSBox (Debian's `dosbox`), with every drive mounted at the same letter and
// host folder, the same current drive and directories and the same
// environment, and goes on with the batch file when DOSBox ends.

#include "platform/command/shell.h"
#include "platform/machine/screen.h"

#include <string>
#include <string_view>
#include <vector>

namespace command {

// The host's data folder, as the host chose it (its `data` key), for what a
// DOSBox run writes there: its settings file and its messages.
inline constexpr const char* kDataFolderVariable = "KARVEL_DATA_FOLDER";

// True for a file the lookup found that is an MS-DOS program: an .EXE whose
// header begins "MZ" (or "ZM"), or any .COM. The caller has already ruled out
// our own programs, which are host executables under those names.
bool IsDosProgram(std::string_view name, std::string_view header);

// What one DOSBox run needs to know about the machine.
struct DosRun {
    struct Drive {
        char letter = 'C';
        std::string host_directory;
        std::string current_directory; // DOS form below the root, "" for the root
        bool write_protected = false;
    };
    std::vector<Drive> drives;
    char current_drive = 'C';
    std::string program;   // full DOS path
    std::string arguments; // the command tail as typed
    Variables variables;
    machine::HostWindow window; // not shown: a headless session
    bool confined = false;      // the kernel holds DOSBox to the machine's rules
    // The screen keeper's scratch drive (dos_screen.h); letter 0: none.
    char keeper_letter = 0;
    std::string keeper_folder;
};

// The configuration file of one run: the window, sound, and the start-up
// lines that mount the drives, set the environment, run the program and end
// DOSBox, after which DOSBox's secure mode forbids any other mount. A drive
// whose host folder cannot be named on a mount line (a double quote or a
// control character in it), or a write-protected one when DOSBox is not
// confined, is left out and listed in `skipped`.
std::string DosBoxConfiguration(const DosRun& run, std::string* skipped = nullptr);

// Runs the program through DOSBox; ERRORLEVEL becomes 0, since DOSBox does
// not hand the program's exit code back. Without DOSBox the console says so.
// False when the program was not started (the console said why).
bool RunDosProgram(Shell& shell, const std::string& dos_path, const std::string& name,
                   std::string_view arguments);

} // namespace command
