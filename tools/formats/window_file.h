#pragma once
// Window definition files (.WIN): a frame rectangle and the control records of
// a dialog, in absolute pixels of the 640 x 480 layout.
//
// Source form, one line each:
//   frame X1 Y1 X2 Y2
//   TYPE X1 Y1 X2 Y2 ["TEXT"] [keys KEY...] [group N] [left | option N] [exit [N]]  # INDEX
// TYPE is button, checkbox, field, list, vscroll, hscroll, progress, label,
// groupbox or icon. A KEY is ENTER, ESC, TAB, BACKSPACE, SPACE, a one-character
// string or a number; at most three. "left" puts a check box's label left of
// its box. A trailing comment that starts with a number is the control's index
// in the window and is checked.

#include "tools/formats/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kMaxControls = 64;
inline constexpr size_t kMaxControlText = 255;

struct ControlRecord {
    uint8_t type = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    std::array<uint8_t, 3> keys{};
    uint8_t group = 0;
    uint8_t option = 0;
    uint8_t exit = 0;
    bool operator==(const ControlRecord&) const = default;
};

struct WindowFile {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<ControlRecord> controls;
    bool operator==(const WindowFile&) const = default;
};

// The control type's source name ("button"), or empty for a number that is
// not a control type.
std::string_view ControlTypeName(int type);
int ControlTypeByName(std::string_view name); // -1 when unknown

// Besides the syntax, the compiler checks the design: the frame lies on the
// 640 x 480 screen and still fits a 640 x 350 one after the loader's upward
// shift, and every control lies inside the frame.
Result<WindowFile> ParseWindowSource(std::string_view text, std::string_view file);
std::string WindowSource(const WindowFile& window);

std::vector<uint8_t> WindowBytes(const WindowFile& window);
// Takes any bytes; a file the loader would misread is refused with its offset.
Result<WindowFile> ReadWindowBytes(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
