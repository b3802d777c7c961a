#pragma once
// Recording a windowed session as a script that the headless host replays:
// the input the window gave the machine, in machine coordinates, with the
// machine time between events as wait lines, under a header of comments that
// hold the start (the clock, the adapter, the start command, and the drives
// mapped, for the replay's command line).
//
// Mouse, buttons and shift flags are recorded as the machine holds them after
// the window's input, so that the mickey ratio, the window's scale and full
// screen never reach the file; keys as the window buffered them. The record
// keeps no host path beyond the drive mappings the user gave.

#include "host/options.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The input state of the machine at one moment, as a script sets it.
struct InputSnapshot {
    int64_t ms = 0;           // machine milliseconds since the session started
    int x = 0, y = 0;         // the driver's pointer position
    int buttons = 0;          // 1 left, 2 right, 4 middle
    uint16_t shift_flags = 0; // bioskey(2), the insert state left out
    bool text_mode = true;    // the driver's y counts 8 a text row
};
// The attached machine's input state now.
InputSnapshot TakeInputSnapshot();

struct Recording {
    bool active = false;
    std::string path;         // the script file
    std::string picture_path; // the picture of the last screen, beside it
    std::ofstream out;        // closed in tests, which read `text`
    std::string text;         // lines not yet written to `out`
    int64_t written_ms = 0;   // the machine time the wait lines reach
    // What the replay's machine holds after the lines so far; x < 0: no
    // position written yet.
    int x = -1, y = -1;
    int buttons = 0;
    uint16_t shift_flags = 0;
    bool input_written = false; // a line after the header
};

// What the header keeps of the session's start.
struct RecordingStart {
    machine::Adapter adapter = machine::Adapter::Vga;
    std::string command;              // COMMAND as given; empty: the default
    std::vector<DriveMapping> drives; // as given on the command line or in the configuration
};

// Starts recording into `path` (empty: only into `text`) from the machine's
// time now. The script's time 0 is the last whole second of the machine's
// clock, which the header gives as the replay's --clock, so that the BIOS
// ticks fall alike. False with a message when the file cannot be written.
bool RecordingBegin(Recording& r, const std::string& path, const RecordingStart& start,
                    std::string* error);
// The header for a start whose clock reads `clock` at the script's time 0.
std::string RecordingHeader(const std::string& clock, const RecordingStart& start);
// The picture written beside a recording: its name with .png.
std::string RecordingPictureName(const std::string& path);

// Writes what differs between `now` and the replay's machine: shift keys and
// locks, the pointer, then the buttons, after a wait when time has passed.
void RecordInput(Recording& r, const InputSnapshot& now);
// A key word the window put into the key buffer, after the input state of
// the same moment.
void RecordKey(Recording& r, const InputSnapshot& now, uint16_t word);
// The stop key (Ctrl+Break), which the host keeps for itself: the replay
// stops the running program at the same moment.
void RecordStop(Recording& r, const InputSnapshot& now);
// Ends the recording at `now_ms`: a shot of the last screen (the picture is
// written beside the file), and, for a session closed from outside (the
// window closed), the close line that asks the programs to end as then.
// False with a message when the file or the picture could not be written.
bool RecordingEnd(Recording& r, int64_t now_ms, bool closed, std::string* error);

// The start command began at `now_ms`. When nothing has been recorded after
// the header yet, the header says when (in the script's time), so that the
// replay starts it as late: the window's own start takes real time before
// the programs run, which a replay in virtual time would skip.
void RecordStartCommand(Recording& r, int64_t now_ms);

// What a replay takes from a recording's header.
struct ReplayStart {
    std::vector<std::string> options; // --clock=..., --adapter=..., as command-line words
    std::string command;              // the start command given; empty: the default
    int64_t start_command_ms = 0;     // when the start command begins, in the script's time
};
// The header of a recording. Drive mappings are left for the replay's own
// command line, so that a recording from elsewhere cannot map a host folder
// into the machine. False with a message when the file cannot be read or is
// no recording, or its header holds another option.
bool ReadRecordingHeader(const std::string& path, ReplayStart* start, std::string* error);
// The same for the text of a recording; `name` names it in the message.
bool ParseRecordingHeader(std::string_view text, const std::string& name, ReplayStart* start,
                          std::string* error);

} // namespace host
