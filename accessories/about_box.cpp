#include "accessories/about_box.h"

#include "accessories/accessories.h"
#include "desktop/commands.h"
#include "platform/graphics/graphics.h"
#include "toolkit/dialog.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

#include <array>

namespace accessories {

namespace {

// The box's text, in the graphics library's font numbers: 2 is the small
// stroked font, 0 the 8 x 8 bitmap font (here only an empty spacer line).
struct AboutLine {
    const char* text;
    int font;
    int size;
    int colour;
    bool bold; // drawn a second time one pixel to the right
};
constexpr std::array<AboutLine, 4> kAboutLines = {{
    {"Karvel", gfx::SMALL_FONT, 7, 9, true},
    {"Graphical Menu System", gfx::SMALL_FONT, 5, 4, false},
    {"", gfx::DEFAULT_FONT, 1, 0, false},
    {"version 1.0", gfx::SMALL_FONT, 4, 1, false},
}};

// Top line 18 pixels below the frame's top, each line 3 pixels below the one
// before it.
constexpr int kTopMargin = 18;
constexpr int kLineGap = 3;

void DrawAboutLines(const toolkit::Window& w) {
    int cx = (w.x1 + w.x2) / 2;
    int y = w.y1 + kTopMargin;
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
    toolkit::MouseHide();
    for (const AboutLine& line : kAboutLines) {
        gfx::setcolor(line.colour);
        gfx::settextstyle(line.font, gfx::HORIZ_DIR, line.size);
        gfx::outtextxy(cx, y, line.text);
        if (line.bold)
            gfx::outtextxy(cx + 1, y, line.text);
        // The height is the font's, so an empty line advances as much.
        y += gfx::textheight(line.text) + kLineGap;
    }
    toolkit::MouseShow();
    // The toolkit's controls draw in the 8 x 8 font.
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
}

} // namespace

void AboutBox() {
    toolkit::Window* w = toolkit::WindowOpen("message4.win", "");
    if (w == nullptr)
        return;
    DrawAboutLines(*w);
    toolkit::DialogRun(w);
    toolkit::WindowClose(w);
}

void AboutBoxInstall() {
    desktop::CommandInstall(desktop::kAboutItem, AboutBox);
}

} // namespace accessories
