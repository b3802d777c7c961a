#pragma once
// The command line of the `karvel` host.

#include "platform/machine/video.h"

#include <string>
#include <vector>

namespace host {

struct DriveMapping {
    int drive = 0; // 0 = A:
    std::string directory;
};

struct HostOptions {
    std::vector<DriveMapping> drives; // --drive L=DIR, in the order given
    machine::Adapter adapter = machine::Adapter::Vga;
    int scale = 0; // 0: the largest that fits the screen
    bool fullscreen = false;
    bool headless = false;
    std::string clock;  // "YYYY-MM-DD HH:MM:SS"; empty: see StartClock
    std::string script; // a script file, or empty
    std::string shot_dir = ".";
    int time_limit_s = 0; // --time-limit: the session ends with status 2 after this; 0: none
    std::string record;  // --record FILE: the window's input as a script (host/recording.h)
    std::string replay;  // --replay FILE: a recording, played as a script with its start
    std::string command; // one DOS command line; empty: the default start command
    // --trust FILE: host programs the machine may run besides its own.
    std::vector<std::string> trusted;
    bool help = false;
    bool version = false;
    // Set by the configuration file only (host/config_file.h).
    std::string data_dir;        // empty: $XDG_DATA_HOME/karvel
    bool seamless_mouse = false; // the window starts with the mouse not captured
    std::string renderer;        // software|accelerated; empty: KARVEL_RENDERER, else software
    std::string screenshot_dir;  // empty: $XDG_PICTURES_DIR/Karvel
    bool screenshot_4x3 = false; // a 350-line screenshot also saved stretched to 480 lines
};

// Parses the arguments after the program name. Options come first; the first
// word that is not an option starts COMMAND, and the rest join it with blanks.
// False with a message for a bad option.
bool ParseOptions(const std::vector<std::string>& args, HostOptions* options, std::string* error);

// The machine clock at start: --clock, else the host's local time in a
// window and a fixed date in headless runs, so that their pictures repeat.
std::string StartClock(const HostOptions& options);

extern const char* const kUsage;

} // namespace host
