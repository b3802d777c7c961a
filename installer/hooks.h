#pragma once
// The installer's test seams, in one record as the desktop's and the
// toolkit's are; every one is empty normally.

#include <functional>
#include <string>
#include <vector>

namespace installer {

struct Hooks {
    // Told of every box and question before it is shown: its title, then its
    // lines. Where tests read what the installer said.
    std::function<void(const std::vector<std::string>&)> message_shown;
};

inline Hooks& InstallerHooks() {
    static Hooks hooks;
    return hooks;
}

} // namespace installer
