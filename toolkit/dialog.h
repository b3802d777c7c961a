#pragma once
// The modal dialog loop. It knows nothing about a particular dialog: it
// reports which control ended it by its index in ControlList, and the caller
// decides what that means, often calling it again (after scrolling a list,
// say). Its state is in the toolkit's record (state.h).

#include "toolkit/window.h"

#include <cstdint>
#include <functional>

namespace toolkit {

// Two presses on a list box within this many BIOS ticks are a double click.
inline constexpr uint32_t DoubleClickTicks = 7;

// Runs until a control ends the loop and returns its index: a control with
// the exit flag, a push button released inside, a scroll bar after it moved,
// or the first control whose keys hold Enter or Esc (Alt+F4 being Esc) when
// that is typed. The keyboard focus starts where the window's last run left
// it, else on its first field, list or default button (dialog_focus.cpp),
// and moves with Tab, Shift+Tab and clicks. Typing goes to the focused text
// field, the only one that shows the text cursor: one that the window's last
// run left standing in another field is taken off as the next run starts.
// Dragging the title bar moves the window. -1 only after a double click on
// a list box without the exit flag.
int DialogRun(Window* window);
// For a window shown while work goes on (printing, copying): a waiting key
// is read, Esc giving the control that carries it and any other key
// dropped; else -1 at once when no mouse button is down, else handles the
// click as DialogRun does (no typing, no cursor) and returns -1 when the
// button is up again or a key is waiting.
int DialogPoll(Window* window);

// Puts the keyboard focus on control `index` of the window when its next
// loop starts (-1: no focus), as if Tab had reached it.
void DialogFocus(const Window* window, int index);

} // namespace toolkit
