// The keyboard focus of the dialog loop. Tab and Shift+Tab move it in the
// controls' visual order (below), whatever their place in the window file; a
// dotted frame drawn in XOR just outside the control shows it, so the
// control's own look never changes and the frame comes off by drawing it
// again. A focused text field also shows the text cursor: it is the one
// field that takes the typing, and with the focus elsewhere none does.
//
// Visual order: the fields, lists, boxes, icons and sliders first, then the
// push buttons, each part in rows from the top (tops within kRowSlack pixels
// make one row), left to right within a row.
//
// Where the focus starts, when the window's last loop left none: the first
// text field, else the first list, else the default button (the one Enter
// presses), else the first control that can take it. A press on a control
// that can take it moves it there: a field, list, check box, slider or push
// button, except the small arrow buttons and colour swatches (a caption of at
// most one character), which work on the control beside them and leave the
// focus with it, and icons, which are chosen as tools or pictures.
//
//   focused control   Space                       Up / Down            a letter
//   push button       pressed: ends the loop      -                    -
//   check box         toggles                     -                    -
//   icon              as a click (an exit icon    -                    -
//                     ends the loop)
//   text field        types a blank               -                    typed
//   list box          as a double click on its    the owner's          the owner's
//                     selected line (a file       on_step(-1 / +1)     on_letter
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
#include <tuple>
#include <utility>
#include <vector>

namespace toolkit {
namespace {

constexpr int kTab = 9, kEnter = 13, kSpace = 32;
constexpr int kScanShiftTab = 0x0F, kScanUp = 0x48, kScanDown = 0x50;
constexpr int kFrameGap = 2;
constexpr int kRowSlack = 8;
constexpr unsigned kPressedLookMs = 100;

Control& At(int index) {
    return *Kit().ControlList[static_cast<size_t>(index)];
}

bool Focusable(const Control& c) {
    switch (KindOf(c.type).focus_stop) {
    case FocusStop::Always:
        return true;
    case FocusStop::WhenActive:
        return c.exit != 0 || c.on_step || c.on_key || c.on_tab || c.on_letter;
    case FocusStop::Never:
        break;
    }
    return false;
}

// The controls that can take the focus, in visual order.
std::vector<int> VisualOrder() {
    std::vector<int> order;
    for (int i = 0; i < Kit().ControlCount; ++i)
        if (Focusable(At(i)))
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return At(a).y1 < At(b).y1; });
    // Rows: a control whose top lies within the slack of its row's first
    // control belongs to that row.
    std::vector<int> row(static_cast<size_t>(kMaxControls), 0);
    int rows = 0, row_top = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const Control& c = At(order[k]);
        if (k == 0 || c.y1 > row_top + kRowSlack) {
            ++rows;
            row_top = c.y1;
        }
        row[static_cast<size_t>(order[k])] = rows;
    }
    auto key = [&](int i) {
        bool button = At(i).type == ControlType::PushButton;
        return std::tuple(button, row[static_cast<size_t>(i)], At(i).x1);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    return order;
}

// The next control in visual order that can take the focus; one with stops
// of its own is asked to start at its first (or last) and passed when it has
// none.
int NextFocus(int from, int step) {
    std::vector<int> order = VisualOrder();
    int n = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), from);
    bool placed = at != order.end();
    // Without a focus the walk starts just before the first (or after the last).
    int start = placed ? static_cast<int>(at - order.begin()) : (step > 0 ? -1 : n);
    for (int k = 1; k <= n; ++k) {
        int i = start + step * k;
        if (!placed && (i < 0 || i >= n))
            break;
        int index = order[static_cast<size_t>(((i % n) + n) % n)];
        if (!At(index).on_tab || At(index).on_tab(step))
            return index;
    }
    return -1;
}

void MoveFocus(DialogLoopState& loop, int step) {
    int from = loop.focus;
    bool framed = loop.framed;
    FrameShow(loop, false);
    bool inside = from >= 0 && At(from).on_tab && At(from).on_tab(step);
    FocusSet(loop, inside ? from : NextFocus(from, step));
    FrameShow(loop, framed);
}

bool IsLetter(int ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// Whether Space means something of the control's own kind. A control with
// stops of its own (the help page's links) leaves it to its owner, who
// knows which stop is marked.
bool Pressable(const Control& c) {
    return KindOf(c.type).space != nullptr && !c.on_tab;
}

std::vector<std::pair<const Window*, FocusMemory>>& Remembered() {
    return Kit().focus_memory;
}

} // namespace

std::optional<int> ButtonSpace(int index) {
    Control& c = At(index);
    ButtonDraw(c, 1);
    machine::delay(kPressedLookMs);
    ButtonDraw(c, 0);
    return index;
}

std::optional<int> CheckBoxSpace(int index) {
    CheckBoxToggle(At(index));
    return std::nullopt;
}

// As a double click on the selected line.
std::optional<int> ListSpace(int index) {
    Kit().DoubleClicked = 1;
    return index;
}

// As a click: an icon with the exit flag ends the loop.
std::optional<int> IconSpace(int index) {
    Control& c = At(index);
    IconTrack(c);
    return c.exit != 0 ? std::optional<int>(index) : std::nullopt;
}

void FrameShow(DialogLoopState& loop, bool on) {
    if (loop.framed == on)
        return;
    FocusFrameToggle(loop.focus);
    loop.framed = on;
}

void FocusSet(DialogLoopState& loop, int index) {
    bool framed = loop.framed;
    FrameShow(loop, false);
    loop.focus = index;
    int field = index >= 0 && loop.typing && At(index).type == ControlType::TextField ? index : -1;
    if (field != loop.active_field) {
        if (loop.active_field >= 0)
            CursorHide(At(loop.active_field));
        loop.active_field = field;
        // The cursor shows at once in the field that takes the typing now.
        Kit().CursorOn = 0;
        Kit().CursorNextBlink = 0;
    }
    FrameShow(loop, framed);
}

int FocusStart() {
    std::vector<int> order = VisualOrder();
    for (ControlType type : {ControlType::TextField, ControlType::ListBox})
        for (int i : order)
            if (At(i).type == type)
                return i;
    for (int i : order)
        if (At(i).type == ControlType::PushButton &&
            (At(i).key1 == kEnter || At(i).key2 == kEnter || At(i).key3 == kEnter))
            return i;
    return order.empty() ? -1 : order.front();
}

bool TakesClickFocus(const Control& c) {
    if (!Focusable(c))
        return false;
    switch (KindOf(c.type).click_focus) {
    case ClickFocus::Always:
        return true;
    case ClickFocus::Captioned:
        return c.text.size() > 1;
    case ClickFocus::Never:
        break;
    }
    return false;
}

void FocusFrameToggle(int index) {
    if (index < 0 || index >= Kit().ControlCount)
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
    gfx::setcolor((Kit().ColourScheme.WindowText ^ Kit().ColourScheme.WindowBack) & 15);
    gfx::rectangle(x1, y1, x2, y2);
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

std::optional<int> FocusKey(int ch, int scan, DialogLoopState& loop, bool* handled) {
    *handled = true;
    if (Kit().ControlCount <= 0) {
        *handled = false;
        return std::nullopt;
    }
    if (ch == kTab || (ch == 0 && scan == kScanShiftTab)) {
        MoveFocus(loop, ch == kTab ? 1 : -1);
        return std::nullopt;
    }
    bool on_control = loop.focus >= 0 && loop.focus < Kit().ControlCount;
    if (on_control && At(loop.focus).on_key && At(loop.focus).on_key(ch, scan))
        return std::nullopt;
    if (ch == kSpace && on_control && At(loop.focus).type != ControlType::TextField) {
        if (Pressable(At(loop.focus)))
            return KindOf(At(loop.focus).type).space(loop.focus);
        // Never typed into a field: the focus is elsewhere.
        if (int k = WindowKey(loop, ch, scan); k >= 0)
            return k;
        return std::nullopt;
    }
    if (IsLetter(ch) && on_control && At(loop.focus).type == ControlType::ListBox &&
        At(loop.focus).on_letter) {
        At(loop.focus).on_letter(static_cast<char>(ch));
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
    return k >= 0 && k < Kit().ControlCount ? k : -1;
}

FocusMemory FocusRecall(const Window* window) {
    for (const auto& [w, memory] : Remembered())
        if (w == window) {
            FocusMemory kept = memory;
            kept.remembered = true;
            if (kept.focus >= Kit().ControlCount)
                kept.focus = -1;
            if (kept.caret >= Kit().ControlCount)
                kept.caret = -1;
            return kept;
        }
    return {};
}

void FocusRemember(const Window* window, FocusMemory memory) {
    FocusForget(window);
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
