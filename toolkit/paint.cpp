// Drawing helpers of the toolkit.

#include "platform/graphics/graphics.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

namespace toolkit {
namespace {

// Line style, write mode and colour are shared state of the graphics library, so all three are set
// before lines are drawn; otherwise a style or write mode left by other drawing would show
// through.
void Pen(int colour) {
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setcolor(colour);
}

} // namespace

// bar paints with the fill style and draws no outline, so the pen is not touched.
void Fill(int x1, int y1, int x2, int y2, int colour) {
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
}

void Line(int x1, int y1, int x2, int y2, int colour) {
    Pen(colour);
    gfx::line(x1, y1, x2, y2);
}

void Frame(int x1, int y1, int x2, int y2, int colour) {
    Pen(colour);
    gfx::rectangle(x1, y1, x2, y2);
}

// y is the middle of the text line, while horizontal decides which part of the text stands at x.
void Text(int x, int y, std::string_view text, int colour, int horizontal) {
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(horizontal, gfx::CENTER_TEXT);
    gfx::setcolor(colour);
    gfx::outtextxy(x, y, std::string(text).c_str());
}

// Selects the same font as Text before measuring, because textwidth goes by the font in force.
int TextWidth(std::string_view text) {
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    return gfx::textwidth(std::string(text).c_str());
}

// Colour a takes the bottom and right edges, b the top and left. b is drawn second and so owns the
// shared corners at top right and bottom left.
void TwoPixelEdge(int x1, int y1, int x2, int y2, int a, int b) {
    Pen(a);
    gfx::line(x1, y2, x2, y2);
    gfx::line(x2, y1, x2, y2);
    gfx::line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    gfx::line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    Pen(b);
    gfx::line(x1, y1, x2, y1);
    gfx::line(x1, y1 + 1, x1, y2);
    gfx::line(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    gfx::line(x1 + 1, y1 + 1, x1 + 1, y2 - 1);
}

// Starts one pixel inside the rectangle, leaving its outline alone. The light lines stop short so
// that the shadow keeps the shared corners: for 0,0 - 10,10 the upper light line runs from x = 1
// to 8 and x = 9 stays in shadow.
void RaisedBevel(int x1, int y1, int x2, int y2) {
    Pen(Kit().ColourScheme.ButtonShadow);
    gfx::line(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    gfx::line(x1 + 2, y2 - 2, x2 - 2, y2 - 2);
    gfx::line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    gfx::line(x2 - 2, y1 + 2, x2 - 2, y2 - 2);
    Pen(Kit().ColourScheme.ButtonLight);
    gfx::line(x1 + 1, y1 + 1, x2 - 2, y1 + 1);
    gfx::line(x1 + 2, y1 + 2, x2 - 3, y1 + 2);
    gfx::line(x1 + 1, y1 + 1, x1 + 1, y2 - 2);
    gfx::line(x1 + 2, y1 + 2, x1 + 2, y2 - 3);
}

void WholeScreen(int clip) {
    gfx::setviewport(0, 0, Kit().ScreenMaxX, Kit().ScreenMaxY, clip);
}

std::vector<uint8_t> Capture(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> block(gfx::imagesize(x1, y1, x2, y2));
    gfx::getimage(x1, y1, x2, y2, block.data());
    return block;
}

// Builds an image block in memory without drawing it. For w = 10, h = 2 each plane row takes 2
// bytes, so the block has 4 + 4 * 2 * 2 + 2 = 22 bytes. Colour 5 gives plane bytes 00, FF, 00, FF
// in each row.
std::vector<uint8_t> SolidBlock(int w, int h, int colour) {
    // Width - 1 and height - 1, then each row's planes 3, 2, 1, 0, then two
    // trailing bytes.
    int plane_bytes = (w + 7) / 8;
    std::vector<uint8_t> block;
    block.reserve(static_cast<size_t>(6 + 4 * plane_bytes * h));
    block = {static_cast<uint8_t>((w - 1) & 0xFF), static_cast<uint8_t>((w - 1) >> 8),
             static_cast<uint8_t>((h - 1) & 0xFF), static_cast<uint8_t>((h - 1) >> 8)};
    for (int row = 0; row < h; ++row)
        for (int plane = 3; plane >= 0; --plane)
            block.insert(block.end(), static_cast<size_t>(plane_bytes),
                         (colour >> plane) & 1 ? 0xFF : 0x00);
    block.insert(block.end(), 2, 0);
    return block;
}

} // namespace toolkit
