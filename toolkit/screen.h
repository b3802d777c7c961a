#pragma once
// The bottom of the window toolkit: opening and closing the 16-colour graphics
// screen, the system palette, and the mouse driver wrapped so that every other
// part can ask where the pointer is and hide it while it draws. The clock saver
// links this layer alone, so it depends on nothing else of the toolkit.

#include "toolkit/state.h"

#include <cstdint>

namespace toolkit {

// Button bits of MousePoll.
inline constexpr int kLeftButton = 4;
inline constexpr int kRightButton = 16;

// Opens graphics with (driver, mode), or the detected adapter's best mode when
// detect is not 0; sets the screen values, the palette on EGA and VGA, a
// two-colour scheme below 16 colours, and leaves the mouse present with the
// pointer shown in the middle of the screen. When graphics cannot be opened it
// prints the library's message framed by "\n\r" and ends the program with
// exit code 0.
void GraphicsOpen(int driver, int mode, int detect);
// Hides the pointer, makes the mouse absent, clears the viewport and returns
// to text mode.
void GraphicsClose();
// Palette entries 1 to 14 mapped to DAC entries 1 to 14 with the system's
// levels; 0 and 15 stay as the adapter has them.
void PaletteSetup();

// Resets the driver and puts the pointer at (column, row): pixels in a
// graphics mode, character cells in a text mode. The mouse stays absent when
// the driver reports none. The pointer is left hidden, as the driver's reset
// leaves it.
void MouseInit(int row, int column);
void MouseShutdown(); // hides the pointer, then the mouse is absent
// The driver's nesting show and hide calls; nothing while the mouse is absent.
void MouseShow();
void MouseHide();
// Button bits (kLeftButton, kRightButton, both, or 0; the middle button is
// ignored) and the pointer position into MouseX/MouseY. With wait_release 1
// and a button down it returns only when every button is up, the bits those of
// the press and the position that of the release. 0 while the mouse is absent.
int MousePoll(int wait_release);
// Mickeys per 8 pixels, horizontally and vertically.
void MouseSetSpeed(int horizontal, int vertical);
// Polls; when the pointer is within 32 pixels of the rectangle (bounds
// inclusive) hides it and returns 1, else returns 0. The caller shows the
// pointer again after drawing when it got 1.
int MouseHideNear(int x1, int y1, int x2, int y2);
// The BIOS timer tick count: 18.2 a second, counting from midnight.
uint32_t BiosTicks();

// Keeps the pointer hidden while a guard lives; made by the two calls below.
struct PointerHidden {
    explicit PointerHidden(bool now_hidden) : hidden(now_hidden) {}
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;
    ~PointerHidden();
    bool hidden;
};
// The drawing rule of the controls: hides the pointer only when it is closer
// than 32 pixels to the rectangle about to be painted (bounds strict), so that
// distant repaints do not make it flicker.
[[nodiscard]] PointerHidden HidePointerNear(int x1, int y1, int x2, int y2);
// Large areas (windows, message text) hide it unconditionally.
[[nodiscard]] PointerHidden HidePointer();

} // namespace toolkit
