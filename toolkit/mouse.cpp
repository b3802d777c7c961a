// The mouse driver as the toolkit sees it: presence, polling with conversion
// from driver coordinates, and the pointer-hiding rules of drawing code.

#include "platform/machine/machine.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

// Driver units per screen unit: character cells of 16 x 8 in the 40-column
// modes, 8 x 8 in the 80-column and monochrome modes, pixels otherwise.
struct DriverScale {
    int x = 1, y = 1;
    bool text = false;
};

DriverScale ScaleOf(uint8_t video_mode) {
    switch (video_mode) {
    case 0:
    case 1:
        return {16, 8, true};
    case 2:
    case 3:
    case 7:
        return {8, 8, true};
    default:
        return {1, 1, false};
    }
}

MouseDriverState& Driver() {
    return Kit().mouse;
}

} // namespace

void MouseInit(int row, int column) {
    Driver().present = false;
    Driver().video_mode = machine::BiosVideoMode();
    if (machine::MouseReset() == 0)
        return;
    DriverScale scale = ScaleOf(Driver().video_mode);
    machine::MouseSetPosition(column * scale.x, row * scale.y);
    // In a text mode the pointer is character 27 in yellow on black.
    machine::MouseSetTextPointer(0, 0x0000, 0x0E1B);
    Driver().present = true;
}

void MouseShutdown() {
    machine::MouseHidePointer();
    Driver().present = false;
}

void MouseShow() {
    if (Driver().present)
        machine::MouseShowPointer();
}

void MouseHide() {
    if (Driver().present)
        machine::MouseHidePointer();
}

int MousePoll(int wait_release) {
    if (!Driver().present)
        return 0;
    machine::MouseReading reading = machine::MouseRead();
    int bits = 0;
    if (reading.buttons != 0) {
        if (reading.buttons & 1)
            bits += kLeftButton;
        if (reading.buttons & 2)
            bits += kRightButton;
        if (wait_release == 1)
            while (reading.buttons != 0)
                reading = machine::MouseRead();
    }
    ToolkitState& kit = Kit();
    DriverScale scale = ScaleOf(kit.mouse.video_mode);
    if (scale.text) {
        kit.mouse.text_row = reading.y / scale.y;
        kit.mouse.text_column = reading.x / scale.x;
    } else {
        kit.MouseX = reading.x;
        kit.MouseY = reading.y;
    }
    return bits;
}

void MouseSetSpeed(int horizontal, int vertical) {
    if (Driver().present)
        machine::MouseSetMickeys(horizontal, vertical);
}

int MouseHideNear(int x1, int y1, int x2, int y2) {
    MousePoll(0);
    const ToolkitState& kit = Kit();
    if (x1 - 32 <= kit.MouseX && kit.MouseX <= x2 + 32 && y1 - 32 <= kit.MouseY &&
        kit.MouseY <= y2 + 32) {
        MouseHide();
        return 1;
    }
    return 0;
}

uint32_t BiosTicks() {
    return machine::BiosTicks();
}

PointerHidden::~PointerHidden() {
    if (hidden)
        MouseShow();
}

PointerHidden HidePointerNear(int x1, int y1, int x2, int y2) {
    MousePoll(0);
    const ToolkitState& kit = Kit();
    if (x1 - 32 < kit.MouseX && kit.MouseX < x2 + 32 && y1 - 32 < kit.MouseY &&
        kit.MouseY < y2 + 32) {
        MouseHide();
        return PointerHidden(true);
    }
    return PointerHidden(false);
}

PointerHidden HidePointer() {
    MouseHide();
    return PointerHidden(true);
}

} // namespace toolkit
