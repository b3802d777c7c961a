#include "desktop/menu_keys.h"

#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/menu_draw.h"
#include "platform/base/text.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/screen.h"

#include <string_view>

namespace desktop {

namespace {

constexpr int kAltFlag = 8;
constexpr int kOtherShiftFlags = 1 | 2 | 4; // right and left Shift, Ctrl
constexpr int kEnter = 13, kEsc = 27;
constexpr int kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;

struct Key {
    int ch = 0;
    int scan = 0;
    bool alt_tap = false;
    bool mouse = false; // a button went down instead
    bool close = false; // the host asked the session to close
};

// Waits for a key, an Alt tap, a mouse press or the host's close (the main
// loop then ends the desktop as Exit does). The poll turns into waiting on
// an idle machine.
Key NextKey(AltTap& tap) {
    for (;;) {
        if (machine::CloseRequested()) {
            Key k;
            k.close = true;
            return k;
        }
        if (machine::kbhit()) {
            tap.Update(machine::bioskey(2), true);
            Key k;
            k.ch = machine::getch();
            if (k.ch == 0)
                k.scan = machine::getch();
            return k;
        }
        if (tap.Update(machine::bioskey(2), false))
            return Key{0, 0, true, false};
        if (toolkit::MousePoll(0) != 0)
            return Key{0, 0, false, true};
    }
}

bool Leaves(const Key& k) {
    return k.mouse || k.alt_tap || k.close || (k.ch == 0 && k.scan == kScanF10);
}

int Wrap(int i, int n) {
    return n <= 0 ? 0 : ((i % n) + n) % n;
}

bool Choosable(int menu, int item) {
    const MenuBar& m = Desk().menu;
    const std::string& text = m.items[menu][item];
    return m.enabled[menu][item] != 0 && !text.empty() && text[0] != '-';
}

// The next choosable item from `from` in steps of `step`, or -1.
int NextChoosable(int menu, int from, int step) {
    int n = Desk().menu.itemCount[menu];
    for (int k = 1; k <= n; ++k) {
        int i = Wrap(from + step * k, n);
        if (Choosable(menu, i))
            return i;
    }
    return -1;
}

Saved InvertRow(const OpenDrop& d, int row) {
    int h = RowHeight();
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
    s.image.clear();
}

enum class DropEnd { Chosen, Closed, Previous, Next, Leave };

// One open drop-down under the keys; *item is the choice.
DropEnd TrackDrop(int menu, AltTap& tap, int* item) {
    OpenDrop d = DropOpen(menu, MenuTitleLeft(menu));
    int current = NextChoosable(menu, -1, 1);
    Saved row;
    if (current >= 0)
        row = InvertRow(d, current);
    DropEnd end = DropEnd::Closed;
    for (bool done = false; !done;) {
        Key k = NextKey(tap);
        done = true;
        if (Leaves(k))
            end = DropEnd::Leave;
        else if (k.ch == kEsc)
            end = DropEnd::Closed;
        else if (k.ch == kEnter && current >= 0)
            end = DropEnd::Chosen;
        else if (k.ch == 0 && k.scan == kScanLeft)
            end = DropEnd::Previous;
        else if (k.ch == 0 && k.scan == kScanRight)
            end = DropEnd::Next;
        else if (k.ch == 0 && (k.scan == kScanUp || k.scan == kScanDown) && current >= 0) {
            int next = NextChoosable(menu, current, k.scan == kScanUp ? -1 : 1);
            if (next != current) {
                Restore(row);
                current = next;
                row = InvertRow(d, current);
            }
            done = false;
        } else
            done = false;
    }
    if (!row.image.empty())
        Restore(row);
    DropClose(d);
    *item = current;
    return end;
}

Saved InvertTitle(int menu) {
    const MenuBar& m = Desk().menu;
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

bool AltTap::Update(int shift_flags, bool other_key) {
    bool alt = (shift_flags & kAltFlag) != 0;
    bool tapped = false;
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

int MenuKeyboard(int menu, bool open, int* chosen_menu, int* chosen_item) {
    const MenuBar& m = Desk().menu;
    if (!m.MenuLoaded || m.menuCount == 0 || menu < 0 || menu >= m.menuCount)
        return 0;
    AltTap tap;
    tap.down = (machine::bioskey(2) & kAltFlag) != 0;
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
            if (end == DropEnd::Previous || end == DropEnd::Next) {
                menu = Wrap(menu + (end == DropEnd::Next ? 1 : -1), m.menuCount);
                continue;
            }
            open = false;
        }
        Saved title = InvertTitle(menu);
        Key k = NextKey(tap);
        Restore(title);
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

void MenuKeyboardDispatch(int menu, bool open) {
    int chosen_menu = -1, chosen_item = -1;
    if (MenuKeyboard(menu, open, &chosen_menu, &chosen_item) == 0)
        return;
    if (CommandFn command = CommandAt(chosen_menu, chosen_item))
        command();
}

} // namespace desktop
