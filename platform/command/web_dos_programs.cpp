// MS-DOS programs in the web edition: there is no DOSBox in a browser tab,
// so the interpreter says that such a program needs the desktop edition and
// that it was not started (a launch then holds the screen, so that the
// message is read before the desktop comes back over it).

#include "platform/command/dos_programs.h"

namespace command {

bool IsDosProgram(std::string_view name, std::string_view header) {
    std::string upper = UpperCase(name);
    size_t dot = upper.rfind('.');
    std::string ext = dot == std::string::npos ? "" : upper.substr(dot);
    if (header.substr(0, 2) == "#!")
        return false; // one of ours
    if (ext == ".COM")
        return true;
    return ext == ".EXE" && (header.substr(0, 2) == "MZ" || header.substr(0, 2) == "ZM");
}

bool RunDosProgram(Shell& shell, const std::string&, const std::string& name, std::string_view) {
    Say(name + " is an MS-DOS program: it runs in the desktop edition of Karvel, which");
    Say("hands it to DOSBox. The browser edition cannot run it.");
    shell.errorlevel = 0;
    return false;
}

} // namespace command
