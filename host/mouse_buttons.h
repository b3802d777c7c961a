#pragma once
// The window's mouse buttons as the machine sees them. Touchpad taps and
// synthetic clicks bring their release at once, while the programs follow a
// held button by polling, so a press is held at least kMinPressMs before its
// release reaches the machine.

#include <cstdint>

namespace host {

inline constexpr uint32_t kMinPressMs = 40;

struct MouseButtons {
    int down = 0;            // bits the machine sees: 1 left, 2 right, 4 middle
    int pending_release = 0; // released by the person, still held for the machine
    uint32_t pressed_at_ms[3] = {};
};

// The bits the machine should see now, after a press or a release at `now_ms`
// (ms of a clock that wraps like SDL's). A release that comes too soon is kept
// pending; a new press first lets go of every pending release.
int ButtonPressed(MouseButtons& b, int bit, uint32_t now_ms);
int ButtonReleased(MouseButtons& b, int bit, uint32_t now_ms);
// Lets go of the pending releases that are due; returns the milliseconds until
// the next one, or -1 when none is pending.
int ReleaseDue(MouseButtons& b, uint32_t now_ms);

} // namespace host
