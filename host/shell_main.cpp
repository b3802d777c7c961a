// karvel-shell: the permanent shell of a machine session, in a process of its
// own so that nothing the start command does can take the host down. Runs
// the start command (its one argument) and ends with its status.

#include "platform/command/command.h"

#include <string>

int main(int argc, char** argv) {
    return command::RunPermanentShell(argc > 1 ? argv[1] : "");
}
