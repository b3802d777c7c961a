#pragma once
// What the toolkit's own files share and no other part uses: drawing helpers
// in scheme colours, the table of control kinds, and the dialog loop's state
// as the per-kind click handlers see it.

#include "platform/formats/window_file.h"
#include "toolkit/scheme.h"
#include "toolkit/window.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// ---- Drawing helpers (8 x 8 font at size 1, solid thin lines, copy mode) ------
void Fill(int x1, int y1, int x2, int y2, int colour);
void Line(int x1, int y1, int x2, int y2, int colour);
void Frame(int x1, int y1, int x2, int y2, int colour); // a rectangle's outline
// Text justified by the library's horizontal constant, centred vertically.
void Text(int x, int y, std::string_view text, int colour, int horizontal);
int TextWidth(std::string_view text);
// Two-pixel edge: A paints bottom and right, B top and left (over A).
void TwoPixelEdge(int x1, int y1, int x2, int y2, int a, int b);
// A raised bevel inside a rectangle, in ButtonShadow and ButtonLight.
void RaisedBevel(int x1, int y1, int x2, int y2);
void WholeScreen(int clip);
std::vector<uint8_t> Capture(int x1, int y1, int x2, int y2);
// A w x h image block of one colour, in the graphics library's layout.
std::vector<uint8_t> SolidBlock(int w, int h, int colour);

// ---- The dialog loop, as the per-kind click handlers see it ---------------------
struct DialogLoopState {
    int active_field = -1; // index of the text field that receives typing
    bool typing = true;    // DialogPoll has no active field and no cursor
    int focus = -1;        // the control with the keyboard focus; -1 none
    bool framed = false;   // whether its dotted frame is drawn now
    Window* window = nullptr;
};

enum class ClickOutcome {
    Continue,  // the pass goes on
    End,       // the loop ends with this control after the pass
    EndAtOnce, // the loop ends with this control now (scroll bars)
};

// Erases the active field's cursor when it is shown.
void CursorHide(const Control& field);

// ---- Control kinds ------------------------------------------------------------------
using SchemeColour = int16_t ColourSchemeRecord::*;

// Whether Tab stops at a control of the kind.
enum class FocusStop : uint8_t {
    Never,
    Always,
    // Only one that ends the loop or has keys of its own: a list that does
    // neither only shows a picture (the icon editor's icon at actual size).
    WhenActive,
};
// Whether a press on a control of the kind takes the focus there.
enum class ClickFocus : uint8_t {
    Never,
    Always,
    // Only with a caption of more than one character: the small arrow buttons
    // and colour swatches work on the control beside them.
    Captioned,
};

struct ControlKind {
    bool is_type = false;  // 7 is not a control type
    bool hittable = false; // labels and group boxes are never under the pointer
    SchemeColour text = &ColourSchemeRecord::WindowText;
    SchemeColour back = &ColourSchemeRecord::WindowBack;
    int clear_inset = 1; // ControlClear leaves the outline (a field its edge, a label nothing)
    int text_indent = 4; // ControlText's left margin
    void (*draw)(Control& control) = nullptr; // the look of a new control
    // What a press on it does in the dialog loop (nullptr: nothing).
    ClickOutcome (*click)(int index, DialogLoopState& loop) = nullptr;
    FocusStop focus_stop = FocusStop::Never;
    ClickFocus click_focus = ClickFocus::Never;
    // What Space does while it has the focus (nullptr: nothing of its own):
    // the index that ends the loop, or nothing.
    std::optional<int> (*space)(int index) = nullptr;
};

// nullptr for a byte that is no control type.
const ControlKind* KindOf(uint8_t type);
const ControlKind& KindOf(ControlType type);

// Click handlers of the kinds (control_track.cpp).
ClickOutcome ButtonClick(int index, DialogLoopState& loop);
ClickOutcome CheckBoxClick(int index, DialogLoopState& loop);
ClickOutcome TextFieldClick(int index, DialogLoopState& loop);
ClickOutcome VScrollClick(int index, DialogLoopState& loop);
ClickOutcome HScrollClick(int index, DialogLoopState& loop);
ClickOutcome IconClick(int index, DialogLoopState& loop);
// Space on the focused control of the kinds that use it (dialog_focus.cpp).
std::optional<int> ButtonSpace(int index);
std::optional<int> CheckBoxSpace(int index);
std::optional<int> ListSpace(int index);
std::optional<int> IconSpace(int index);
// An icon's selection logic, also run for icons with the exit flag.
void IconTrack(Control& icon);
// A check box's toggle, with the rest of its one-of-many group cleared.
void CheckBoxToggle(Control& box);

// ---- Keyboard focus (dialog_focus.cpp) --------------------------------------------
// What Tab, Shift+Tab, Space and the list arrows do in the dialog loop: ch is
// the character, or 0 with scan the extended key's scan code. Sets *handled
// when the key meant something here; returns a control that ends the loop.
std::optional<int> FocusKey(int ch, int scan, DialogLoopState& loop, bool* handled);
// The focus frame drawn or removed (the same call, in XOR).
void FocusFrameToggle(int index);
// The loop's focus frame drawn (on) or taken off, as it is not already.
void FrameShow(DialogLoopState& loop, bool on);
// Moves the focus to control `index` (-1: none), its frame following when it
// is drawn; a text field becomes the field that takes the typing, with its
// cursor shown at once, and any other control leaves none.
void FocusSet(DialogLoopState& loop, int index);
// Where the focus starts in a window whose last loop left none: the first
// text field in visual order, else the first list, else the default button,
// else the first control that can take it; -1 when none can.
int FocusStart();
// Whether a press on the control moves the focus there.
bool TakesClickFocus(const Control& c);
// What a window's last loop left behind (FocusMemory, state.h).
FocusMemory FocusRecall(const Window* window);
void FocusRemember(const Window* window, FocusMemory memory);
// The window owner's use of a key (Window::on_key): a control that ends the
// loop, or -1.
int WindowKey(const DialogLoopState& loop, int ch, int scan);
void FocusForget(const Window* window);

// ---- Window files ---------------------------------------------------------------------
// The layout and its records are the data files' own (platform/formats).
using formats::ControlRecord;
using formats::WindowFile;
// The parsed file, or nothing when it is truncated, declares more than 64
// controls, holds a text over 255 bytes or a type that is none. Bytes after
// the last control are left unread.
std::optional<WindowFile> ParseWindowFile(std::span<const uint8_t> bytes);
// The window file read through the DOS services; nothing when it is missing
// or ParseWindowFile refuses it.
std::optional<WindowFile> ReadWindowFile(std::string_view file_name);
// The 32 x 32 picture of an icon file, or a square of WindowBack when the file
// is missing, short, or holds a block of another size.
std::vector<uint8_t> LoadIconImage(std::string_view file_name);

// ---- Message lines ----------------------------------------------------------------------
// Writes lines centred on the window's centre column, 12 pixels apart, the
// first `offset` pixels above its centre row, in WindowText.
void MessageLines(const Window& window, const std::vector<std::string>& lines, int offset);
// strings[first] .. strings[first + n - 1]; n = -1 or more than given: all.
std::vector<std::string> LinesOf(const std::vector<std::string>& strings, int first, int n);
// The first line's distance above the centre of a message box or question.
inline int MessageOffset(bool titled) {
    return titled ? 20 : 35;
}

} // namespace toolkit
