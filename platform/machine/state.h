#pragma once
// The machine state record. One instance per machine session; every field is
// plain data with fixed sizes so that the record can live in shared memory.

#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"

#include <cstdint>

namespace machine {

struct MouseState {
    uint8_t present = 1;
    int16_t x = 0, y = 0;
    uint8_t buttons = 0;       // bit 0 left, bit 1 right, bit 2 middle
    int16_t show_counter = -1; // visible at 0
    int16_t mickeys_x = 8, mickeys_y = 16;
};

inline constexpr int kKeyBufferSize = 32;
struct KeyboardState {
    uint16_t words[kKeyBufferSize] = {}; // scan << 8 | ascii
    uint8_t head = 0, tail = 0;
    uint8_t pending_scan = 0; // getch's second byte of an extended key
    uint8_t has_pending = 0;
    uint16_t shift_flags = 0;
};

struct ClockState {
    int64_t epoch_ms = 0; // machine milliseconds since 1970 at now_ms == 0
    int64_t now_ms = 0;   // machine time since the session started
};

struct DosState {
    uint8_t current_drive = 2;
    char root[kDriveCount][512] = {};
    char current_dir[kDriveCount][68] = {};
    char printer_spool[512] = {};
};

struct State {
    Adapter adapter = Adapter::Vga;
    uint8_t virtual_time = 1;
    uint32_t free_memory = 420 * 1024;
    Video video;
    MouseState mouse;
    KeyboardState keyboard;
    ClockState clock;
    DosState dos;
};

// The attached machine (created on first use when there is none).
State& Current();

} // namespace machine
