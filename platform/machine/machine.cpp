// The client calls of the machine: what a program sees of the mouse driver,
// the BIOS and the DOS console. Polls that see nothing new count towards the
// idle wait (scheduler.cpp), so a program polling in a tight loop sleeps
// between inputs and ticks instead of spinning.

#include "platform/machine/internal.h"
#include "platform/machine/session.h"

#include <algorithm>
#include <ctime>

namespace machine {
namespace {

// What this process saw at its last polls, to tell a repeated poll.
struct LastSeen {
    MouseReading mouse{-1, -1, -1};
    uint32_t ticks = UINT32_MAX;
    int shift_flags = -1;
    int64_t milliseconds = -1;
    int hundredths = -1;
    // getch's second byte of an extended key belongs to the program's
    // run-time library, not to the machine.
    bool has_pending_scan = false;
    uint8_t pending_scan = 0;
};
LastSeen last;

// The driver's screen centre for the current mode.
void CentreMouse(State& s) {
    bool ega = s.video.bios_mode == kBiosModeEga, vga = s.video.bios_mode == kBiosModeVga;
    s.mouse.x = 320;
    s.mouse.y = static_cast<int16_t>(ega ? 175 : vga ? 240 : 100);
}

bool KeyWaiting(const KeyboardState& k) {
    return k.head != k.tail;
}

} // namespace

Video& VideoMemory() {
    return Current().video;
}

void VideoChanged() {
    Video& v = VideoMemory();
    for (auto& page : v.dirty_rows)
        for (uint32_t& word : page)
            __atomic_store_n(&word, 0xFFFFFFFFu, __ATOMIC_RELEASE);
    ResetIdle(); // a program that draws is busy
    DisplayChanged();
}

void VideoRowsChanged(int page, int top, int bottom) {
    Video& v = VideoMemory();
    top = std::max(top, 0);
    bottom = std::min(bottom, kVideoHeight - 1);
    if (page < 0 || page >= kVideoPages) {
        VideoChanged();
        return;
    }
    for (int y = top; y <= bottom; ++y)
        __atomic_fetch_or(&v.dirty_rows[page][y / 32], 1u << (y % 32), __ATOMIC_RELEASE);
    ResetIdle();
    DisplayChanged();
}

Adapter DetectedAdapter() {
    return Current().adapter;
}

// ---- Mouse driver -------------------------------------------------------------------

int MouseReset() {
    State& s = Current();
    {
        LockGuard lock(s);
        if (!s.mouse.present)
            return 0;
        // The mickey ratio is left as it is: the speed chosen in the desktop's
        // settings holds for the whole machine, also after a program resets.
        s.mouse.show_counter = -1;
        s.mouse.rest_x = s.mouse.rest_y = 0;
        s.mouse.unread_count = 0;
        // In seamless mode the user's pointer is already over the window:
        // starting at the centre would put the next click where it is not.
        if (!PlaceMouseAtHostPointer(s))
            CentreMouse(s);
    }
    DisplayChanged();
    return 2;
}

void MouseShowPointer() {
    MouseState& m = Current().mouse;
    if (m.present && m.show_counter < 0) {
        ++m.show_counter;
        DisplayChanged();
    }
}

void MouseHidePointer() {
    MouseState& m = Current().mouse;
    if (m.present) {
        --m.show_counter;
        DisplayChanged();
    }
}

MouseReading MouseRead() {
    Pump();
    State& s = Current();
    MouseReading r;
    {
        LockGuard lock(s);
        MouseState& m = s.mouse;
        if (m.unread_count > 0) {
            const ButtonChange& c = m.unread[0];
            r = {c.buttons, c.x, c.y};
            std::copy(m.unread + 1, m.unread + m.unread_count, m.unread);
            --m.unread_count;
        } else {
            r = {m.buttons, m.x, m.y};
        }
    }
    bool same = r.buttons == last.mouse.buttons && r.x == last.mouse.x && r.y == last.mouse.y;
    last.mouse = r;
    if (same)
        IdlePoll();
    else
        ResetIdle();
    return r;
}

void MouseSetPosition(int x, int y) {
    // The host pointer over the window in seamless mode is the pointer; a
    // program that places it (every graphics start does) would otherwise
    // move it away from where the user sees it.
    State& s = Current();
    {
        LockGuard lock(s);
        if (PlaceMouseAtHostPointer(s)) {
            lock.Unlock();
            DisplayChanged();
            return;
        }
    }
    PostMousePosition(x, y);
}

void MouseSetTextPointer(int type, uint16_t screen_mask, uint16_t pointer_mask) {
    MouseState& m = Current().mouse;
    if (type == 0) { // the software pointer; the hardware cursor is not offered
        m.text_screen_mask = screen_mask;
        m.text_pointer_mask = pointer_mask;
        DisplayChanged();
    }
}

void MouseSetMickeys(int horizontal, int vertical) {
    MouseState& m = Current().mouse;
    m.mickeys_x = static_cast<int16_t>(std::clamp(horizontal, 1, 32767));
    m.mickeys_y = static_cast<int16_t>(std::clamp(vertical, 1, 32767));
}

bool MousePointerShown() {
    const MouseState& m = Current().mouse;
    return m.present && m.show_counter >= 0;
}

// ---- BIOS -------------------------------------------------------------------------------

uint8_t BiosVideoMode() {
    return Current().video.bios_mode;
}

void SetBiosVideoMode(uint8_t mode) {
    Current().video.bios_mode = mode;
    VideoChanged();
}

uint32_t BiosTicks() {
    Pump();
    State& s = Current();
    constexpr int64_t kDayMs = 86'400'000;
    int64_t day_ms = ((s.clock.epoch_ms + NowMs(s)) % kDayMs + kDayMs) % kDayMs;
    uint32_t ticks = static_cast<uint32_t>(day_ms * 1193180 / 65'536'000);
    if (ticks == last.ticks)
        IdlePoll(); // the classic busy wait for the next tick
    last.ticks = ticks;
    return ticks;
}

uint32_t KeyPresses() {
    State& s = Current();
    Pump();
    LockGuard lock(s);
    return s.keyboard.presses;
}

int bioskey(int command) {
    State& s = Current();
    for (;;) {
        Pump();
        {
            LockGuard lock(s);
            KeyboardState& k = s.keyboard;
            if (command == 2) {
                int flags = k.shift_flags & 0xFF;
                lock.Unlock();
                if (flags == last.shift_flags)
                    IdlePoll();
                last.shift_flags = flags;
                return flags;
            }
            if (command == 1) {
                if (KeyWaiting(k))
                    return k.words[k.head];
            } else if (KeyWaiting(k)) {
                uint16_t word = k.words[k.head];
                k.head = static_cast<uint8_t>((k.head + 1) % kKeyBufferSize);
                ResetIdle();
                return word;
            }
        }
        if (command == 1) {
            IdlePoll();
            return 0;
        }
        WaitFor(kNever, true);
    }
}

int kbhit() {
    if (last.has_pending_scan)
        return 1;
    return bioskey(1) != 0 ? 1 : 0;
}

int getch() {
    if (last.has_pending_scan) {
        last.has_pending_scan = false;
        return last.pending_scan;
    }
    int word = bioskey(0);
    if ((word & 0xFF) == 0 || (word & 0xFF) == 0xE0) {
        last.pending_scan = static_cast<uint8_t>(word >> 8);
        last.has_pending_scan = true;
        return 0;
    }
    return word & 0xFF;
}

void delay(unsigned milliseconds) {
    if (milliseconds > 0)
        WaitFor(NowMs(Current()) + milliseconds, false);
}

// ---- Memory and clock -------------------------------------------------------------------

uint32_t FreeMemory() {
    return Current().free_memory;
}

void SetFreeMemory(uint32_t bytes) {
    Current().free_memory = bytes;
}

DateTime Now() {
    State& s = Current();
    int64_t ms = s.clock.epoch_ms + NowMs(s);
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // DOS keeps the time of day in the timer ticks, so its hundredths move
    // about 18 times a second, at each tick, while the seconds stay true.
    constexpr int64_t kDayMs = 86'400'000;
    int64_t day_ms = (ms % kDayMs + kDayMs) % kDayMs;
    int64_t tick = day_ms * 1193180 / 65'536'000;
    int64_t tick_start_ms = (tick * 65'536'000 + 1193180 - 1) / 1193180;
    int64_t second_start_ms = day_ms / 1000 * 1000;
    int tick_hundredths = tick_start_ms > second_start_ms
                              ? static_cast<int>((tick_start_ms - second_start_ms) / 10)
                              : 0;
    DateTime when{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,      tm.tm_hour,
                  tm.tm_min,         tm.tm_sec,     tick_hundredths, tm.tm_wday};
    int hundredths = static_cast<int>(day_ms / 1000 * 100 + tick_hundredths);
    if (hundredths == last.hundredths)
        IdlePoll();
    last.hundredths = hundredths;
    return when;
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
    State& s = Current();
    int64_t set_ms = static_cast<int64_t>(timegm(&tm)) * 1000 + when.hundredths * 10;
    s.clock.epoch_ms = set_ms - NowMs(s);
    KeepClockOffset(set_ms);
    return true;
}

} // namespace machine
