#pragma once
// Message boxes, the system's way of telling the user about errors in
// graphics mode, and the progress bar control's drawing.
//
// A message is strings[0], the window title (may be empty), and the lines
// strings[1] .. strings[n], centred and 12 pixels apart. The box waits until
// a control of its window ends the dialog loop. None of these saves the
// caller's ControlList: a caller whose window must stay usable wraps them in
// the nested-dialog protocol (window.h). n = -1 means every line given.

#include "toolkit/window.h"

#include <string>
#include <vector>

namespace toolkit {

// From "message.win". Returns at once when the window cannot be opened.
void MessageBox(const std::vector<std::string>& strings, int n = -1);
// From "message2.win", with room for up to six lines.
void MessageBoxTall(const std::vector<std::string>& strings, int n = -1);
// From "message0.win"; WindowOpen's box when memory is short.
void MemoryErrorBox(const std::vector<std::string>& strings, int n = -1);

// Draws a progress bar filled to percent (clamped to 0..100) with the
// percentage written over it.
void ProgressDraw(const Control& bar, int percent);

} // namespace toolkit
