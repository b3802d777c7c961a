#include "desktop/menu_keys.h"

#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/menu_draw.h"
#include "platform/base/text.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

namespace {

constexpr int kOtherShiftFlags = 1 | 2 | 4; // right and left Shift, Ctrl
constexpr int kEnter = 13, kEsc = 27;
// These are compared only when `ch` is 0, because the same numbers are ordinary characters there:
// 0x48 is also 'H'.
constexpr int kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;

// One event from NextKey. `scan` is filled only for keys without a character, which arrive with
// `ch` 0.
struct Key {
    int ch = 0;
    int scan = 0;
    bool alt_tap = false;
    bool mouse = false; // a button went down instead
    bool close = false; // the host asked the session to close
};

// Waits for a key, an Alt tap, a mouse press or the host's close (the main
// loop then ends the desktop as Exit does). While Alt is held the choosing
// letters are marked (marks(true)), and taken off before it returns, so that
// the caller saves and restores the screen without them. The poll turns
// into waiting on an idle machine.
Key NextKey(AltTap& tap, const std::function<void(bool on)>& marks) {
    bool marked = false;
    auto mark = [&](bool on) {
        if (on != marked && marks)
            marks(on);
        marked = on;
    };
    for (;;) {
        Key k;
        int flags = machine::bioskey(2);
        if (machine::CloseRequested()) {
            k.close = true;
        } else if (machine::kbhit()) {
            tap.Update(flags, machine::KeyPresses());
            k.ch = machine::getch();
            if (k.ch == 0)
                k.scan = machine::getch();
        } else if (tap.Update(flags, machine::KeyPresses())) {
            k.alt_tap = true;
        } else if (toolkit::MousePoll(0) != 0) {
            k.mouse = true;
        } else {
            mark((flags & kAltFlag) != 0);
            continue;
        }
        mark(false);
        return k;
    }
}

bool Leaves(const Key& k) {
    return k.mouse || k.alt_tap || k.close || (k.ch == 0 && k.scan == kScanF10);
}

// Brings an index into 0..n-1. The remainder of a negative number is negative in C++, hence the
// added n: Wrap(-1, 5) goes -1, 4, 4.
int Wrap(int i, int n) {
    return n <= 0 ? 0 : ((i % n) + n) % n;
}

bool Choosable(int menu, int item) {
    const MenuBar& m = Desk().menu;
    const std::string& text = m.items[menu][item];
    // The empty test has to precede the look at the first character; a leading '-' marks a
    // separator.
    return m.enabled[menu][item] != 0 && !text.empty() && text[0] != '-';
}

// The next choosable item from `from` in steps of `step`, or -1.
int NextChoosable(int menu, int from, int step) {
    int n = Desk().menu.itemCount[menu];
    // Running k up to n visits each item once and ends on `from` itself, so a lone choosable item
    // is found again. With four items, going up from 0 tries 3, 2, 1, 0. Starting from -1 with
    // step 1 tries item 0 first.
    for (int k = 1; k <= n; ++k) {
        int i = Wrap(from + step * k, n);
        if (Choosable(menu, i))
            return i;
    }
    return -1;
}

Saved InvertRow(const OpenDrop& d, int row) {
    int h = RowHeight();
    // The pointer is hidden while the area is read, or its picture would be saved with the row and
    // painted back later.
    toolkit::MouseHide();
    Saved s = SaveArea(d.x1 + 1, d.y1 + h * row, d.x2 - 1, d.y1 + h * (row + 1), 639);
    PutArea(s, gfx::NOT_PUT);
    toolkit::MouseShow();
    return s;
}

void Restore(Saved& s) {
    toolkit::MouseHide();
    PutArea(s, gfx::COPY_PUT);
    toolkit::MouseShow();
    // An empty image means that no row is highlighted; TrackDrop tests for this before it closes.
    s.image.clear();
}

// The items that can be chosen and start with the letter, in menu order.
std::vector<int> ItemsWithLetter(int menu, char letter) {
    std::vector<int> found;
    const MenuBar& m = Desk().menu;
    for (int i = 0; i < m.itemCount[menu]; ++i)
        if (Choosable(menu, i) && base::UpperChar(m.items[menu][i][0]) == base::UpperChar(letter))
            found.push_back(i);
    return found;
}

bool IsAltF4(const Key& k) {
    return k.ch == 0 && k.scan == kScanAltF4;
}

enum class DropEnd { Chosen, Closed, Previous, Next, Other, Leave, Exit };

// The item a letter goes to among the items it starts: the first of them,
// or, when the key before was the same letter, the one after the highlight.
int LetteredItem(const std::vector<int>& lettered, int current, bool walking_on) {
    auto next = std::upper_bound(lettered.begin(), lettered.end(), current);
    return !walking_on || next == lettered.end() ? lettered[0] : *next;
}

// What a key other than a letter does in an open drop-down; Chosen, Closed
// and the moves to a neighbour end it, nullopt keeps it open.
std::optional<DropEnd> DropKey(const Key& k, int current) {
    if (IsAltF4(k))
        return DropEnd::Exit;
    if (Leaves(k))
        return DropEnd::Leave;
    if (k.ch == kEsc)
        return DropEnd::Closed;
    if (k.ch == kEnter && current >= 0)
        return DropEnd::Chosen;
    if (k.ch == 0 && k.scan == kScanLeft)
        return DropEnd::Previous;
    if (k.ch == 0 && k.scan == kScanRight)
        return DropEnd::Next;
    return std::nullopt;
}

// One open drop-down under the keys; *item is the choice, or the menu to
// open instead for DropEnd::Other.
//
//   key in the drop-down        effect
//   Up / Down                   the highlight moves over the items that can be chosen
//   a letter one item starts    that item is chosen
//   a letter several start      the highlight moves to the first of them, and
//                               on with each press of the same letter in a row
//   Alt+letter of a title       that menu opens in its place
DropEnd TrackDrop(int menu, AltTap& tap, int* item) {
    OpenDrop d = DropOpen(menu, MenuTitleLeft(menu));
    int current = NextChoosable(menu, -1, 1);
    Saved row;
    if (current >= 0)
        row = InvertRow(d, current);
    auto move_to = [&](int next) {
        Restore(row);
        current = next;
        row = InvertRow(d, current);
    };
    auto marks = [&](bool on) {
        TitleLetterMarks(on, menu);
        ItemLetterMarks(d, menu, on, current);
    };
    std::optional<DropEnd> end;
    for (char walking = 0; !end;) {
        Key k = NextKey(tap, marks);
        char previous = std::exchange(walking, 0);
        std::vector<int> lettered;
        if (k.ch > ' ' && k.ch < 127)
            lettered = ItemsWithLetter(menu, static_cast<char>(k.ch));
        if (int other = k.ch == 0 ? MenuWithLetter(AltLetter(k.scan)) : -1; other >= 0) {
            *item = other;
            end = DropEnd::Other;
        } else if (!lettered.empty()) {
            walking = base::UpperChar(static_cast<char>(k.ch));
            move_to(LetteredItem(lettered, current, walking == previous));
            if (lettered.size() == 1)
                end = DropEnd::Chosen;
        } else if (k.ch == 0 && (k.scan == kScanUp || k.scan == kScanDown) && current >= 0) {
            if (int next = NextChoosable(menu, current, k.scan == kScanUp ? -1 : 1);
                next != current)
                move_to(next);
        } else {
            end = DropKey(k, current);
        }
    }
    if (!row.image.empty())
        Restore(row);
    DropClose(d);
    if (*end != DropEnd::Other)
        *item = current;
    return *end;
}

Saved InvertTitle(int menu) {
    const MenuBar& m = Desk().menu;
    // The font is set first because the title's width is measured in it.
    MenuFont();
    int x = MenuTitleLeft(menu);
    int width = gfx::textwidth(m.titles[menu].c_str()) + gfx::textwidth("XX");
    toolkit::MouseHide();
    Saved s = SaveArea(x, m.MenuTop, x + width, m.MenuBottom - 1, 639);
    PutArea(s, gfx::NOT_PUT);
    toolkit::MouseShow();
    return s;
}

} // namespace

bool AltTap::Update(int shift_flags, uint32_t key_presses) {
    bool alt = (shift_flags & kAltFlag) != 0;
    bool tapped = false;
    bool other_key = key_presses != presses;
    presses = key_presses;
    if (alt && !down)
        spoiled = false;
    // Ctrl or Shift held with it makes a chord (Ctrl+Alt is the window's
    // own), not a tap.
    if (other_key && (alt || down))
        spoiled = true;
    if (alt && (shift_flags & kOtherShiftFlags) != 0)
        spoiled = true;
    if (!alt && down)
        tapped = !spoiled;
    down = alt;
    return tapped;
}

// Each row of letters has consecutive scan codes, so the offset from the first is the index: 0x20
// - 0x1E = 2 gives 'D'. Codes between the rows give 0.
char AltLetter(int scan) {
    struct Row {
        int first;
        std::string_view letters;
    };
    static constexpr Row rows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
    for (const Row& r : rows)
        if (scan >= r.first && scan < r.first + static_cast<int>(r.letters.size()))
            return r.letters[static_cast<size_t>(scan - r.first)];
    return 0;
}

int MenuWithLetter(char letter) {
    const MenuBar& m = Desk().menu;
    for (int i = 0; i < m.menuCount; ++i)
        if (!m.titles[i].empty() && base::UpperChar(m.titles[i][0]) == base::UpperChar(letter))
            return i;
    return -1;
}

namespace {

// Alt+F4 on the bar or in a menu: File > Exit, as if it had been chosen.
int ChooseExit(int* chosen_menu, int* chosen_item) {
    *chosen_menu = kExitMenu;
    *chosen_item = kExitItem;
    return 1;
}

} // namespace

int MenuKeyboard(int menu, bool open, int* chosen_menu, int* chosen_item) {
    const MenuBar& m = Desk().menu;
    if (!m.MenuLoaded || m.menuCount == 0 || menu < 0 || menu >= m.menuCount)
        return 0;
    AltTap tap;
    tap.down = (machine::bioskey(2) & kAltFlag) != 0;
    tap.presses = machine::KeyPresses();
    tap.spoiled = true; // the Alt that opened the bar is not a tap that closes it
    for (;;) {
        if (open) {
            int item = -1;
            DropEnd end = TrackDrop(menu, tap, &item);
            if (end == DropEnd::Chosen) {
                *chosen_menu = menu;
                *chosen_item = item;
                return 1;
            }
            if (end == DropEnd::Leave)
                return 0;
            if (end == DropEnd::Exit)
                return ChooseExit(chosen_menu, chosen_item);
            if (end == DropEnd::Other) {
                menu = item;
                continue;
            }
            if (end == DropEnd::Previous || end == DropEnd::Next) {
                menu = Wrap(menu + (end == DropEnd::Next ? 1 : -1), m.menuCount);
                continue;
            }
            open = false;
        }
        Saved title = InvertTitle(menu);
        Key k = NextKey(tap, [menu](bool on) { TitleLetterMarks(on, menu); });
        Restore(title);
        if (IsAltF4(k))
            return ChooseExit(chosen_menu, chosen_item);
        if (Leaves(k) || k.ch == kEsc)
            return 0;
        if (k.ch == kEnter || (k.ch == 0 && k.scan == kScanDown))
            open = true;
        else if (k.ch == 0 && (k.scan == kScanLeft || k.scan == kScanRight))
            menu = Wrap(menu + (k.scan == kScanRight ? 1 : -1), m.menuCount);
        else if (char letter = k.ch == 0 ? AltLetter(k.scan) : static_cast<char>(k.ch); letter) {
            if (int found = MenuWithLetter(letter); found >= 0) {
                menu = found;
                open = true;
            }
        }
    }
}

void MenuTitleMarks(bool on) {
    bool& shown = Desk().loop.title_marks;
    if (on == shown || !Desk().menu.MenuLoaded)
        return;
    TitleLetterMarks(on, -1);
    shown = on;
}

void MenuKeyboardDispatch(int menu, bool open) {
    int chosen_menu = -1, chosen_item = -1;
    if (MenuKeyboard(menu, open, &chosen_menu, &chosen_item) == 0)
        return;
    // TrackDrop has closed the drop-down by now, so the command does not start with the menu on
    // the screen. An item without a command does nothing.
    if (CommandFn command = CommandAt(chosen_menu, chosen_item))
        command();
}

} // namespace desktop
