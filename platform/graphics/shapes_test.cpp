/*
 * Draws shapes through the public calls and reads the page back, either as a text sketch or as the
 * bounding box of one colour. Every test starts a TestMachine before it calls OpenTestGraphics,
 * since drawing needs a machine to draw on. ExtentOf scans the whole page, so a shape is measured
 * in a colour that nothing else on the page uses.
 */
#include "platform/graphics/graphics.h"
#include "platform/graphics/testing.h"
#include "platform/machine/testing.h"

#include <gtest/gtest.h>

namespace {

using gfx::PagePixel;
using gfx::Sketch;

// The box starts inside out, so the first matching pixel sets all four sides. A colour that is
// absent leaves left at 9999 and right at -1.
struct Extent {
    int left = 9999, top = 9999, right = -1, bottom = -1;
};
Extent ExtentOf(int colour, int page = 0) {
    Extent e;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (PagePixel(x, y, page) == colour) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

TEST(Shapes, FloodFillStopsAtTheBorderColour) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    gfx::setcolor(gfx::RED);
    gfx::rectangle(1, 1, 7, 5);
    gfx::putpixel(3, 3, gfx::GREEN); // other colours inside are filled over
    gfx::putpixel(9, 3, gfx::GREEN);
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLUE);
    gfx::floodfill(5, 2, gfx::RED);
    // The green pixel inside is painted over, while the one at (9, 3) stays because the red frame
    // keeps the fill from reaching it.
    EXPECT_EQ(Sketch(0, 0, 9, 6), "..........\n"
                                  ".4444444..\n"
                                  ".4111114..\n"
                                  ".4111114.2\n"
                                  ".4111114..\n"
                                  ".4444444..\n"
                                  "..........\n");
    // Starting on the border, nothing happens.
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::YELLOW);
    gfx::floodfill(1, 1, gfx::RED);
    EXPECT_EQ(PagePixel(0, 0), 0);
}

TEST(Shapes, FloodFillWithThePatternInTheBorderColour) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    gfx::setcolor(gfx::WHITE);
    gfx::circle(100, 100, 30);
    const uint8_t dots[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
    gfx::setfillpattern(dots, gfx::WHITE);
    gfx::floodfill(100, 100, gfx::WHITE);
    // Counted from the screen's origin, row 100 takes pattern byte 100 % 8 = 4, which is 0x88 with
    // bits at columns 0 and 4. Column 100 % 8 = 4 is set and column 101 % 8 = 5 is clear.
    EXPECT_EQ(PagePixel(100, 100), gfx::WHITE); // a set bit of the pattern
    EXPECT_EQ(PagePixel(101, 100), 0);
    // White dots outside the circle would widen this box, so 100 - 30 and 100 + 30 show that the
    // fill did not leak.
    Extent e = ExtentOf(gfx::WHITE);
    EXPECT_EQ(e.left, 70);
    EXPECT_EQ(e.right, 130);
    EXPECT_EQ(PagePixel(40, 40), 0);
}

TEST(Shapes, FloodFillStaysInTheViewport) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    gfx::setviewport(50, 50, 59, 54, 1);
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::CYAN);
    // The seed is relative to the viewport, so it lands on (52, 52). Nothing on the page is red,
    // which leaves the clip edges alone to stop the fill.
    gfx::floodfill(2, 2, gfx::RED);
    gfx::setviewport(0, 0, 639, 479, 1);
    Extent e = ExtentOf(gfx::CYAN);
    EXPECT_EQ(e.left, 50);
    EXPECT_EQ(e.top, 50);
    EXPECT_EQ(e.right, 59);
    EXPECT_EQ(e.bottom, 54);
}

// The clock saver sets the aspect ratio so that a circle of radius r is
// r x 349 / 480 pixels high on the 640 x 350 screen.
TEST(Shapes, CirclesFollowTheAspectRatio) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    gfx::circle(100, 100, 50);
    Extent vga = ExtentOf(gfx::WHITE);
    EXPECT_EQ(vga.left, 50);
    EXPECT_EQ(vga.right, 150);
    EXPECT_EQ(vga.top, 50);
    EXPECT_EQ(vga.bottom, 150);

    ASSERT_TRUE(gfx::OpenTestGraphics(gfx::EGA, gfx::EGAHI));
    int x_aspect = 0, y_aspect = 0;
    gfx::getaspectratio(&x_aspect, &y_aspect);
    EXPECT_LT(x_aspect, y_aspect); // 640 x 350 pixels are taller than wide
    gfx::setaspectratio(10000, 4800 / 349.0f * 1000);
    gfx::circle(200, 150, 60);
    // The vertical radius is 60 x 10000 / 13753 = 43.6, rounded to 44 before drawing, so the
    // circle spans rows 106 to 194.
    Extent ega = ExtentOf(gfx::WHITE);
    EXPECT_EQ(ega.right - ega.left, 120);
    EXPECT_EQ(ega.bottom - ega.top, 88); // 2 x 43.6
    EXPECT_EQ(ega.top, 150 - 44);
}

TEST(Shapes, EllipseArcsByAngle) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    gfx::ellipse(50, 50, 0, 90, 20, 10); // the upper right quarter only
    Extent e = ExtentOf(gfx::WHITE);
    EXPECT_EQ(e.left, 50);
    EXPECT_EQ(e.right, 70);
    EXPECT_EQ(e.top, 40);
    EXPECT_EQ(e.bottom, 50);
    gfx::setcolor(gfx::RED);
    // The sweep of 90 - 270 = -180 wraps to 180 degrees, running from six o'clock through three to
    // twelve.
    gfx::ellipse(150, 50, 270, 90, 20, 10); // across 0 degrees: the right half
    Extent r = ExtentOf(gfx::RED);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 60);
}

TEST(Shapes, FilledShapesFillInsideTheOutline) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    gfx::setcolor(gfx::RED);
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLUE);
    gfx::fillellipse(5, 3, 4, 2);
    // The quadrant points (2, 2), (3, 1) and (4, 0) end their rows, giving half widths of 2, 3 and
    // 4 around x = 5.
    EXPECT_EQ(Sketch(0, 0, 10, 6), "...........\n"
                                   "...44444...\n"
                                   "..4111114..\n"
                                   ".411111114.\n"
                                   "..4111114..\n"
                                   "...44444...\n"
                                   "...........\n");
    int triangle[] = {20, 1, 28, 5, 20, 5};
    // The fill leaves out the polygon's bottom row, so row 5 comes from the outline alone.
    gfx::fillpoly(3, triangle);
    EXPECT_EQ(Sketch(19, 0, 29, 6), "...........\n"
                                    ".4.........\n"
                                    ".444.......\n"
                                    ".41144.....\n"
                                    ".4111144...\n"
                                    ".444444444.\n"
                                    "...........\n");
}

} // namespace
