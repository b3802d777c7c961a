// MS-DOS programs in the web edition: there is no DOSBox in a browser tab,
// so the interpreter says that such a program needs the desktop edition,
// waits for a key so that the message is read (the desktop would otherwise
// come back over it at once), and goes on with the batch file.

#include "platform/command/dos_programs.h"
#include "platform/machine/machine.h"

namespace command {

bool IsDosProgram(std::string_view name, std::string_view header) {
    std::string upper = Upper(name);
    size_t dot = upper.rfind('.');
    std::string ext = dot == std::string::npos ? "" : upper.substr(dot);
    if (header.substr(0, 2) == "#!")
        return false; // one of ours
    if (ext == ".COM")
        return true;
    return ext == ".EXE" && (header.substr(0, 2) == "MZ" || header.substr(0, 2) == "ZM");
}

void RunDosProgram(Shell& shell, const std::string&, const std::string& name, std::string_view) {
    Say(name + " is an MS-DOS program: it runs in the desktop edition of Karvel, which");
    Say("hands it to DOSBox. The browser edition cannot run it.");
    Say("Press any key to go on.");
    machine::bioskey(0);
    shell.errorlevel = 0;
}

} // namespace command
