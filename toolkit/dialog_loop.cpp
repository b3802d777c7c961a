// The modal dialog loop: keyboard, text cursor, clicks on controls, title-bar
// dragging and double clicks on lists.

#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

#include <limits>
#include <optional>

namespace toolkit {

namespace {

constexpr long kBlinkTicks = 5;
constexpr int kEnter = 13, kEsc = 27, kBackspace = 8;
constexpr int kScanAltF4 = 0x6B;

Control& At(int index) {
    return *Kit().ControlList[static_cast<size_t>(index)];
}

// The last control in file order that is under the pointer wins, so a later
// control paints and reacts over an earlier one it overlaps.
int ControlUnderPointer() {
    for (int i = Kit().ControlCount - 1; i >= 0; --i)
        if (KindOf(At(i).type).hittable && ControlHit(At(i)))
            return i;
    return -1;
}

int ControlWithKey(int ch) {
    for (int i = 0; i < Kit().ControlCount; ++i) {
        const Control& c = At(i);
        if (c.key1 == ch || c.key2 == ch || c.key3 == ch)
            return i;
    }
    return -1;
}

void CursorDraw(const Control& field, bool on) {
    int x = field.x1 + 6 + 8 * static_cast<int>(field.text.size());
    int cy = (field.y1 + field.y2) / 2;
    PointerHidden pointer = HidePointerNear(x, cy - 3, x, cy + 5);
    Line(x, cy - 3, x, cy + 5, on ? Kit().ColourScheme.FieldText : Kit().ColourScheme.FieldBack);
}

void CursorBlink(const Control& field) {
    long now = dos::clock();
    if (now < Kit().CursorNextBlink)
        return;
    Kit().CursorNextBlink = now + kBlinkTicks;
    Kit().CursorOn = Kit().CursorOn ? 0 : 1;
    CursorDraw(field, Kit().CursorOn != 0);
}

// Reads one character. Enter and Esc give the index of the first control that
// carries them (else the window's owner may use them), and Alt+F4 is Esc, the
// cancelling button; Tab, Shift+Tab, Space on a focused control, the arrows
// and letters on a focused list work the keyboard focus; printable
// characters and Backspace edit the end of the focused field. Other extended
// keys (0, then a scan code) go to the window's owner or are read whole and
// ignored: their scan codes are no characters.
std::optional<int> HandleKey(DialogLoopState& loop) {
    int ch = machine::getch();
    int scan = ch == 0 ? machine::getch() : 0;
    if (ch == 0 && scan == kScanAltF4) {
        ch = kEsc;
        scan = 0;
    }
    if (ch != kEnter && ch != kEsc) {
        bool handled = false;
        std::optional<int> k = FocusKey(ch, scan, loop, &handled);
        if (handled || ch == 0)
            return k;
    }
    if (ch == kEnter || ch == kEsc) {
        if (int k = ControlWithKey(ch); k >= 0)
            return k;
        if (int k = WindowKey(loop, ch, 0); k >= 0)
            return k;
        return std::nullopt;
    }
    if (loop.active_field < 0)
        return std::nullopt;
    Control& field = At(loop.active_field);
    std::string& text = field.text;
    int length = static_cast<int>(text.size());
    if (ch == kBackspace && length > 0)
        text.pop_back();
    else if (ch >= 32 && ch <= 126 && length < kTextFieldCapacity &&
             length < (field.x2 - field.x1 - 8) / 8)
        text.push_back(static_cast<char>(ch));
    else
        return std::nullopt;
    ControlClear(field);
    ControlText(text, field, 0);
    Kit().CursorOn = 0;
    Kit().CursorNextBlink = 0;
    return std::nullopt;
}

bool InDragZone(const Window* w) {
    const ToolkitState& kit = Kit();
    return w != nullptr && !w->title.empty() && w->x1 + 3 < kit.MouseX && kit.MouseX < w->x2 - 2 &&
           w->y1 + 1 < kit.MouseY && kit.MouseY < w->y1 + 18;
}

// The frame's outline and the rectangle inside it, in XOR, moved by (dx, dy).
void DragOutline(const Window& w, int dx, int dy) {
    PointerHidden pointer = HidePointer();
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setwritemode(gfx::XOR_PUT);
    gfx::setcolor(15);
    gfx::rectangle(w.x1 + dx, w.y1 + dy, w.x2 + dx, w.y2 + dy);
    gfx::rectangle(w.x1 + 1 + dx, w.y1 + 1 + dy, w.x2 - 1 + dx, w.y2 - 1 + dy);
    gfx::setwritemode(gfx::COPY_PUT);
}

// The outline follows the pointer, unlimited; only the final move is kept on
// the screen.
void DragWindow(Window& w) {
    const ToolkitState& kit = Kit();
    WholeScreen(0);
    int start_x = kit.MouseX, start_y = kit.MouseY, dx = 0, dy = 0;
    DragOutline(w, dx, dy);
    while (MousePoll(0) != 0) {
        if (kit.MouseX - start_x == dx && kit.MouseY - start_y == dy)
            continue;
        DragOutline(w, dx, dy);
        dx = kit.MouseX - start_x;
        dy = kit.MouseY - start_y;
        DragOutline(w, dx, dy);
    }
    DragOutline(w, dx, dy);
    if (dx != 0 || dy != 0)
        WindowMove(&w, dx, dy);
}

// Click handling of one pass; `buttons` are the bits polled at its start.
//
//   under the pointer at a press   what happens
//   control with the exit flag     (an icon first does its selection) ends the loop with it;
//                                  never a drag, even on the title bar
//   push button                    pressed while the pointer is on it; released on it: ends
//   check box, icon                toggles (one-of-group); the loop goes on
//   text field                     released on it: becomes the active field
//   scroll bar                     thumb dragged or jumps to an end; ends the loop at once
//   list box without exit          nothing but the double-click check below
//   title bar of a titled window   XOR outline follows; on release the window moves
//
// Double clicks (the click state spans passes and calls):
//
//   state      event                                     next state and effect
//   Idle       press                                     Pressed, last = now, wait for release
//   Pressed    a pass with no button down                Released
//   Released   press on a list box, now - last < 7 ticks DoubleClicked = 1, the loop ends
//   Released   any other press                           Pressed, last = now, wait for release
//
// A press that ends the loop is not waited for: the caller follows the held
// button itself (ListTrack, ListScroll). Returns a result that ends the loop
// at once (scroll bars); `done` and `result` say whether it ends after the pass.
std::optional<int> MousePass(Window* window, int buttons, DialogLoopState& loop, int& result,
                             bool& done) {
    bool exit_press = false;
    if (buttons != 0) {
        if (int k = ControlUnderPointer(); k >= 0) {
            Control& c = At(k);
            if (loop.typing && TakesClickFocus(c))
                FocusSet(loop, k);
            if (c.exit != 0) {
                if (c.type == ControlType::Icon)
                    IconTrack(c);
                result = k;
                done = true;
                exit_press = true;
            } else if (auto click = KindOf(c.type).click) {
                ClickOutcome outcome = click(k, loop);
                if (outcome == ClickOutcome::EndAtOnce)
                    return k;
                if (outcome == ClickOutcome::End) {
                    result = k;
                    done = true;
                }
            }
        }
        // A press that ended the loop on an exit control is the caller's to
        // follow, even over the title bar.
        if (!exit_press && InDragZone(window))
            DragWindow(*window);
    }
    ClickMemory& memory = Kit().clicks;
    if (buttons == 0 && memory.state == ClickState::Pressed)
        memory.state = ClickState::Released;
    if (buttons != 0) {
        uint32_t now = BiosTicks();
        if (memory.state == ClickState::Released) {
            int k = ControlUnderPointer();
            if (k >= 0 && At(k).type == ControlType::ListBox &&
                now - memory.last_press < DoubleClickTicks)
                Kit().DoubleClicked = 1;
            memory.state = ClickState::Idle;
        }
        if (Kit().DoubleClicked == 0 && !done)
            MousePoll(1);
        memory.last_press = now;
        memory.state = ClickState::Pressed;
        if (Kit().DoubleClicked == 1)
            done = true;
    }
    return std::nullopt;
}

// The cursor the window's last loop left drawn, at the start of the next:
// kept when its field starts with the typing again, else taken off (unless
// the caller rewrote that field, which cleared it), so that only the field
// that takes the typing shows one. A dialog nested in between has used
// CursorOn for its own fields, so it is set from what is on the screen.
void CursorCarryOver(const FocusMemory& memory, int active_field) {
    bool standing = memory.caret >= 0 && At(memory.caret).type == ControlType::TextField &&
                    At(memory.caret).text == memory.caret_text;
    if (standing && memory.caret == active_field) {
        Kit().CursorOn = 1;
        return;
    }
    if (standing)
        CursorDraw(At(memory.caret), false);
    // Whatever another window left in these, the field that takes the
    // typing shows its cursor at once.
    Kit().CursorOn = 0;
    Kit().CursorNextBlink = 0;
}

} // namespace

void CursorHide(const Control& field) {
    if (Kit().CursorOn) {
        CursorDraw(field, false);
        Kit().CursorOn = 0;
    }
}

// The answer a dialog gives when the host's window is closed while it runs:
// nobody is left to answer, so it ends as Esc ends it (the cancelling
// answer, never the one that acts). -1 when Esc ends nothing here.
int CloseAnswer(const DialogLoopState& loop) {
    if (int k = ControlWithKey(kEsc); k >= 0)
        return k;
    return WindowKey(loop, kEsc, 0);
}

int DialogRun(Window* window) {
    if (Kit().hooks.dialog_start)
        Kit().hooks.dialog_start(window);
    Kit().DoubleClicked = 0;
    DialogLoopState loop;
    loop.window = window;
    FocusMemory memory = FocusRecall(window);
    int focus = memory.remembered ? memory.focus : FocusStart();
    if (focus >= 0 && At(focus).type == ControlType::TextField)
        loop.active_field = focus;
    loop.focus = focus;
    CursorCarryOver(memory, loop.active_field);
    FrameShow(loop, true);
    // The frame comes off whenever the loop ends, so that the caller can
    // redraw and close freely; the next run puts it back. The text cursor
    // stays, and the next run knows where.
    auto end = [&](int k) {
        FrameShow(loop, false);
        FocusMemory left{true, loop.focus, -1, {}};
        if (loop.active_field >= 0 && Kit().CursorOn) {
            left.caret = loop.active_field;
            left.caret_text = At(loop.active_field).text;
        }
        FocusRemember(window, std::move(left));
        return k;
    };
    int result = -1;
    bool done = false;
    while (true) {
        if (machine::CloseRequested())
            if (int k = CloseAnswer(loop); k >= 0)
                return end(k);
        int buttons = MousePoll(0);
        if (machine::kbhit())
            if (std::optional<int> k = HandleKey(loop))
                return end(*k);
        if (loop.active_field >= 0)
            CursorBlink(At(loop.active_field));
        // A press may redraw a control beside the focused one, over the
        // dots of its frame; the frame is off while the press is handled
        // (and the press may move the focus).
        if (buttons != 0)
            FrameShow(loop, false);
        std::optional<int> at_once = MousePass(window, buttons, loop, result, done);
        FrameShow(loop, true);
        if (at_once)
            return end(*at_once);
        if (done)
            return end(result);
    }
}

int DialogPoll(Window* window) {
    // A key that waits is read here: Esc is the cancelling control's (a
    // progress window's Abort), anything else is dropped, so that no key
    // typed during the work answers the question that follows it.
    if (machine::kbhit()) {
        int ch = machine::getch();
        if (ch == 0)
            machine::getch();
        else if (ch == kEsc)
            if (int k = ControlWithKey(kEsc); k >= 0)
                return k;
        return -1;
    }
    if (MousePoll(0) == 0)
        return -1;
    DialogLoopState loop;
    loop.typing = false;
    int result = -1;
    bool done = false;
    for (bool first = true;; first = false) {
        int buttons = MousePoll(0);
        if (!first && buttons == 0)
            return -1;
        if (std::optional<int> k = MousePass(window, buttons, loop, result, done))
            return *k;
        if (done)
            return result;
        if (machine::kbhit())
            return -1; // read by the next poll
    }
}

} // namespace toolkit
