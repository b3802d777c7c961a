/*
 * Keeps a button down for the machine until its press has lasted the minimum time. The caller's
 * MouseButtons holds all the state. ButtonReleased either clears the bit or marks it pending, and
 * a pending one ends only when ReleaseDue or a new press is called later.
 */
#include "host/mouse_buttons.h"

namespace host {
namespace {

int Index(int bit) {
    return bit == 1 ? 0 : bit == 2 ? 1 : 2;
}

// Wrap-safe "a is at or after b".
bool Reached(uint32_t a, uint32_t b) {
    // The unsigned difference wraps: 0x10 is 0x20 after 0xFFFFFFF0. This holds while the two times
    // are less than 2^31 ms apart.
    return static_cast<int32_t>(a - b) >= 0;
}

} // namespace

int ButtonPressed(MouseButtons& b, int bit, uint32_t now_ms) {
    b.down &= ~b.pending_release;
    b.pending_release = 0;
    b.down |= bit;
    b.pressed_at_ms[Index(bit)] = now_ms;
    return b.down;
}

int ButtonReleased(MouseButtons& b, int bit, uint32_t now_ms) {
    // A release without a press on record changes nothing.
    if (!(b.down & bit))
        return b.down;
    if (Reached(now_ms, b.pressed_at_ms[Index(bit)] + kMinPressMs))
        b.down &= ~bit;
    else
        b.pending_release |= bit;
    return b.down;
}

int ReleaseDue(MouseButtons& b, uint32_t now_ms) {
    int wait = -1;
    for (int bit = 1; bit <= 4; bit <<= 1) {
        if (!(b.pending_release & bit))
            continue;
        uint32_t due = b.pressed_at_ms[Index(bit)] + kMinPressMs;
        if (Reached(now_ms, due)) {
            b.pending_release &= ~bit;
            b.down &= ~bit;
        } else {
            int left = static_cast<int>(due - now_ms);
            wait = wait < 0 || left < wait ? left : wait;
        }
    }
    return wait;
}

} // namespace host
