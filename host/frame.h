#pragma once
// What the window shows, as 32-bit pixels: the visible graphics page through
// the palette and the DAC, or the text console with its cursor and blinking
// characters; the mouse pointer over either when the driver's counter says
// it is shown. No SDL here, so that tests can look at frames.

#include "platform/machine/state.h"

#include <cstdint>
#include <vector>

namespace host {

struct Frame {
    int width = 0, height = 0;  // 640 x 480 or 350 in graphics, 640 x 400 in text
    std::vector<uint32_t> argb; // rows top down, 0xAARRGGBB
};

struct FrameLook {
    bool cursor_on = true; // the blinking cursor's phase
    bool blink_on = true;  // the phase of characters with the blink attribute
};

void ComposeFrame(const machine::Video& video, const machine::MouseState& mouse,
                  const FrameLook& look, Frame* frame);

} // namespace host
