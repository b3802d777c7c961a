#pragma once
// The readable source of window definition files (.WIN); the bytes are
// platform/formats/window_file.h.
//
// Source form, one line each:
//   frame X1 Y1 X2 Y2
//   TYPE X1 Y1 X2 Y2 ["TEXT"] [keys KEY...] [group N] [left | option N] [exit [N]]  # INDEX
// TYPE is button, checkbox, field, list, vscroll, hscroll, progress, label,
// groupbox or icon. A KEY is ENTER, ESC, TAB, BACKSPACE, SPACE, a one-character
// string or a number; at most three. "left" puts a check box's label left of
// its box. A trailing comment that starts with a number is the control's index
// in the window and is checked.

#include "platform/formats/window_file.h"

#include <string>
#include <string_view>

namespace formats {

// Besides the syntax, the compiler checks the design: the frame lies on the
// 640 x 480 screen and still fits a 640 x 350 one after the loader's upward
// shift, and every control lies inside the frame.
Result<WindowFile> ParseWindowSource(std::string_view text, std::string_view file);
std::string WindowSource(const WindowFile& window);

} // namespace formats
