#pragma once
// Windows and their controls. Every dialog is a window whose frame and controls
// come from a window definition file (.win) in the current directory. Windows
// nest strictly: each saves the screen area beneath it when it opens and puts
// it back when it closes, so the last opened is closed first. Only the
// controls of the most recently opened window are live, in ControlList.
// The .win file's layout is platform/formats/window_file.h.

#include "platform/formats/window_file.h"
#include "toolkit/state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

enum class ControlType : uint8_t {
    PushButton = 0,
    CheckBox = 1,
    TextField = 2,
    ListBox = 3,
    VScrollBar = 4,
    HScrollBar = 5,
    ProgressBar = 6,
    Label = 8,
    GroupBox = 9,
    Icon = 10,
};
inline constexpr int kControlTypeCount = 11; // 7 is not a type

// One control of the current window, in absolute screen pixels (inclusive).
struct Control {
    ControlType type = ControlType::Label;
    uint8_t key1 = 0, key2 = 0, key3 = 0; // Enter (13) and Esc (27) press it in the dialog loop
    int value = 0;              // check boxes and icons 1/0; scroll bars the thumb offset in pixels
    uint8_t group = 0;          // one-of-many group of check boxes and icons; 0 = independent
    uint8_t option = 0;         // check boxes: not 0 = label left of the box
    uint8_t exit = 0;           // not 0 = a click ends the dialog loop at once
    std::string text;           // caption, label, icon file name; a text field's contents
    std::vector<uint8_t> image; // icons: the 32 x 32 picture as an image block
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // List boxes: what Up (-1) and Down (+1) do while the list has the
    // keyboard focus; set by the dialog that owns the list's rows.
    std::function<void(int step)> on_step;
    // List boxes: a letter or digit typed while the list has the focus;
    // the owner moves the selection to the next row that starts with it
    // (ListRowWithLetter).
    std::function<void(char letter)> on_letter;
    // Keys offered to the control while it has the keyboard focus, before
    // the loop's own meaning of them (Tab, Shift+Tab, Enter and Esc never
    // reach it): ch, or 0 and an extended key's scan code. True when the
    // control used the key. Set by the dialog that draws the control's inside.
    std::function<bool(int ch, int scan)> on_key;
    // A control with stops of its own (the help page's links): Tab or
    // Shift+Tab asks it for its next (+1) or previous (-1) stop, from its
    // first or last when the focus arrives; false when it has none further
    // that way (it then holds none) and the focus goes on past it. It marks
    // its stop itself with on_focus_mark (drawn and removed by the same
    // call, in XOR) in place of the dotted frame.
    std::function<bool(int step)> on_tab;
    std::function<void()> on_focus_mark;
};

// One open window. The frame is in absolute screen pixels, inclusive; an empty
// title means no title bar. The window owns its controls, its saved screen
// area and its title, all freed by WindowClose (FrameClose for a bare frame).
struct Window {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<uint8_t> saveUnder;
    std::string title;
    std::vector<std::unique_ptr<Control>> controls;
    // Keys the dialog loop leaves unused, offered to the window's owner:
    // extended keys, Space on a focused control that has no use for it, and
    // Enter or Esc when no control carries them. The index of a control
    // ends the loop as if that control had been chosen; -1 leaves the key.
    std::function<int(int ch, int scan)> on_key;
};

inline constexpr int kMaxControls = formats::kMaxControls;
inline constexpr int kTextFieldCapacity = 256; // characters a text field can hold

// Opens the window of a .win file with its controls drawn, or returns nullptr
// (nothing drawn, ControlList unchanged) when the file is missing or malformed:
// truncated, more than 64 controls, a text over 255 bytes, an unknown type.
// On a screen under 480 lines the layout moves up; no window top lies above
// row 20. When the free memory is below the window's estimate it shows the
// memory error box (if even that fits) and returns nullptr. The viewport is
// left at the whole screen, so controls are in absolute coordinates.
Window* WindowOpen(std::string_view file_name, std::string_view title);

// A control that a dialog addresses by its index in its window file, and the
// kind it must be; kAnyKind for one used only for its place on the screen.
struct ControlSlot {
    int index = 0;
    std::optional<ControlType> type;
};
inline constexpr std::optional<ControlType> kAnyKind = std::nullopt;
// WindowOpen for a dialog that addresses its controls by index: also nullptr
// when the file lacks a control of the layout or holds another kind there.
// Such a window is closed again at once (as WindowClose does), so the dialog
// gives up as it does for a missing file and never reaches past ControlList.
Window* WindowOpen(std::string_view file_name, std::string_view title,
                   std::span<const ControlSlot> layout);
// Frees the window's controls, sets ControlCount to 0, then FrameClose.
// Nothing happens for nullptr.
void WindowClose(Window* window);
// A frame with background, frame lines and title bar (when the title is not
// empty), width x height pixels at (x, y); -1 centres on that axis. Leaves the
// viewport at the client area, clipped, and the colour WindowText.
Window* FrameOpen(std::string_view title, int width, int height, int x, int y);
// Puts the saved screen area back and frees the window. Nothing for nullptr.
void FrameClose(Window* window);
// Repaint title bar and frame in the active or the inactive colours; the
// client area is not touched.
void WindowPaintActive(Window* window);
void WindowPaintInactive(Window* window);
// Replaces the title and repaints the title bar (nothing painted when empty).
void WindowSetTitle(Window* window, std::string_view title);
// Moves the window and the controls of ControlList by (dx, dy), kept on the
// screen (between ScreenMinX/Y and ScreenMaxX/Y).
void WindowMove(Window* window, int dx, int dy);

// The nested-dialog protocol, for a dialog on top of a window whose controls
// must survive: WindowPaintInactive(parent); saved = ControlsSave(); open, run
// and close the child (or call a standard dialog); ControlsRestore(saved);
// WindowPaintActive(parent). The controls themselves are not copied.
struct SavedControls {
    int count = 0;
    std::vector<Control*> controls;
};
SavedControls ControlsSave();
void ControlsRestore(const SavedControls& saved);

} // namespace toolkit
