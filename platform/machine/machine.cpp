// A first, in-process machine: the whole state in this process, virtual time
// that advances when the program waits, and scripted input. Shared memory for
// the host and its children comes later; the client calls stay the same.

#include "platform/machine/state.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <sstream>

namespace machine {
namespace {

struct ScriptEvent {
    int64_t at_ms = 0;
    enum class Kind { Move, Buttons, Key, Shift } kind = Kind::Move;
    int a = 0, b = 0;
};

struct Session {
    std::unique_ptr<State> state = std::make_unique<State>();
    std::deque<ScriptEvent> events;
    int64_t script_end_ms = 0; // time the last queued line leaves the script at
    int idle_polls = 0;
    int64_t attach_ms = 0;
};

Session& TheSession() {
    static Session session;
    return session;
}

int64_t ParseClock(const std::string& text) {
    std::tm tm{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return 0;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

void Deliver(State& s, const ScriptEvent& e) {
    switch (e.kind) {
    case ScriptEvent::Kind::Move:
        s.mouse.x = static_cast<int16_t>(e.a);
        s.mouse.y = static_cast<int16_t>(e.b);
        break;
    case ScriptEvent::Kind::Buttons:
        s.mouse.buttons =
            static_cast<uint8_t>(e.a ? (s.mouse.buttons | e.b) : (s.mouse.buttons & ~e.b));
        break;
    case ScriptEvent::Kind::Key: {
        KeyboardState& k = s.keyboard;
        uint8_t next = static_cast<uint8_t>((k.tail + 1) % kKeyBufferSize);
        if (next != k.head) {
            k.words[k.tail] = static_cast<uint16_t>(e.a);
            k.tail = next;
        }
        break;
    }
    case ScriptEvent::Kind::Shift:
        s.keyboard.shift_flags = static_cast<uint16_t>(e.a ? (s.keyboard.shift_flags | e.b)
                                                           : (s.keyboard.shift_flags & ~e.b));
        break;
    }
}

// Delivers every event whose time has come.
void Pump() {
    Session& session = TheSession();
    State& s = *session.state;
    while (!session.events.empty() && session.events.front().at_ms <= s.clock.now_ms) {
        Deliver(s, session.events.front());
        session.events.pop_front();
        session.idle_polls = 0;
    }
}

// Lets machine time pass up to `until_ms`, delivering input on the way.
void AdvanceTo(int64_t until_ms) {
    State& s = *TheSession().state;
    if (until_ms > s.clock.now_ms)
        s.clock.now_ms = until_ms;
    Pump();
}

// A poll that saw nothing new. After a few in a row the program is waiting:
// time jumps to the next input, or one tick on when no input is queued.
void IdlePoll() {
    Session& session = TheSession();
    if (++session.idle_polls < 8)
        return;
    session.idle_polls = 0;
    State& s = *session.state;
    int64_t next = s.clock.now_ms + 55;
    if (!session.events.empty() && session.events.front().at_ms < next)
        next = std::max(session.events.front().at_ms, s.clock.now_ms);
    AdvanceTo(next);
}

struct KeyName {
    const char* name;
    uint16_t word;
};
constexpr KeyName kKeys[] = {
    {"ENTER", 0x1C0D}, {"ESC", 0x011B},  {"BACKSPACE", 0x0E08}, {"TAB", 0x0F09},
    {"SPACE", 0x3920}, {"UP", 0x4800},   {"DOWN", 0x5000},      {"LEFT", 0x4B00},
    {"RIGHT", 0x4D00}, {"HOME", 0x4700}, {"END", 0x4F00},       {"PGUP", 0x4900},
    {"PGDN", 0x5100},  {"INS", 0x5200},  {"DEL", 0x5300},       {"F1", 0x3B00},
    {"F2", 0x3C00},    {"F3", 0x3D00},   {"F4", 0x3E00},        {"F5", 0x3F00},
    {"F6", 0x4000},    {"F7", 0x4100},   {"F8", 0x4200},        {"F9", 0x4300},
    {"F10", 0x4400},   {"F11", 0x8500},  {"F12", 0x8600},
};

int ButtonBit(const std::string& word) {
    return word == "right" ? 2 : 1;
}

} // namespace

State& Current() {
    return *TheSession().state;
}

void StartInProcess(const Options& options) {
    Session& session = TheSession();
    session = Session{};
    State& s = *session.state;
    s.adapter = options.adapter;
    s.mouse.present = options.mouse_present ? 1 : 0;
    s.virtual_time = options.virtual_time ? 1 : 0;
    s.free_memory = options.free_memory;
    s.clock.epoch_ms = ParseClock(options.clock);
}

Video& VideoMemory() {
    return Current().video;
}
void VideoChanged() {
    ++Current().video.generation;
}
Adapter DetectedAdapter() {
    return Current().adapter;
}

int MouseReset() {
    State& s = Current();
    if (!s.mouse.present)
        return 0;
    s.mouse.show_counter = -1;
    s.mouse.x = static_cast<int16_t>((s.video.graphics ? s.video.width : 640) / 2);
    s.mouse.y = static_cast<int16_t>((s.video.graphics ? s.video.height : 200) / 2);
    return 2;
}
void MouseShowPointer() {
    MouseState& m = Current().mouse;
    if (m.present && m.show_counter < 0)
        ++m.show_counter;
}
void MouseHidePointer() {
    MouseState& m = Current().mouse;
    if (m.present)
        --m.show_counter;
}
MouseReading MouseRead() {
    Pump();
    State& s = Current();
    static MouseReading last;
    MouseReading r{s.mouse.buttons, s.mouse.x, s.mouse.y};
    if (r.buttons == last.buttons && r.x == last.x && r.y == last.y)
        IdlePoll();
    last = r;
    return r;
}
void MouseSetPosition(int x, int y) {
    MouseState& m = Current().mouse;
    m.x = static_cast<int16_t>(x);
    m.y = static_cast<int16_t>(y);
}
void MouseSetTextPointer(int, uint16_t, uint16_t) {}
void MouseSetMickeys(int horizontal, int vertical) {
    MouseState& m = Current().mouse;
    m.mickeys_x = static_cast<int16_t>(horizontal);
    m.mickeys_y = static_cast<int16_t>(vertical);
}
bool MousePointerShown() {
    return Current().mouse.show_counter >= 0;
}

uint8_t BiosVideoMode() {
    return Current().video.bios_mode;
}
void SetBiosVideoMode(uint8_t mode) {
    Current().video.bios_mode = mode;
    VideoChanged();
}

uint32_t BiosTicks() {
    Pump();
    const ClockState& c = Current().clock;
    int64_t ms_of_day = (c.epoch_ms + c.now_ms) % 86400000;
    return static_cast<uint32_t>(ms_of_day * 1193180 / 65536 / 1000);
}

int bioskey(int command) {
    Pump();
    KeyboardState& k = Current().keyboard;
    if (command == 2)
        return k.shift_flags & 0xFF;
    if (command == 1) {
        if (k.head == k.tail) {
            IdlePoll();
            return 0;
        }
        return k.words[k.head];
    }
    while (k.head == k.tail)
        IdlePoll();
    uint16_t word = k.words[k.head];
    k.head = static_cast<uint8_t>((k.head + 1) % kKeyBufferSize);
    return word;
}

int kbhit() {
    KeyboardState& k = Current().keyboard;
    if (k.has_pending)
        return 1;
    return bioskey(1) != 0 ? 1 : 0;
}

int getch() {
    KeyboardState& k = Current().keyboard;
    if (k.has_pending) {
        k.has_pending = 0;
        return k.pending_scan;
    }
    int word = bioskey(0);
    if ((word & 0xFF) == 0 || (word & 0xFF) == 0xE0) {
        k.pending_scan = static_cast<uint8_t>(word >> 8);
        k.has_pending = 1;
        return 0;
    }
    return word & 0xFF;
}

void delay(unsigned milliseconds) {
    AdvanceTo(Current().clock.now_ms + milliseconds);
}

void ConsoleWrite(std::string_view bytes) {
    Video& v = Current().video;
    auto scroll = [&v] {
        for (int r = 1; r < kTextRows; ++r)
            for (int c = 0; c < kTextColumns; ++c)
                v.text[r - 1][c] = v.text[r][c];
        for (int c = 0; c < kTextColumns; ++c)
            v.text[kTextRows - 1][c] = TextCell{' ', v.text_attr};
        v.cursor_row = kTextRows - 1;
    };
    for (char ch : bytes) {
        switch (ch) {
        case '\r':
            v.cursor_column = 0;
            break;
        case '\n':
            if (++v.cursor_row >= kTextRows)
                scroll();
            break;
        case '\b':
            if (v.cursor_column > 0)
                --v.cursor_column;
            break;
        case '\a':
            break;
        case '\t':
            v.cursor_column = static_cast<uint8_t>(std::min(79, (v.cursor_column / 8 + 1) * 8));
            break;
        default:
            v.text[v.cursor_row][v.cursor_column] = TextCell{static_cast<uint8_t>(ch), v.text_attr};
            if (++v.cursor_column >= kTextColumns) {
                v.cursor_column = 0;
                if (++v.cursor_row >= kTextRows)
                    scroll();
            }
        }
    }
    VideoChanged();
}

void ConsoleClear() {
    Video& v = Current().video;
    for (auto& row : v.text)
        for (auto& cell : row)
            cell = TextCell{' ', v.text_attr};
    v.cursor_row = v.cursor_column = 0;
    VideoChanged();
}

uint32_t FreeMemory() {
    return Current().free_memory;
}
void SetFreeMemory(uint32_t bytes) {
    Current().free_memory = bytes;
}

DateTime Now() {
    const ClockState& c = Current().clock;
    int64_t ms = c.epoch_ms + c.now_ms;
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return DateTime{tm.tm_year + 1900,
                    tm.tm_mon + 1,
                    tm.tm_mday,
                    tm.tm_hour,
                    tm.tm_min,
                    tm.tm_sec,
                    static_cast<int>(ms % 1000 / 10),
                    tm.tm_wday};
}

bool SetNow(const DateTime& when) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (when.year % 4 == 0 && when.year % 100 != 0) || when.year % 400 == 0;
    if (when.year < 1980 || when.year > 2099 || when.month < 1 || when.month > 12 || when.day < 1 ||
        when.day > kDays[when.month - 1] || (when.month == 2 && !leap && when.day > 28) ||
        when.hour < 0 || when.hour > 23 || when.minute < 0 || when.minute > 59 || when.second < 0 ||
        when.second > 59 || when.hundredths < 0 || when.hundredths > 99)
        return false;
    std::tm tm{};
    tm.tm_year = when.year - 1900;
    tm.tm_mon = when.month - 1;
    tm.tm_mday = when.day;
    tm.tm_hour = when.hour;
    tm.tm_min = when.minute;
    tm.tm_sec = when.second;
    ClockState& c = Current().clock;
    c.epoch_ms = static_cast<int64_t>(timegm(&tm)) * 1000 + when.hundredths * 10 - c.now_ms;
    return true;
}

uint64_t ProcessMilliseconds() {
    return static_cast<uint64_t>(Current().clock.now_ms - TheSession().attach_ms);
}

int RunProgram(const std::string&, const std::vector<std::string>&, const std::string&) {
    // FIXME: child processes need the shared machine.
    return -1;
}

bool Script(std::string_view lines, std::string* error) {
    Session& session = TheSession();
    int64_t at = std::max(session.script_end_ms, Current().clock.now_ms);
    std::istringstream in{std::string(lines)};
    std::string line;
    auto push = [&](ScriptEvent::Kind kind, int a, int b) {
        session.events.push_back({at, kind, a, b});
    };
    auto key = [&](uint16_t word) { push(ScriptEvent::Kind::Key, word, 0); };
    while (std::getline(in, line)) {
        if (auto hash = line.find('#');
            hash != std::string::npos && line.find('"') == std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        std::string arg;
        int x = 0, y = 0;
        if (verb == "wait" && words >> x) {
            at += x;
        } else if (verb == "move" && words >> x >> y) {
            push(ScriptEvent::Kind::Move, x, y);
        } else if (verb == "press" || verb == "release") {
            words >> arg;
            push(ScriptEvent::Kind::Buttons, verb == "press", ButtonBit(arg));
        } else if ((verb == "click" || verb == "dblclick") && words >> x >> y) {
            words >> arg;
            push(ScriptEvent::Kind::Move, x, y);
            for (int i = 0; i < (verb == "click" ? 1 : 2); ++i) {
                if (i == 1)
                    at += 50;
                push(ScriptEvent::Kind::Buttons, 1, ButtonBit(arg));
                at += 50;
                push(ScriptEvent::Kind::Buttons, 0, ButtonBit(arg));
            }
        } else if (verb == "key" && words >> arg) {
            bool found = false;
            for (const KeyName& k : kKeys)
                if (arg == k.name) {
                    key(k.word);
                    found = true;
                }
            if (!found && arg.size() == 1)
                key(static_cast<uint8_t>(arg[0]));
            else if (!found) {
                if (error)
                    *error = "unknown key: " + arg;
                return false;
            }
        } else if (verb == "type") {
            auto open = line.find('"'), close = line.rfind('"');
            if (open == std::string::npos || close == open)
                return false;
            for (char c : line.substr(open + 1, close - open - 1))
                key(static_cast<uint8_t>(c));
        } else if (verb == "shift" && words >> arg) {
            std::string state;
            words >> state;
            int bit = arg == "SHIFT" ? 2 : arg == "CTRL" ? 4 : arg == "ALT" ? 8 : 0;
            push(ScriptEvent::Kind::Shift, state == "down", bit);
        } else {
            if (error)
                *error = "bad script line: " + line;
            return false;
        }
    }
    session.script_end_ms = at;
    return true;
}

} // namespace machine
