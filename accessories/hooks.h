#pragma once
// The accessories' test seams, in one record as the desktop's and the
// toolkit's are; every one is empty normally.

#include <functional>
#include <string_view>

namespace accessories {

struct Hooks {
    // Called with each percentage the help printing's progress bar shows.
    std::function<void(int percent)> help_progress;
    // Called while the "Setting time..." or "Setting date..." frame shows,
    // with its message (tests look at the screen then).
    std::function<void(std::string_view message)> setting_message;
};

inline Hooks& AccessoryHooks() {
    static Hooks hooks;
    return hooks;
}

} // namespace accessories
