#pragma once
// The walls around the machine's programs. The permanent shell confines
// itself, before it runs anything, and so every program of the session after
// it (ours, a trusted host program, DOSBox with its MS-DOS program): the
// kernel lets them change files only inside the writable drives and the data
// folder, read only those, the write-protected drives and what a program
// needs of the system (libraries, devices, the X display's files), reach no
// TCP port, and signal no process outside the machine. Nothing needs
// privileges: the kernel's Landlock rules, inherited by every child.

#include <string>
#include <vector>

namespace command {

struct Confinement {
    std::vector<std::string> writable; // folders: anything inside them
    std::vector<std::string> readable; // folders or files: read and run only
    std::vector<std::string> devices;  // device files or folders: read and write
    bool no_tcp = false;               // no connect or bind on any TCP port
    bool no_signals_outside = true;    // no signal to a process outside
};

// The rules for the machine as it is mapped now: the drives (a write-protected
// one readable only), the data folder, the user's configuration folder of
// Karvel, the system's folders and devices, and the X display's authority
// file. TCP is closed unless the display is reached over the network.
Confinement MachineConfinement();

// Applies the rules to this process and everything it starts from now on.
// False when the kernel cannot (too old, or Landlock switched off), with the
// reason; the process is then unchanged.
bool Confine(const Confinement& rules, std::string* why);

// True once Confine has succeeded in this process or was inherited from the
// process that started it.
bool Confined();

} // namespace command
