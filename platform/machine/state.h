#pragma once
// The machine state record. One instance per machine session, in shared memory
// that the host creates and every program it starts inherits; every field is
// plain data with a fixed size so that the record means the same in every
// process that maps it.

#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"

#include <cstdint>
#include <pthread.h>

namespace machine {

// A change of the buttons that no program has read yet, with where the
// pointer was when it happened.
struct ButtonChange {
    uint8_t buttons = 0;
    int16_t x = 0, y = 0;
};
inline constexpr int kUnreadButtonChanges = 8;

struct MouseState {
    uint8_t present = 1;
    int16_t x = 0, y = 0;
    uint8_t buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
    // The changes of the buttons since the last read, oldest first. A
    // program that polls more slowly than the user clicks still reads every
    // press and release in turn, each where it happened: a click shorter
    // than the gap between two polls is seen down once, a double click stays
    // two clicks, and a drag starts on what was pressed, not where the
    // pointer has gone since.
    ButtonChange unread[kUnreadButtonChanges] = {};
    uint8_t unread_count = 0;
    int16_t show_counter = -1; // visible at 0
    int16_t mickeys_x = 8, mickeys_y = 16;
    // Relative motion not yet worth a whole pixel, in 1/8 mickey units.
    int32_t rest_x = 0, rest_y = 0;
    // The software text pointer: the cell under it becomes (cell AND screen
    // mask) XOR pointer mask, character in the low byte.
    uint16_t text_screen_mask = 0x77FF, text_pointer_mask = 0x7700;
};

inline constexpr int kKeyBufferSize = 32;
struct KeyboardState {
    uint16_t words[kKeyBufferSize] = {}; // scan << 8 | ascii
    uint8_t head = 0, tail = 0;
    uint16_t shift_flags = 0;
    // Every key pressed, buffered or kept by the host for itself (Alt+Enter),
    // so that a program can tell Alt held with another key from Alt alone.
    uint32_t presses = 0;
};

struct ClockState {
    int64_t epoch_ms = 0;       // machine milliseconds since 1970 at now_ms == 0
    int64_t now_ms = 0;         // virtual time: machine time since the session started
    int64_t real_start_ns = 0;  // real time: CLOCK_MONOTONIC at the session's start
    char offset_file[512] = {}; // host file of the battery clock; empty: none kept
};

struct DosState {
    uint8_t current_drive = 2;
    char root[kDriveCount][512] = {};
    char current_dir[kDriveCount][68] = {};
    char printer_spool[512] = {};
    uint8_t write_protected[kDriveCount] = {};
};

// ---- Scheduler ------------------------------------------------------------------
// Every thread of the session that runs machine code has a slot. Machine time
// advances only while no slot is running (see scheduler.cpp).

inline constexpr int kSlotCount = 48;
inline constexpr int64_t kNever = INT64_MAX;

enum class SlotMode : uint8_t { Free, Running, Waiting, Blocked };

struct Slot {
    int32_t pid = 0;
    SlotMode mode = SlotMode::Free;
    uint8_t observer = 0;        // the script runner: woken only when nothing else is due
    uint8_t wake_on_input = 0;   // while waiting: any delivered input wakes it
    uint8_t wake_on_change = 0;  // observer: a display or session change wakes it
    uint8_t pumped = 0;          // its standard output is a pipe that its parent reads
    uint8_t self_registered = 0; // freed by its own process, not by a parent
    uint8_t stalled = 0;         // woken because nothing could ever wake it
    // A child's slot: the slot of the parent blocked on it, running again as
    // soon as this slot is freed, however the child ended.
    int8_t parent_slot = -1;
    int32_t parent_pid = 0;
    int64_t wake_at_ms = kNever;
    uint32_t input_seen = 0, video_seen = 0, status_seen = 0;
    uint32_t futex = 0; // bumped and woken to end the slot's wait
};

struct SchedulerState {
    pthread_mutex_t lock; // process-shared and robust; initialised by the creator
    Slot slots[kSlotCount];
    uint32_t input_seq = 0;  // bumped by every delivered input
    uint32_t status_seq = 0; // bumped when the start command ends
};

// ---- Queued input ---------------------------------------------------------------------

enum class InputKind : uint8_t { Move, Buttons, Key, Shift, Toggle };
struct InputEvent {
    int64_t at_ms = 0;
    InputKind kind = InputKind::Move;
    int32_t a = 0, b = 0;
};
inline constexpr int kInputCapacity = 8192;
struct InputQueue {
    InputEvent events[kInputCapacity];
    uint32_t count = 0;        // events[0 .. count) in time order
    int64_t script_end_ms = 0; // where the next queued script line starts
};

// ---- What the host shares with the programs -------------------------------------------------
struct HostState {
    uint8_t command_ended = 0;
    int32_t command_status = 0;
    int64_t input_posted_ns = 0;  // CLOCK_MONOTONIC when the last input was delivered
    uint32_t display_futex = 0;   // bumped for the host's display thread
    uint32_t display_waiting = 0; // 1 while the display thread sleeps on it
    // The window as the host last showed it, and whether a program outside
    // the machine (DOSBox) has the screen for now (see screen.h).
    uint8_t window_shown = 0, window_fullscreen = 0, screen_lent = 0;
    int32_t window_scale = 1, window_x = 0, window_y = 0;
    char outside_program[16] = {}; // the MS-DOS program DOSBox runs, if any
    int32_t outside_pid = 0;       // and DOSBox's process
    int32_t stopped_pid = 0;       // the process the stop key stopped last
    // The orderly close: the host asks (the window closed, a signal), the
    // desktop's main loop sees it and answers once its Exit has written what
    // Exit writes.
    uint8_t close_requested = 0;
    uint8_t close_answered = 0;
    // In seamless mode, where the host pointer is over the machine's picture,
    // in 1/kPointerShareUnit of its width and height; pointer_over is 0 when
    // it is elsewhere, or the mouse is captured (see PostHostPointer).
    uint8_t pointer_over = 0;
    int32_t pointer_x_share = 0, pointer_y_share = 0;
};

inline constexpr uint32_t kStateMagic = 0x4B525645; // "KRVE"
inline constexpr uint32_t kStateVersion = 6;

struct State {
    uint32_t magic = kStateMagic;
    uint32_t version = kStateVersion;
    uint64_t size = sizeof(State);
    Adapter adapter = Adapter::Vga;
    uint8_t virtual_time = 1;
    uint32_t free_memory = 420 * 1024;
    Video video;
    MouseState mouse;
    KeyboardState keyboard;
    ClockState clock;
    DosState dos;
    SchedulerState scheduler;
    InputQueue input;
    HostState host;
};

// The attached machine (created on first use when there is none).
State& Current();

} // namespace machine
