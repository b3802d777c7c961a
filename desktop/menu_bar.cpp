/*
 * Draws the menu bar and its drop-downs and turns pointer movement into a chosen (menu, item)
 * pair. MenuLoad has to succeed first: it fills the state shared through Desk().menu with texts,
 * geometry, colours and flags, and the drawing and tracking code reads them from there. MenuPoll
 * finds the title under the pointer and hands it to MenuDropDown, which opens the box, tracks the
 * pointer in it and puts the covered screen back. Drawing, highlighting and hit testing each work
 * out rows from RowHeight and title positions from text widths, so a change to one layout formula
 * must be made in the others too.
 */
#include "desktop/menu_bar.h"

#include "desktop/desktop.h"
#include "desktop/menu_draw.h"
#include "platform/dos/dos.h"
#include "platform/formats/menu_file.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace desktop {

namespace {

MenuBar& Bar() {
    return Desk().menu;
}

constexpr int kEsc = 27;

// The whole file, read through the DOS services; nothing when it cannot be
// opened.
std::optional<std::vector<uint8_t>> FileBytes(std::string_view name) {
    dos::File* file = dos::fopen(name, "rb");
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    // The element size is 1, so got counts bytes and a short last chunk is appended at its true
    // length. A count of 0 ends the loop, at the end of the file or on a failed read alike.
    while (size_t got = dos::fread(chunk, 1, sizeof chunk, file))
        bytes.insert(bytes.end(), chunk, chunk + got);
    dos::fclose(file);
    return bytes;
}

void PaintBarGround() {
    const MenuBar& m = Bar();
    gfx::setfillstyle(gfx::SOLID_FILL, m.MenuBack);
    gfx::bar(m.MenuLeft, m.MenuTop, m.MenuRight, m.MenuBottom);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(m.MenuInk);
    // Drawn after the fill, which also covers row MenuBottom and would otherwise wipe the line
    // out.
    gfx::line(m.MenuLeft, m.MenuBottom, m.MenuRight, m.MenuBottom);
}

// g is the last line of the item's row and k lifts the tick towards the middle of the text. The
// same two strokes are drawn twice, one line apart, to make the tick thicker.
void DrawTick(int x1, int g, int k) {
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(Bar().MenuInk);
    gfx::line(x1 + 4, g - 4 - k, x1 + 6, g - 2 - k);
    gfx::line(x1 + 6, g - 2 - k, x1 + 10, g - 6 - k);
    gfx::line(x1 + 4, g - 3 - k, x1 + 6, g - 1 - k);
    gfx::line(x1 + 6, g - 1 - k, x1 + 10, g - 5 - k);
}

// Paints every other pixel in the ground colour, shifted by one on alternate lines, so a
// checkerboard of the text survives. It must run after the text is drawn, and it leaves the
// patterned line style and the ground colour set for whatever draws next.
void GreyRow(int x1, int x2, int top, int bottom) {
    gfx::setcolor(Bar().MenuBack);
    for (int y = top; y <= bottom; ++y) {
        gfx::setlinestyle(gfx::USERBIT_LINE, (y - top) % 2 == 0 ? 0xAAAA : 0x5555, gfx::NORM_WIDTH);
        gfx::line(x1 + 1, y, x2 - 1, y);
    }
}

} // namespace

void MenuFont() {
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
}

int RowHeight() {
    // Also the hit-test unit in MenuTrack: a bar from 20 to 34 gives rows 14 lines high.
    return Bar().MenuBottom - Bar().MenuTop;
}

Saved SaveArea(int x1, int y1, int x2, int y2, int right_limit) {
    Saved s;
    // The clipped edge is stored, so PutArea puts the image back where it was really taken from.
    s.x = std::max(x1, 0);
    s.y = y1;
    x2 = std::min(x2, right_limit);
    y2 = std::min(y2, static_cast<int>(toolkit::Kit().ScreenMaxY));
    // Nothing is left after clipping; the image stays empty, which PutArea takes as nothing to
    // draw.
    if (x2 < s.x || y2 < y1)
        return s;
    s.image.assign(gfx::imagesize(s.x, y1, x2, y2), 0);
    gfx::getimage(s.x, y1, x2, y2, s.image.data());
    return s;
}

void PutArea(const Saved& s, int operation) {
    if (!s.image.empty())
        gfx::putimage(s.x, s.y, s.image.data(), operation);
}

int MenuTitleLeft(int menu) {
    const MenuBar& m = Bar();
    MenuFont();
    int left = 0;
    // Two spaces per title match the " title " padding in MenuDrawBar. With 8-pixel glyphs, "File"
    // takes (4 + 2) * 8 = 48 pixels, so the second title's span begins at 48.
    for (int i = 0; i < menu && i < m.menuCount; ++i)
        left += gfx::textwidth(m.titles[i].c_str()) + gfx::textwidth("  ");
    return left;
}

namespace {

constexpr int kMarkBelowMiddle = 5; // the first row under the 8 x 8 glyphs

void LetterMark(int x, int middle, bool on, bool inverted) {
    const MenuBar& m = Bar();
    // XOR with 15 gives the colour that NOT_PUT leaves in an inverted title or row: ink 0 becomes
    // 15 and ground 15 becomes 0. Drawing with on false therefore erases the mark on either
    // background.
    int colour = (on ? m.MenuInk : m.MenuBack) ^ (inverted ? 15 : 0);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(colour);
    gfx::line(x, middle + kMarkBelowMiddle, x + 6, middle + kMarkBelowMiddle);
}

} // namespace

void TitleLetterMarks(bool on, int inverted_title) {
    const MenuBar& m = Bar();
    MenuFont();
    toolkit::MouseHide();
    int middle = m.MenuTop + (m.MenuBottom - m.MenuTop) / 2;
    for (int i = 0; i < m.menuCount; ++i)
        if (!m.titles[i].empty())
            LetterMark(MenuTitleLeft(i) + gfx::textwidth(" "), middle, on, i == inverted_title);
    toolkit::MouseShow();
}

void ItemLetterMarks(const OpenDrop& d, int menu, bool on, int inverted_row) {
    const MenuBar& m = Bar();
    int h = RowHeight();
    toolkit::MouseHide();
    for (int i = 0; i < m.itemCount[menu]; ++i) {
        const std::string& text = m.items[menu][i];
        // Leaves out the rows the keyboard cannot choose: greyed items, empty texts and
        // separators.
        if (m.enabled[menu][i] != 0 && !text.empty() && text[0] != '-')
            LetterMark(d.x1 + 15, d.y1 + (i + 1) * h - h / 2, on, i == inverted_row);
    }
    toolkit::MouseShow();
}

OpenDrop DropOpen(int menu, int x) {
    const MenuBar& m = Bar();
    OpenDrop d;
    MenuFont();
    int n = m.itemCount[menu];
    int widest = 0;
    for (int i = 0; i < n; ++i)
        widest = std::max(widest, gfx::textwidth(m.items[menu][i].c_str()));
    d.title_width = gfx::textwidth(m.titles[menu].c_str()) + gfx::textwidth("XX");
    toolkit::MouseHide();
    // Stops one line above MenuBottom, so inverting the title leaves the bar's bottom line alone.
    d.title = SaveArea(x, m.MenuTop, x + d.title_width, m.MenuBottom - 1, 639);
    PutArea(d.title, gfx::NOT_PUT);
    d.x1 = x;
    d.x2 = x + widest + 40;
    d.y1 = m.MenuBottom + 1;
    int drop_bottom = d.y1 + RowHeight() * n + 1;
    // Starts at MenuBottom because the box frame is drawn at y1 - 1, and reaches one pixel past
    // the box to the right and below for the shadow. For three items at most four letters wide at
    // x 0, on a bar from 20 to 34, x2 is 72 and drop_bottom 78, so 0..73 by 34..79 is saved.
    d.under = SaveArea(x, m.MenuBottom, d.x2 + 1, drop_bottom + 1, toolkit::Kit().ScreenMaxX);
    MenuDrawDrop(d.x1, d.y1, d.x2, drop_bottom, menu);
    toolkit::MouseShow();
    return d;
}

// The two saved areas do not overlap, so their order is free. A row still highlighted needs no
// restoring of its own, since it lies inside the area under the box.
void DropClose(const OpenDrop& d) {
    toolkit::MouseHide();
    PutArea(d.title, gfx::COPY_PUT);
    PutArea(d.under, gfx::COPY_PUT);
    toolkit::MouseShow();
}

bool MenuFileRead(std::string_view name, MenuBar& bar) {
    std::optional<std::vector<uint8_t>> bytes = FileBytes(name);
    if (!bytes)
        return false;
    formats::MenuFile file = formats::MenuFromBytes(*bytes);
    bar.menuCount = static_cast<int>(file.menus.size());
    for (int menu = 0; menu < bar.menuCount; ++menu) {
        const formats::Menu& m = file.menus[static_cast<size_t>(menu)];
        bar.titles[menu] = m.title;
        bar.itemCount[menu] = static_cast<int>(m.items.size());
        // Only the slots the file fills are written; later ones keep what bar held before. The
        // copy relies on MenuFromBytes keeping the counts within kMaxMenus and kMaxItems.
        std::copy(m.items.begin(), m.items.end(), bar.items[menu].begin());
    }
    return true;
}

int MenuLoad(std::string_view file, int top) {
    MenuBar& m = Bar();
    // Reading into a fresh MenuBar leaves the live menu untouched when the file cannot be opened,
    // and makes unused slots empty rather than left over from an earlier menu.
    MenuBar loaded;
    if (!MenuFileRead(file, loaded))
        return 0;
    m.menuCount = loaded.menuCount;
    m.titles = loaded.titles;
    m.itemCount = loaded.itemCount;
    m.items = loaded.items;
    m.MenuBack = 15;
    m.MenuInk = 0;
    m.MenuShadow = 7;
    m.MenuTop = top;
    m.MenuLeft = 0;
    m.MenuRight = toolkit::Kit().ScreenMaxX;
    MenuFont();
    // The font must be set before it is measured. With 8-pixel glyphs, 6 extra and top 20 this
    // gives 34.
    m.MenuBottom = gfx::textheight("X") + Desk().MenuExtraHeight + m.MenuTop;
    for (int i = 0; i < kMaxMenus; ++i)
        for (int j = 0; j < kMaxItems; ++j) {
            // Separators start disabled, which keeps MenuTrack from highlighting them; unused
            // slots count as enabled.
            m.enabled[i][j] = m.items[i][j].empty() || m.items[i][j][0] != '-' ? 1 : 0;
            m.ticked[i][j] = 0;
        }
    m.MenuLoaded = true;
    MenuDrawBar();
    return 1;
}

void MenuDrawBar() {
    const MenuBar& m = Bar();
    toolkit::MouseHide();
    PaintBarGround();
    MenuFont();
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
    std::string text;
    for (int i = 0; i < m.menuCount; ++i)
        text += " " + m.titles[i] + " ";
    gfx::setcolor(m.MenuInk);
    gfx::outtextxy(0, m.MenuTop + (m.MenuBottom - m.MenuTop) / 2, text.c_str());
    toolkit::MouseShow();
}

// Geometry and colours stay set, so the empty bar can still be painted once the texts are gone.
void MenuFree() {
    MenuBar& m = Bar();
    for (int i = 0; i < kMaxMenus; ++i) {
        m.titles[i].clear();
        for (std::string& item : m.items[i])
            item.clear();
    }
    toolkit::MouseHide();
    PaintBarGround();
    toolkit::MouseShow();
}

namespace {

// The title under the pointer, with the left end of its span; -1 when the
// pointer is outside the bar or right of the last title.
int TitleUnderPointer(int* left) {
    const MenuBar& m = Bar();
    if (toolkit::Kit().MouseY < m.MenuTop || toolkit::Kit().MouseY >= m.MenuBottom)
        return -1;
    *left = 0;
    for (int i = 0; i < m.menuCount; ++i) {
        MenuFont();
        int w = gfx::textwidth(m.titles[i].c_str()) + gfx::textwidth("  ");
        // The shared edge belongs to the title on the left: with spans of 48 and 72 pixels, x 48
        // is title 0, x 60 is title 1 with *left at 48, and x 121 is past both.
        if (toolkit::Kit().MouseX <= *left + w)
            return i;
        *left += w;
    }
    return -1;
}

// Esc closes the drop-down the pointer opened, as a click beside it does.
// Other keys stay waiting for whoever reads keys after the menu.
bool EscTaken() {
    // bioskey(1) only peeks, so a key other than Esc stays in the buffer; getch then removes the
    // Esc.
    if ((machine::bioskey(1) & 0xFF) != kEsc)
        return false;
    machine::getch();
    return true;
}

} // namespace

int MenuPoll(int* menu, int* item) {
    MenuBar& m = Bar();
    *item = -1;
    if (!m.MenuLoaded)
        return 0;
    MenuFont();
    int buttons = toolkit::MousePoll(0);
    int opened = 0;
    for (;;) {
        int left = 0;
        int title = TitleUnderPointer(&left);
        // Tested before the bar check below, so that leaving the bar altogether also lifts the
        // block on the title.
        if (title != m.dismissed || buttons != 0)
            m.dismissed = -1;
        bool in_bar = m.MenuTop <= toolkit::Kit().MouseY && toolkit::Kit().MouseY < m.MenuBottom;
        if (!in_bar || (Desk().settings.MenuDrop == 0 && buttons == 0))
            break;
        if (title < 0) {
            // This holds even when a drop-down was open a moment ago, so *menu and *item may
            // already be written; the return value decides whether they count.
            opened = 0; // right of the last title
            break;
        }
        if (title == m.dismissed)
            break;
        *item = MenuDropDown(title, left);
        *menu = title;
        opened = 1;
        // Another round follows: after -2 the pointer is on the bar and the title now under it
        // opens, while after a choice it is down in the rows and the loop ends.
        buttons = toolkit::MousePoll(0);
    }
    return opened;
}

int MenuDropDown(int menu, int x) {
    OpenDrop d = DropOpen(menu, x);
    int result = MenuTrack(d.x1, d.y1, d.x2, d.title_width, menu);
    DropClose(d);
    return result;
}

void MenuDrawDrop(int x1, int y1, int x2, int y2, int menu) {
    const MenuBar& m = Bar();
    int h = RowHeight();
    MenuFont();
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(m.MenuShadow);
    // The shadow goes first, so the box painted over it leaves just its right and bottom edges
    // showing.
    gfx::rectangle(x1 + 3, y1 + 2, x2 + 1, y2 + 1);
    gfx::setfillstyle(gfx::SOLID_FILL, m.MenuBack);
    gfx::bar(x1, y1 - 1, x2, y2);
    gfx::setcolor(m.MenuInk);
    gfx::rectangle(x1, y1 - 1, x2, y2);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::CENTER_TEXT);
    for (int i = 0; i < m.itemCount[menu]; ++i) {
        const std::string& text = m.items[menu][i];
        int middle = y1 + (i + 1) * h - h / 2;
        // Set again for each row, because GreyRow leaves the ground colour and a dotted line style
        // behind.
        gfx::setcolor(m.MenuInk);
        gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
        if (!text.empty() && text[0] == '-') {
            gfx::line(x1, middle - 1, x2, middle - 1);
        } else {
            gfx::outtextxy(x1 + 15, middle, text.c_str());
            if (!m.enabled[menu][i])
                GreyRow(x1, x2, y1 + i * h, y1 + (i + 1) * h - 2);
        }
        if (m.ticked[menu][i])
            DrawTick(x1, y1 - 1 + (i + 1) * h, Desk().MenuExtraHeight / 2);
    }
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

// Tracking inside an open drop-down. With rows counted from 1 under the
// pointer (0 above the box):
//
//   pointer                      MenuDrop 1            MenuDrop 0
//   rests on the title           stays open            stays open
//   moves along the bar          -2 (next title opens) -2 only with a button down
//   moves over rows              highlight follows     highlight follows
//   press + release on a row     that row's item       that row's item
//   release after the opening press   -             keeps it open; the next
//                                                      press and release chooses
//   release beside or below box  -1                    -1
//   Esc                          -1, and resting on the title does not
//                                open it again (MenuPoll)  -1
//
// A greyed row is never highlighted, but a release on it still reports it.
int MenuTrack(int x1, int y1, int x2, int titleWidth, int menu) {
    const MenuBar& m = Bar();
    const int h = RowHeight();
    const int n = m.itemCount[menu];
    const int menu_drop = Desk().settings.MenuDrop;
    // started means a press that counts as choosing has begun, so the next release ends the
    // tracking. current is the row last handled, under the row at the previous look, and outside
    // is set once the pointer has left the box sideways.
    int started = 0, current = 0, under = 0, outside = 0, released = 0;
    Saved row;
    for (;;) {
        if (EscTaken()) {
            Bar().dismissed = menu;
            return -1;
        }
        int buttons = toolkit::MousePoll(0);
        if (buttons == 0)
            released = 1;
        int mx = toolkit::Kit().MouseX, my = toolkit::Kit().MouseY;
        // With y1 35 and rows of 14, y 70 gives 35 / 14 + 1 = 3, the item at index 2.
        int r = my < y1 ? 0 : (my - y1) / h + 1;
        bool inside = x1 < mx && mx < x2;
        bool off_title = mx < x1 || mx > x1 + titleWidth;
        bool in_bar = m.MenuTop <= my && my < m.MenuBottom;
        if (in_bar && menu_drop != 0 && off_title)
            return -2;
        // With MenuDrop 0 the highlight is updated only while a button is down.
        if (buttons != 0 || menu_drop != 0) {
            if (in_bar && buttons != 0 && off_title)
                return -2;
            bool changed = r != under;
            under = r;
            // Leaving sideways keeps the same row number, so the change is forced to get the
            // highlight removed.
            if (outside == 0 && !inside)
                changed = true;
            // Skipped while a press rests on the row already handled, since nothing would change.
            if (!(started && r == current && inside && outside == 0)) {
                // The old row goes back before the new one is saved. Neighbouring saved areas
                // share one line, and the new copy would otherwise hold an inverted strip.
                if (current >= 1 && current <= n && outside == 0 && changed &&
                    m.enabled[menu][current - 1] && !row.image.empty()) {
                    toolkit::MouseHide();
                    PutArea(row, gfx::COPY_PUT);
                    toolkit::MouseShow();
                    row.image.clear();
                }
                if (!inside)
                    outside = 1;
                changed = r != current;
                current = r;
                // Coming back onto the row that was left must highlight it again, though its
                // number is unchanged.
                if (outside == 1 && inside)
                    changed = true;
                if (current >= 1 && current <= n && inside && changed) {
                    outside = 0;
                    if (m.enabled[menu][current - 1]) {
                        toolkit::MouseHide();
                        row =
                            SaveArea(x1 + 1, y1 + h * (current - 1), x2 - 1, y1 + h * current, 639);
                        PutArea(row, gfx::NOT_PUT);
                        toolkit::MouseShow();
                    }
                }
                if (my > y1 && buttons != 0)
                    started = 1;
                // In press mode the press that opened the box does not count until it reaches the
                // rows; once a button-up has been seen, a new press anywhere counts.
                if (buttons != 0 && menu_drop == 0 && released)
                    started = 1;
            }
        }
        if (started && buttons == 0)
            return inside && my > y1 && r - 1 < n ? r - 1 : -1;
    }
}

} // namespace desktop
