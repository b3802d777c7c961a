// List boxes and the scroll bars beside them. The rows belong to the caller;
// a list control only gives the place they are drawn in.

#include "platform/base/text.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <cctype>

namespace toolkit {

namespace {

constexpr int kDefaultScrollDelayMs = 60;

// The largest first row that still fills the list: 20 rows with 8 visible give 12. A list that
// fits whole gives 0 and cannot scroll.
int MaxFirst(const Control& list, int count) {
    return std::max(0, count - ListVisibleRows(list));
}

// Moves first by step; false (first unchanged) when that leaves the range.
bool StepFirst(const Control& list, int count, int step, int& first) {
    int moved = first + step;
    // A step beyond the range is refused whole, not shortened: with a maximum of 12, a step of 5
    // from 10 leaves first at 10.
    if (moved < 0 || moved > MaxFirst(list, count))
        return false;
    first = moved;
    return true;
}

// The thumb follows the first visible row.
void FollowWithThumb(Control* bar, const Control& list, int first, int count) {
    int visible = ListVisibleRows(list);
    // When all rows fit there is nothing to follow, and the division below would have a divisor of
    // zero or less.
    if (bar == nullptr || count <= visible)
        return;
    // Multiplied before dividing to keep the fraction: travel 124, 20 rows, 8 visible and first 6
    // give 124 * 6 / 12 = 62. The last possible first row puts the thumb exactly at the end of its
    // travel.
    bar->value = ScrollTravel(*bar) * first / (count - visible);
    VScrollDraw(*bar, bar->value);
}

// A positive ListScrollDelay replaces the default. ListTrack and ListScroll set it back to 0 when
// they finish, so a delay set beforehand lasts for one of them.
void Pause() {
    machine::delay(static_cast<unsigned>(Kit().ListScrollDelay > 0 ? Kit().ListScrollDelay
                                                                   : kDefaultScrollDelayMs));
}

} // namespace

int ListVisibleRows(const Control& list) {
    // Adding 7 counts a last row that is up to 7 pixels short of its full height.
    return (list.y2 - list.y1 + 7) / kListRowHeight;
}

int ScrollTravel(const Control& bar) {
    // The bar's length less its width, which is the room left to a square thumb. A bar no longer
    // than it is wide gives zero or less, so check before dividing by this.
    return (bar.y2 - bar.y1) - (bar.x2 - bar.x1);
}

int HScrollTravel(const Control& bar) {
    return (bar.x2 - bar.x1) - (bar.y2 - bar.y1);
}

void ListDraw(const Control& c, int first, int count, int selected,
              std::span<const std::string> rows) {
    const ColourSchemeRecord& s = Kit().ColourScheme;
    bool three_d = s.ThreeD != 0;
    int xr = three_d ? c.x2 - 1 : c.x2;
    int m = three_d ? 2 : 1;
    PointerHidden pointer = HidePointerNear(c.x1, c.y1, c.x2, c.y2);
    if (three_d)
        TwoPixelEdge(c.x1, c.y1, xr, c.y2, s.ListLight, s.ListShadow);
    else
        Frame(c.x1, c.y1, xr, c.y2, s.WindowText);
    if (count == 0)
        Fill(c.x1 + m, c.y1 + m, xr - m, c.y2 - m, s.ListBack);
    // Bounded by the rows really given as well as by count, so a count that is too large does not
    // read past the span.
    int end = std::min({first + ListVisibleRows(c), count, static_cast<int>(rows.size())});
    for (int i = std::max(first, 0); i < end; ++i) {
        int top = c.y1 + m + 1 + (i - first) * kListRowHeight;
        bool chosen = i == selected;
        Fill(c.x1 + m, top, xr - m, top + kListRowHeight, chosen ? s.ListSelBack : s.ListBack);
        Text(c.x1 + m + 2, top + 7, rows[static_cast<size_t>(i)],
             chosen ? s.ListSelText : s.ListText, gfx::LEFT_TEXT);
    }
}

// Runs until the mouse button is released. On a row it moves the selection; above or below the
// list, within its columns, it scrolls one row per pause and leaves the selection alone; to either
// side it only waits.
void ListTrack(const Control& list, Control* scroll_bar, int& first, int count, int& selected,
               std::span<const std::string> rows) {
    int visible = ListVisibleRows(list);
    while (MousePoll(0) != 0) {
        if (ControlHit(list)) {
            int row = (Kit().MouseY - list.y1) / kListRowHeight + first;
            // The height can leave a strip under the last counted row, so the row number is
            // checked against visible as well as count. A row already selected is not redrawn.
            if (row != selected && row < first + visible && row < count) {
                selected = row;
                ListDraw(list, first, count, selected, rows);
            }
        } else if (list.x1 <= Kit().MouseX && Kit().MouseX <= list.x2) {
            int step = Kit().MouseY <= list.y1 ? -1 : Kit().MouseY >= list.y2 ? 1 : 0;
            if (StepFirst(list, count, step, first)) {
                ListDraw(list, first, count, selected, rows);
                FollowWithThumb(scroll_bar, list, first, count);
            }
            Pause();
        }
    }
    Kit().ListScrollDelay = 0;
}

void ListScroll(const Control& arrow, const Control& list, Control* scroll_bar, int step,
                int& first, int count, int selected, std::span<const std::string> rows) {
    ButtonDraw(arrow, 1);
    // One row at once, also for a click already released or Space on the
    // focused arrow; holding the button on the arrow scrolls on.
    while (true) {
        if (StepFirst(list, count, step, first)) {
            ListDraw(list, first, count, selected, rows);
            FollowWithThumb(scroll_bar, list, first, count);
        }
        // Waits even when the end of the list stopped the step, so the loop keeps its pace.
        Pause();
        if (MousePoll(0) == 0)
            break;
        if (!ControlHit(arrow)) {
            ButtonDraw(arrow, 0);
            int buttons = 0;
            // Dragged off the arrow with the button down, scrolling is suspended until the pointer
            // comes back or the button is released; buttons tells which of the two ended the wait.
            while ((buttons = MousePoll(0)) != 0 && !ControlHit(arrow)) {
            }
            if (buttons == 0)
                break;
            ButtonDraw(arrow, 1);
        }
    }
    ButtonDraw(arrow, 0);
    Kit().ListScrollDelay = 0;
}

void ListStep(const Control& list, Control* scroll_bar, int& first, int count, int& selected,
              std::span<const std::string> rows, int step) {
    // With no rows the clamp below would have an upper bound of -1, under its lower one.
    if (count <= 0)
        return;
    // At least 1, since with 0 the code below would put first one past the selection.
    int visible = std::max(ListVisibleRows(list), 1);
    selected = std::clamp(selected + step, 0, count - 1);
    // Scrolls just far enough to show the selection: with 8 visible and first 0, selecting row 8
    // makes first 1.
    if (selected < first)
        first = selected;
    else if (selected >= first + visible)
        first = selected - visible + 1;
    ListDraw(list, first, count, selected, rows);
    FollowWithThumb(scroll_bar, list, first, count);
}

int ListRowWithLetter(std::span<const std::string> rows, int count, int selected, char letter) {
    count = std::min(count, static_cast<int>(rows.size()));
    // The search starts after the selection and wraps, trying the selected row last: with 4 rows
    // and row 2 selected the order is 3, 0, 1, 2. Repeating a letter thus steps through its rows.
    for (int k = 1; k <= count; ++k) {
        // The second modulo keeps the row in range for a negative selected; -1, for no selection,
        // starts at row 0.
        int row = ((selected + k) % count + count) % count;
        // Read as the user reads the line: an extension's dot or a bracket
        // in front is no letter of it.
        const std::string& text = rows[static_cast<size_t>(row)];
        size_t first = 0;
        while (first < text.size() && !std::isalnum(static_cast<unsigned char>(text[first])))
            ++first;
        if (first < text.size() && base::UpperChar(text[first]) == base::UpperChar(letter))
            return row;
    }
    return -1;
}

// The reverse of FollowWithThumb: a thumb at 62 of 124 with 20 rows, 8 of them visible, gives 62 *
// 12 / 124 = 6. When all rows fit, the thumb is put back at the top.
int ScrollToFirst(Control& bar, const Control& list, int count) {
    int visible = ListVisibleRows(list);
    if (count <= visible) {
        if (bar.value > 0) {
            bar.value = 0;
            VScrollDraw(bar, 0);
        }
        return 0;
    }
    int travel = ScrollTravel(bar);
    if (travel <= 0)
        return 0;
    long first = static_cast<long>(bar.value) * (count - visible) / travel;
    return static_cast<int>(std::clamp(first, 0L, static_cast<long>(count - visible)));
}

} // namespace toolkit
