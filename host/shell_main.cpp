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

int main(int argc, char** argv) {
    // Before anything runs: what the start command starts stays inside.
    std::string why;
    if (!command::Confine(command::MachineConfinement(), &why))
        std::fprintf(stderr, "karvel: the machine's programs run unconfined (%s)\n", why.c_str());
    return host::RunShellSession(argc, argv);
}
