/*
 * Turns successive snapshots of the machine's input into lines of a replayable script, and reads
 * such a script's header back into start options. RecordingBegin writes the header and sets the
 * script's time 0. After that, each record call compares the snapshot with what the Recording says
 * the replay holds, and appends the differences through Line, which puts the waits in front. Flush
 * moves the finished text to the file if one is open. RecordingBegin must come first, since the
 * other record calls do nothing while `active` is false, and RecordingEnd adds the closing lines
 * and the picture.
 */
#include "host/recording.h"

#include "platform/graphics/png.h"
#include "platform/machine/keys.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace host {
namespace {
namespace fs = std::filesystem;

// A wait holds at most what a script's int does: 23 days, in one line.
constexpr int64_t kLongestWaitMs = 2'000'000'000;
// RecordingHeader writes this and ParseRecordingHeader demands it as a prefix, so a change here
// makes existing recordings unreadable. The words after it on the first line are not checked.
constexpr const char* kFirstLine = "# Karvel recording";
constexpr const char* kOption = "# option ";
constexpr const char* kCommand = "# command ";
constexpr const char* kStartCommandAt = "# start-command-at ";
// What the replay takes from a header: nothing that reaches beyond the machine.
constexpr const char* kReplayedOptions[] = {"--clock=", "--adapter="};

struct ShiftKey {
    uint16_t bit;
    const char* name;
    bool lock; // a lock toggles; the others go down and up
};
// The order here is the order of the lines when several keys change in one snapshot.
constexpr ShiftKey kShiftKeys[] = {
    {machine::kShiftLeft, "SHIFT", false},
    {machine::kShiftRight, "RSHIFT", false},
    {machine::kCtrl, "CTRL", false},
    {machine::kAlt, "ALT", false},
    {machine::kNumLock, "NUMLOCK", true},
    {machine::kCapsLock, "CAPSLOCK", true},
    {machine::kScrollLock, "SCROLLLOCK", true},
};

struct ButtonName {
    int bit;
    const char* name;
};
constexpr ButtonName kButtons[] = {{1, "left"}, {2, "right"}, {4, "middle"}};

// Puts a backslash before a quote or a backslash, so that the text cannot end its own string
// early: a"b becomes "a\"b".
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

const char* AdapterName(machine::Adapter adapter) {
    switch (adapter) {
    case machine::Adapter::Ega:
        return "ega";
    case machine::Adapter::None:
        return "none";
    default:
        return "vga";
    }
}

// "YYYY-MM-DD HH:MM:SS" of machine milliseconds since 1970.
std::string ClockText(int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    // UTC conversion keeps the host's time zone from shifting the machine's clock.
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// A line at machine time `ms`, after a wait for the time since the last.
void Line(Recording& r, int64_t ms, const std::string& line) {
    r.input_written = true;
    // A time equal to or before `written_ms` gives no wait, so events of one millisecond follow
    // each other directly.
    while (ms > r.written_ms) {
        int64_t wait = std::min(ms - r.written_ms, kLongestWaitMs);
        r.text += "wait " + std::to_string(wait) + "\n";
        r.written_ms += wait;
    }
    r.text += line;
    r.text += '\n';
}

// Without an open file the text stays in memory and keeps growing. With one, it is cleared after
// writing so that no line is written twice.
void Flush(Recording& r) {
    if (!r.out.is_open() || r.text.empty())
        return;
    r.out << r.text;
    r.out.flush();
    r.text.clear();
}

std::string KeyLine(uint16_t word) {
    std::string_view name = machine::NamedKeyName(word);
    if (!name.empty())
        return "key " + std::string(name);
    uint8_t ch = static_cast<uint8_t>(word & 0xFF);
    // The character must map back to the very same word; otherwise `type` would replay a different
    // key that shares the low byte.
    if (ch != 0 && machine::CharacterKeyWord(ch) == word)
        return "type " + Quoted(std::string(1, static_cast<char>(ch)));
    char text[64];
    // As a comment the line leaves the script valid; the replay misses this key but keeps the wait
    // before it.
    std::snprintf(text, sizeof text, "# key word 0x%04X has no name in the script language", word);
    return text;
}

// A value on one header line: a line break in a folder's name must not start
// a line of input.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

InputSnapshot TakeInputSnapshot() {
    const machine::State& s = machine::Current();
    InputSnapshot now;
    now.ms = machine::MachineMilliseconds();
    now.x = s.mouse.x;
    now.y = s.mouse.y;
    now.buttons = s.mouse.buttons;
    now.shift_flags = static_cast<uint16_t>(s.keyboard.shift_flags & ~machine::kInsert);
    now.text_mode =
        s.video.bios_mode != machine::kBiosModeEga && s.video.bios_mode != machine::kBiosModeVga;
    return now;
}

std::string RecordingHeader(const std::string& clock, const RecordingStart& start) {
    std::string header = std::string(kFirstLine) +
                         " of a windowed session: its input in the script language.\n"
                         "# Replay it on a copy of the drives as they were at its start:\n"
                         "#   karvel --headless --replay FILE --drive C=COPY --shot-dir DIR\n";
    header += kOption + std::string("--clock=") + clock + "\n";
    header += kOption + std::string("--adapter=") + AdapterName(start.adapter) + "\n";
    if (!start.command.empty())
        header += kCommand + OneLine(start.command) + "\n";
    for (const DriveMapping& d : start.drives)
        header += "# drive " + std::string(1, static_cast<char>('A' + d.drive)) + "=" +
                  OneLine(d.directory) + "\n";
    return header;
}

std::string RecordingPictureName(const std::string& path) {
    fs::path file = fs::path(path).filename();
    // A recording that is itself called bug.png gets bug-last.png, or the picture would overwrite
    // the script.
    std::string name = file.stem().string() + ".png";
    return name == file.string() ? file.stem().string() + "-last.png" : name;
}

bool RecordingBegin(Recording& r, const std::string& path, const RecordingStart& start,
                    std::string* error) {
    // The reset also sets the position to -1, so that the first snapshot writes a move. If opening
    // fails below, `active` stays false and later calls do nothing.
    r = Recording{};
    r.path = path;
    if (!path.empty()) {
        r.out.open(path, std::ios::binary | std::ios::trunc);
        if (!r.out) {
            *error = "cannot write the recording " + path;
            return false;
        }
        r.picture_path = (fs::path(path).parent_path() / RecordingPictureName(path)).string();
    }
    int64_t now = machine::MachineMilliseconds();
    int64_t clock_ms = machine::Current().clock.epoch_ms + now;
    // The second modulo keeps the remainder within 0 to 999 for a clock before 1970 too: -300
    // gives 700.
    int64_t into_second = (clock_ms % 1000 + 1000) % 1000;
    // Starting at a clock of 58.700 s puts time 0 700 ms back, so an event 5 ms from now gets
    // "wait 705".
    r.written_ms = now - into_second;
    r.text = RecordingHeader(ClockText(clock_ms - into_second), start);
    r.active = true;
    Flush(r);
    return true;
}

void RecordInput(Recording& r, const InputSnapshot& now) {
    if (!r.active)
        return;
    // The flags start at 0 in a new Recording, so a key held or a lock already on at the start is
    // written by the first call.
    uint16_t changed = now.shift_flags ^ r.shift_flags;
    for (const ShiftKey& key : kShiftKeys) {
        if (!(changed & key.bit))
            continue;
        bool down = now.shift_flags & key.bit;
        Line(r, now.ms,
             key.lock ? std::string("toggle ") + key.name
                      : std::string("shift ") + key.name + (down ? " down" : " up"));
    }
    r.shift_flags = now.shift_flags;
    // A script's move names a pixel of the screen, which has 400 rows in text mode.
    int y = now.text_mode ? now.y * 2 : now.y;
    // Both sides are in script pixels, so a change to text mode with the driver's y still at 50
    // writes a move to 100.
    if (now.x != r.x || y != r.y) {
        Line(r, now.ms, "move " + std::to_string(now.x) + " " + std::to_string(y));
        r.x = now.x;
        r.y = y;
    }
    // Going from 1 to 6 gives release left, press right, press middle, in the table's order.
    for (const ButtonName& button : kButtons)
        if ((now.buttons ^ r.buttons) & button.bit)
            Line(r, now.ms,
                 std::string(now.buttons & button.bit ? "press " : "release ") + button.name);
    r.buttons = now.buttons;
    Flush(r);
}

void RecordKey(Recording& r, const InputSnapshot& now, uint16_t word) {
    if (!r.active)
        return;
    // The state goes first so that the replay already holds Ctrl, say, when the key arrives. Any
    // wait it writes brings `written_ms` up to now, and the key line then adds none.
    RecordInput(r, now);
    Line(r, now.ms, KeyLine(word));
    Flush(r);
}

void RecordStop(Recording& r, const InputSnapshot& now) {
    if (!r.active)
        return;
    RecordInput(r, now);
    Line(r, now.ms, "stop");
    Flush(r);
}

bool RecordingEnd(Recording& r, int64_t now_ms, bool closed, std::string* error) {
    if (!r.active)
        return true;
    r.active = false;
    // Just the file name is given, without a folder, since the replay saves its shots in a
    // directory of its own.
    Line(r, now_ms, "shot " + Quoted(RecordingPictureName(r.path.empty() ? "last" : r.path)));
    if (closed)
        Line(r, now_ms, "close");
    // A failed picture does not stop the script from being finished, and its message is kept over
    // a later one from the file.
    bool ok = true;
    if (!r.picture_path.empty() &&
        !gfx::WriteVideoPng(r.picture_path, machine::VideoMemory(), error)) {
        *error = "the picture " + r.picture_path + ": " + *error;
        ok = false;
    }
    Flush(r);
    if (r.out.is_open()) {
        r.out.close();
        // Closing writes out what is still buffered, so a full disk may show up only here.
        if (!r.out && ok) {
            *error = "cannot write the recording " + r.path;
            ok = false;
        }
    }
    return ok;
}

void RecordStartCommand(Recording& r, int64_t now_ms) {
    if (!r.active || r.input_written || now_ms <= r.written_ms)
        return;
    // Appended without Line, which would add a wait and mark input as written. `written_ms` stays
    // put, so after a start at 240 an event at 300 still waits the full 300.
    r.text += kStartCommandAt + std::to_string(now_ms - r.written_ms) + "\n";
    Flush(r);
}

// Returning false can leave `start` partly filled, as options and the command are stored while the
// lines are read.
bool ParseRecordingHeader(std::string_view text, const std::string& name, ReplayStart* start,
                          std::string* error) {
    if (text.rfind(kFirstLine, 0) != 0) {
        *error = name + " is not a recording (it does not begin with \"" + kFirstLine + "\")";
        return false;
    }
    int number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An option line after the first input line, or after a blank one, is therefore not looked
        // at.
        if (line.empty() || line[0] != '#')
            break; // the header ends where the input begins
        if (line.rfind(kCommand, 0) == 0)
            start->command = line.substr(std::string_view(kCommand).size());
        if (line.rfind(kStartCommandAt, 0) == 0) {
            std::string_view ms =
                std::string_view(line).substr(std::string_view(kStartCommandAt).size());
            auto [end, ec] =
                std::from_chars(ms.data(), ms.data() + ms.size(), start->start_command_ms);
            // The number must fill the rest of the line and lie within 0 to 2,000,000,000, so
            // "soon", "240 ms" and an empty value all fail.
            if (ec != std::errc() || end != ms.data() + ms.size() || start->start_command_ms < 0 ||
                start->start_command_ms > kLongestWaitMs) {
                *error = name + " line " + std::to_string(number) + ": '" + line +
                         "' does not give milliseconds";
                return false;
            }
        }
        if (line.rfind(kOption, 0) != 0)
            continue;
        std::string option = line.substr(std::string_view(kOption).size());
        bool replayed = false;
        for (const char* prefix : kReplayedOptions)
            replayed = replayed || option.rfind(prefix, 0) == 0;
        // One other option refuses the whole recording instead of being skipped.
        if (!replayed) {
            *error = name + " line " + std::to_string(number) + ": a replay takes only " +
                     "--clock and --adapter from a recording, not '" + option + "'";
            return false;
        }
        // The option stays one word though the clock has a space in it, as in "--clock=2001-02-03
        // 04:05:06".
        start->options.push_back(option);
    }
    return true;
}

bool ReadRecordingHeader(const std::string& path, ReplayStart* start, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the recording " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecordingHeader(text.str(), path, start, error);
}

} // namespace host
