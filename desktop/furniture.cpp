// The fixed screen furniture: the dithered fill, the desktop field, the title
// bar and its clock.

#include "desktop/desktop.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "toolkit/screen.h"

namespace desktop {

// Fills the area with one colour, then draws dotted lines in the other. Mix 0, like any unknown
// value, puts colourB on every second pixel of the even rows, a quarter of the area. Mix 2 does
// the same with the colours swapped. Mix 1 dots every row, shifted by one pixel from row to row,
// which gives a checkerboard.
void PatternFill(int x1, int y1, int x2, int y2, int colourA, int colourB, int mix) {
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setfillstyle(gfx::SOLID_FILL, mix == 2 ? colourB : colourA);
    gfx::bar(x1, y1, x2, y2);
    if (colourA == colourB)
        return;
    // A line pattern starts at the line's left end: choosing it by the parity
    // of x1 keeps the dots on the same screen pixels wherever a fill begins.
    bool even_x = x1 % 2 == 0;
    unsigned odd_rows = even_x ? 0x5555 : 0xAAAA;
    // With x1 = 100, mix 1 lights columns 100, 102 and so on in even rows and 101, 103 and so on
    // in odd ones.
    unsigned even_rows = mix == 1 ? (even_x ? 0xAAAA : 0x5555) : (even_x ? 0x5555 : 0xAAAA);
    gfx::setcolor(mix == 2 ? colourA : colourB);
    for (int y = y1; y <= y2; ++y) {
        bool odd_row = y % 2 != 0;
        if (odd_row && mix != 1)
            continue;
        gfx::setlinestyle(gfx::USERBIT_LINE, odd_row ? odd_rows : even_rows, gfx::NORM_WIDTH);
        gfx::line(x1, y, x2, y);
    }
    // The line style is global graphics state; lines drawn later would come out dotted without
    // this.
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

void PaintDesktop() {
    const DesktopState& d = Desk();
    PatternFill(0, d.menu.MenuBottom + 1, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY,
                d.settings.DeskTop);
}

void ApplyDesktopColours() {
    Group& g = Desk().group;
    toolkit::MouseHide();
    PaintDesktop();
    toolkit::MouseShow();
    // The fill has covered the icons, so they are painted again in entry order, and the selected
    // one gets its highlight after its own paint.
    for (int i = 0; i < g.EntryCount(); ++i) {
        DesktopIcon* icon = g.entries[i].icon.get();
        if (!icon)
            continue;
        IconRelayout(*icon);
        IconPaint(*icon);
        if (i == g.SelectedEntry)
            IconHighlight(*icon);
    }
}

void DrawTitleBar() {
    const Settings& s = Desk().settings;
    toolkit::MouseHide();
    PatternFill(0, 0, toolkit::Kit().ScreenMaxX, 18, s.TitleBkgd);
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 5);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    gfx::setcolor(s.TitleText);
    // Drawn twice, one pixel apart, to thicken the strokes.
    gfx::outtextxy(toolkit::Kit().ScreenMaxX / 2, 9, s.Title.c_str());
    gfx::outtextxy(toolkit::Kit().ScreenMaxX / 2 + 1, 9, s.Title.c_str());
    toolkit::MouseShow();
}

// Works on the fixed columns of a ctime string: 11 and 12 hold the hour, 19 the blank before the
// year. In 12-hour form 13 becomes 1, is written as 01 and ends as a blank and 1.
std::string ClockString(const std::string& ctime_text, bool twelve_hour) {
    std::string text = ctime_text;
    // Padding makes the indexes used below valid for short text.
    if (text.size() < 20)
        text.resize(20, ' ');
    if (twelve_hour) {
        int hour = (text[11] - '0') * 10 + (text[12] - '0');
        if (hour == 0)
            hour = 12;
        else if (hour > 12)
            hour -= 12;
        text[11] = static_cast<char>('0' + hour / 10);
        text[12] = static_cast<char>('0' + hour % 10);
    }
    if (text[11] == '0')
        text[11] = ' ';
    text.resize(20);
    text[19] = ' ';
    return text;
}

void DrawClock() {
    DesktopState& d = Desk();
    LoopState& loop = d.loop;
    std::string now = dos::ctime(dos::time(nullptr));
    // The first call only records the time and then returns below, so the clock first appears when
    // the second changes.
    if (!loop.ClockStarted) {
        loop.ClockText = now;
        loop.ClockStarted = true;
    }
    if (now == loop.ClockText)
        return;
    loop.ClockText = now;
    const int max_x = toolkit::Kit().ScreenMaxX, min_y = toolkit::Kit().ScreenMinY;
    // The pointer is shown again only if this call hid it, which keeps hides and shows paired.
    int hid = toolkit::MouseHideNear(max_x - 50, min_y, max_x, min_y + 10);
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::settextjustify(gfx::RIGHT_TEXT, gfx::BOTTOM_TEXT);
    std::string shown = ClockString(now, d.settings.Time != 0);
    PatternFill(max_x - 7 - gfx::textwidth(shown.c_str()), min_y + 5, max_x, min_y + 15,
                d.settings.TitleBkgd);
    gfx::setcolor(d.settings.TitleText);
    gfx::outtextxy(max_x - 5, min_y + 15, shown.c_str());
    if (hid)
        toolkit::MouseShow();
}

} // namespace desktop
