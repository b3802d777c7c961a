// The keyboard focus of the dialog loop. Tab and Shift+Tab move it in file
// order over the controls that can act; a dotted frame drawn in XOR just
// outside the control shows it, so the control's own look never changes and
// the frame comes off by drawing it again.
//
//   focused control   Space                       Up / Down
//   push button       pressed: ends the loop      -
//   check box         toggles                     -
//   icon              as a click (an exit icon    -
//                     ends the loop)
//   text field        types a blank (the caret    -
//                     follows the focus)
//   list box          as a double click on its    the owner's on_step(-1 / +1)
//                     selected line (a file
//                     chooser opens a directory)
//   slider            -                           -  (Left / Right: its owner's on_key)
//
// A control whose owner set on_key sees every other key first while it has
// the focus, and what it uses goes no further. A control with stops of its
// own (on_tab) keeps the focus while Tab walks them and marks them itself.
// What nothing here uses goes to the window's owner (Window::on_key).

#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace toolkit {
namespace {

constexpr int kTab = 9, kSpace = 32;
constexpr int kScanShiftTab = 0x0F, kScanUp = 0x48, kScanDown = 0x50;
constexpr int kFrameGap = 2;
constexpr unsigned kPressedLookMs = 100;

Control& At(int index) {
    return *ControlList[static_cast<size_t>(index)];
}

bool Focusable(const Control& c) {
    switch (c.type) {
    case ControlType::PushButton:
    case ControlType::CheckBox:
    case ControlType::TextField:
    case ControlType::ListBox:
    case ControlType::HScrollBar:
    case ControlType::Icon:
        return true;
    default:
        return false;
    }
}

// The next control that can take the focus; one with stops of its own is
// asked to start at its first (or last) and passed when it has none.
int NextFocus(int from, int step) {
    for (int k = 1; k <= ControlCount; ++k) {
        int i = from < 0 && step < 0 ? ControlCount - k : from + step * k;
        i = ((i % ControlCount) + ControlCount) % ControlCount;
        Control& c = At(i);
        if (Focusable(c) && (!c.on_tab || c.on_tab(step)))
            return i;
    }
    return -1;
}

void MoveFocus(DialogLoopState& loop, int step) {
    int from = loop.focus;
    FocusFrameToggle(from);
    bool inside = from >= 0 && At(from).on_tab && At(from).on_tab(step);
    int to = inside ? from : NextFocus(from, step);
    loop.focus = to;
    if (to < 0)
        return;
    FocusFrameToggle(to);
    if (At(to).type == ControlType::TextField && loop.typing && to != loop.active_field) {
        if (loop.active_field >= 0)
            CursorHide(At(loop.active_field));
        loop.active_field = to;
    }
}

// Whether Space means something of the control's own kind.
bool Pressable(const Control& c) {
    return c.type == ControlType::PushButton || c.type == ControlType::CheckBox ||
           c.type == ControlType::Icon ||
           // A list with stops of its own (the help page's links) leaves
           // Space to its owner.
           (c.type == ControlType::ListBox && !c.on_tab);
}

std::optional<int> Press(int index) {
    Control& c = At(index);
    switch (c.type) {
    case ControlType::PushButton:
        ButtonDraw(c, 1);
        machine::delay(kPressedLookMs);
        ButtonDraw(c, 0);
        return index;
    case ControlType::CheckBox:
        CheckBoxToggle(c);
        return std::nullopt;
    case ControlType::Icon:
        IconTrack(c);
        if (c.exit != 0)
            return index;
        return std::nullopt;
    case ControlType::ListBox:
        DoubleClicked = 1;
        return index;
    default:
        return std::nullopt;
    }
}

std::vector<std::pair<const Window*, FocusMemory>>& Remembered() {
    static std::vector<std::pair<const Window*, FocusMemory>> remembered;
    return remembered;
}

} // namespace

void FocusFrameToggle(int index) {
    if (index < 0 || index >= ControlCount)
        return;
    const Control& c = At(index);
    if (c.on_focus_mark) {
        c.on_focus_mark();
        return;
    }
    int x1 = c.x1 - kFrameGap, y1 = c.y1 - kFrameGap, x2 = c.x2 + kFrameGap, y2 = c.y2 + kFrameGap;
    PointerHidden pointer = HidePointerNear(x1, y1, x2, y2);
    gfx::setwritemode(gfx::XOR_PUT);
    gfx::setlinestyle(gfx::USERBIT_LINE, 0x5555, gfx::NORM_WIDTH);
    // On the window's own background the dots come out in its text colour.
    gfx::setcolor((ColourScheme.WindowText ^ ColourScheme.WindowBack) & 15);
    gfx::rectangle(x1, y1, x2, y2);
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

std::optional<int> FocusKey(int ch, int scan, DialogLoopState& loop, bool* handled) {
    *handled = true;
    if (ControlCount <= 0) {
        *handled = false;
        return std::nullopt;
    }
    if (ch == kTab || (ch == 0 && scan == kScanShiftTab)) {
        MoveFocus(loop, ch == kTab ? 1 : -1);
        return std::nullopt;
    }
    bool on_control = loop.focus >= 0 && loop.focus < ControlCount;
    if (on_control && At(loop.focus).on_key && At(loop.focus).on_key(ch, scan))
        return std::nullopt;
    if (ch == kSpace && on_control && At(loop.focus).type != ControlType::TextField) {
        if (Pressable(At(loop.focus)))
            return Press(loop.focus);
        // Never typed into a field: the focus is elsewhere.
        if (int k = WindowKey(loop, ch, scan); k >= 0)
            return k;
        return std::nullopt;
    }
    if (ch == 0 && (scan == kScanUp || scan == kScanDown) && on_control &&
        At(loop.focus).type == ControlType::ListBox && At(loop.focus).on_step) {
        At(loop.focus).on_step(scan == kScanUp ? -1 : 1);
        return std::nullopt;
    }
    if (ch == 0)
        if (int k = WindowKey(loop, ch, scan); k >= 0)
            return k;
    *handled = false;
    return std::nullopt;
}

int WindowKey(const DialogLoopState& loop, int ch, int scan) {
    if (loop.window == nullptr || !loop.window->on_key)
        return -1;
    int k = loop.window->on_key(ch, scan);
    return k >= 0 && k < ControlCount ? k : -1;
}

FocusMemory FocusRecall(const Window* window) {
    for (const auto& [w, memory] : Remembered())
        if (w == window) {
            FocusMemory kept = memory;
            if (kept.focus >= ControlCount)
                kept.focus = -1;
            if (kept.caret >= ControlCount)
                kept.caret = -1;
            return kept;
        }
    return {};
}

void FocusRemember(const Window* window, FocusMemory memory) {
    FocusForget(window);
    if (memory.focus >= 0 || memory.caret >= 0)
        Remembered().emplace_back(window, std::move(memory));
}

void DialogFocus(const Window* window, int index) {
    FocusMemory memory = FocusRecall(window);
    memory.focus = index;
    FocusRemember(window, memory);
}

void FocusForget(const Window* window) {
    auto& r = Remembered();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const auto& p) { return p.first == window; }),
            r.end());
}

} // namespace toolkit
