// karvel-shell: the permanent shell of a machine session, in a process of its
// own so that nothing the start command does can take the host down.
//
//   karvel-shell COMMAND [--first-run] [--prompt]
//
// Runs the start command, or with --first-run the installer of a new machine
// and its AUTOEXEC.BAT offer. With --prompt the shell's prompt follows, as on
// a PC after its start-up file, until EXIT is typed there. Ends with the last
// status.

#include "host/first_run.h"
#include "platform/command/command.h"
#include "platform/command/confinement.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    // Before anything runs: what the start command starts stays inside.
    std::string why;
    if (!command::Confine(command::MachineConfinement(), &why))
        std::fprintf(stderr, "karvel: the machine's programs run unconfined (%s)\n", why.c_str());
    bool first_run = false, prompt = false;
    for (int i = 2; i < argc; ++i) {
        first_run = first_run || std::string_view(argv[i]) == "--first-run";
        prompt = prompt || std::string_view(argv[i]) == "--prompt";
    }
    int status = first_run ? host::FirstRun() : command::RunPermanentShell(argc > 1 ? argv[1] : "");
    if (prompt)
        status = command::RunPermanentPrompt();
    return status;
}
