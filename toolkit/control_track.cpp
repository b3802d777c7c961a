// What a press on each kind of control does while the mouse button is held:
// the tracking loops of the dialog loop. Each polls the mouse continuously and
// redraws only when the look changes.

#include "toolkit/controls.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

#include <algorithm>

namespace toolkit {
namespace {

Control& At(int index) {
    return *Kit().ControlList[static_cast<size_t>(index)];
}

void WaitForRelease() {
    MousePoll(1);
}

// Pressed while the pointer is on it; true when released on it.
bool TrackButton(const Control& button) {
    bool pressed = false, inside = false;
    while (true) {
        int buttons = MousePoll(0);
        inside = ControlHit(button) != 0;
        if (buttons == 0)
            break;
        if (inside != pressed) {
            pressed = inside;
            ButtonDraw(button, pressed ? 1 : 0);
        }
    }
    if (pressed)
        ButtonDraw(button, 0);
    return inside;
}

// Unchecks the other members of a one-of-many group that are checked.
template <typename Redraw>
void ClearGroup(const Control& chosen, Redraw redraw) {
    for (int i = 0; i < Kit().ControlCount; ++i) {
        Control& other = At(i);
        if (&other != &chosen && other.type == chosen.type && other.group == chosen.group &&
            other.value == 1) {
            other.value = 0;
            redraw(other);
        }
    }
}

// Drags the thumb of a bar (vertical when `vertical`), or jumps to an end
// when the press is on the track.
void TrackScrollBar(Control& bar, bool vertical) {
    int a = vertical ? bar.x2 - bar.x1 : bar.y2 - bar.y1;
    int travel = vertical ? ScrollTravel(bar) : HScrollTravel(bar);
    auto across = [&] { return vertical ? Kit().MouseX : Kit().MouseY; };
    auto along = [&] { return vertical ? Kit().MouseY : Kit().MouseX; };
    int low = vertical ? bar.x1 : bar.y1, high = vertical ? bar.x2 : bar.y2;
    int start = (vertical ? bar.y1 : bar.x1) + bar.value;
    auto redraw = [&] { vertical ? VScrollDraw(bar, bar.value) : HScrollDraw(bar, bar.value); };
    if (low < across() && across() < high && start < along() && along() < start + a) {
        int last = along();
        while (MousePoll(0) != 0) {
            if (along() == last)
                continue;
            bar.value = std::clamp(bar.value + along() - last, 0, std::max(travel, 0));
            last = along();
            redraw();
        }
        return;
    }
    WaitForRelease();
    if (low < across() && across() < high) {
        // The track jumps to the end, not by a page.
        if (along() >= start + a)
            bar.value = travel;
        else if (along() <= start)
            bar.value = 0;
        redraw();
    }
}

} // namespace

ClickOutcome ButtonClick(int index, DialogLoopState&) {
    return TrackButton(At(index)) ? ClickOutcome::End : ClickOutcome::Continue;
}

ClickOutcome CheckBoxClick(int index, DialogLoopState&) {
    Control& box = At(index);
    CheckBoxDraw(box, -1);
    bool pressed_look = true, inside = true;
    while (true) {
        int buttons = MousePoll(0);
        inside = ControlHit(box) != 0;
        if (buttons == 0)
            break;
        if (inside != pressed_look) {
            pressed_look = inside;
            CheckBoxDraw(box, inside ? -1 : box.value);
        }
    }
    if (inside)
        CheckBoxToggle(box);
    else
        CheckBoxDraw(box, box.value);
    return ClickOutcome::Continue;
}

void CheckBoxToggle(Control& box) {
    box.value = box.value ? 0 : 1;
    CheckBoxDraw(box, box.value);
    if (box.value == 1 && box.group != 0)
        ClearGroup(box, [](Control& other) { CheckBoxDraw(other, 0); });
}

// The press gave the field the focus (and with it the typing) already.
ClickOutcome TextFieldClick(int, DialogLoopState&) {
    WaitForRelease();
    return ClickOutcome::Continue;
}

ClickOutcome VScrollClick(int index, DialogLoopState&) {
    TrackScrollBar(At(index), true);
    return ClickOutcome::EndAtOnce;
}

ClickOutcome HScrollClick(int index, DialogLoopState&) {
    TrackScrollBar(At(index), false);
    return ClickOutcome::EndAtOnce;
}

void IconTrack(Control& icon) {
    if (icon.group == 0) {
        icon.value = icon.value ? 0 : 1;
    } else {
        icon.value = 1;
        ClearGroup(icon, [](Control& other) { IconDraw(other, 0); });
    }
    IconDraw(icon, icon.value);
    WaitForRelease();
}

ClickOutcome IconClick(int index, DialogLoopState&) {
    IconTrack(At(index));
    return ClickOutcome::Continue;
}

} // namespace toolkit
