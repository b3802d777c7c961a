/*
 * Tests bars, fill patterns, lines, polygons, XOR drawing and viewports by the pixels they leave
 * on the page. Each test opens graphics on a test machine, sets the drawing state, draws, and
 * compares a small region as text. In that text a dot is colour 0 and a hexadecimal digit is any
 * other colour, and both corners of the region are included. Regions are mostly one pixel larger
 * than the shape, so stray pixels show up too.
 */
#include "platform/graphics/graphics.h"
#include "platform/graphics/testing.h"
#include "platform/machine/testing.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using gfx::PagePixel;
using gfx::Sketch;

// The machine is a member, so it exists before SetUp opens graphics on it. If opening fails, the
// assertion keeps the test body from running.
struct DrawTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(gfx::OpenTestGraphics()); }
    machine::TestMachine m;
};

TEST_F(DrawTest, BarFillsWithoutOutline) {
    // A red drawing colour would show up if bar drew an outline with it.
    gfx::setcolor(gfx::RED);
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLUE);
    gfx::bar(2, 1, 5, 3);
    EXPECT_EQ(Sketch(0, 0, 7, 4), "........\n"
                                  "..1111..\n"
                                  "..1111..\n"
                                  "..1111..\n"
                                  "........\n");
    gfx::bar(639, 479, 630, 470); // corners in either order
    EXPECT_EQ(PagePixel(630, 470), gfx::BLUE);
}

TEST_F(DrawTest, FillPatternSetBitsInFillColourClearBitsInZero) {
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::WHITE);
    gfx::bar(0, 0, 20, 20);
    gfx::setfillpattern(checker, gfx::GREEN);
    // Row 1 takes 0x55, whose set bits are the odd columns: 3, 5 and 7 turn green, while 4 and 6
    // turn black over the white. Row 2 takes 0xAA and does the reverse.
    gfx::bar(3, 1, 7, 2);
    // The pattern is fixed to the screen, not to the bar's corner.
    EXPECT_EQ(Sketch(2, 0, 8, 3), "FFFFFFF\n"
                                  "F2.2.2F\n"
                                  "F.2.2.F\n"
                                  "FFFFFFF\n");
}

// The desktop's dithered fill draws one patterned line per row and picks the
// pattern by the parity of the left end, so a pattern must start there.
TEST_F(DrawTest, UserLinePatternStartsAtTheLeftEnd) {
    // 0xC000 lights steps 0 and 1 of every 16, which from column 3 means 3, 4, 19, 20, 35 and 36.
    gfx::setlinestyle(gfx::USERBIT_LINE, 0xC000, gfx::NORM_WIDTH);
    gfx::line(3, 0, 40, 0);
    gfx::line(40, 1, 3, 1); // drawn right to left: the same pixels
    for (int y : {0, 1}) {
        std::vector<int> lit;
        for (int x = 0; x <= 41; ++x)
            if (PagePixel(x, y))
                lit.push_back(x);
        EXPECT_EQ(lit, (std::vector<int>{3, 4, 19, 20, 35, 36})) << "row " << y;
    }
    // 0x5555 from column 10 lights the odd steps and 0xAAAA from column 11 the even ones, so both
    // rows light columns 11, 13, 15 and 17.
    gfx::setlinestyle(gfx::USERBIT_LINE, 0x5555, gfx::NORM_WIDTH);
    gfx::line(10, 5, 17, 5);
    gfx::setlinestyle(gfx::USERBIT_LINE, 0xAAAA, gfx::NORM_WIDTH);
    gfx::line(11, 6, 17, 6);
    EXPECT_EQ(Sketch(10, 5, 17, 6), ".F.F.F.F\n"
                                    ".F.F.F.F\n");
}

TEST_F(DrawTest, ThickLinesAreThreePixelsWide) {
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
    // The horizontal line spreads to rows 1 to 3, the vertical one to columns 8 to 10; neither
    // grows in length.
    gfx::line(2, 2, 6, 2);
    gfx::line(9, 1, 9, 3);
    EXPECT_EQ(Sketch(1, 0, 10, 4), "..........\n"
                                   ".FFFFF.FFF\n"
                                   ".FFFFF.FFF\n"
                                   ".FFFFF.FFF\n"
                                   "..........\n");
    // A thickness of 2 is neither of the accepted widths, so the call only records an error.
    gfx::setlinestyle(gfx::SOLID_LINE, 0, 2);
    EXPECT_EQ(gfx::graphresult(), gfx::grError);
}

// Rubber bands are drawn in XOR mode and removed by drawing them again.
TEST_F(DrawTest, XorDrawnTwiceRestores) {
    // A striped background makes the restore prove itself on both black and coloured pixels.
    const uint8_t stripes[8] = {0xF0, 0x3C, 0x0F, 0xC3, 0xF0, 0x3C, 0x0F, 0xC3};
    gfx::setfillpattern(stripes, gfx::LIGHTCYAN);
    gfx::bar(0, 0, 99, 99);
    int poly[] = {10, 10, 80, 20, 40, 90, 10, 10};
    // The flat rectangle's top and bottom sides coincide, so XORing side by side would erase them
    // at once. The set used by drawpoly prevents that.
    std::vector<std::pair<const char*, std::function<void()>>> shapes = {
        {"line", [] { gfx::line(5, 7, 93, 61); }},
        {"rectangle", [] { gfx::rectangle(20, 20, 70, 50); }},
        {"flat rectangle", [] { gfx::rectangle(20, 30, 70, 30); }},
        {"polyline", [&] { gfx::drawpoly(4, poly); }},
        {"lineto",
         [] {
             gfx::moveto(3, 3);
             gfx::lineto(50, 3);
             gfx::lineto(50, 60);
         }},
    };
    // The first 100 rows hold every shape: the lowest point is at y 90, and thick lines add one
    // row.
    std::vector<uint8_t> before(machine::VideoMemory().pixels[0],
                                machine::VideoMemory().pixels[0] + 640 * 100);
    auto same = [&] {
        return std::memcmp(before.data(), machine::VideoMemory().pixels[0], before.size()) == 0;
    };
    gfx::setcolor(gfx::WHITE);
    gfx::setwritemode(gfx::XOR_PUT);
    for (int thickness : {gfx::NORM_WIDTH, gfx::THICK_WIDTH})
        for (auto& [name, draw] : shapes) {
            gfx::setlinestyle(gfx::SOLID_LINE, 0, thickness);
            draw();
            // Without this check, a shape that drew nothing would pass the restore test.
            EXPECT_FALSE(same()) << name << " width " << thickness;
            draw();
            EXPECT_TRUE(same()) << name << " width " << thickness;
        }
}

TEST_F(DrawTest, XorRectangleChangesEveryOutlinePixelOnce) {
    gfx::setcolor(gfx::YELLOW);
    gfx::setwritemode(gfx::XOR_PUT);
    // Each corner belongs to two sides; if it were toggled twice it would show as a dot here.
    gfx::rectangle(1, 1, 4, 3);
    EXPECT_EQ(Sketch(0, 0, 5, 4), "......\n"
                                  ".EEEE.\n"
                                  ".E..E.\n"
                                  ".EEEE.\n"
                                  "......\n");
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::line(0, 4, 5, 4);
    EXPECT_EQ(PagePixel(0, 4), gfx::YELLOW);
}

TEST_F(DrawTest, ViewportMovesAndClipsDrawing) {
    // The viewport covers columns 10 to 14 and rows 20 to 22, so putpixel at x 5 falls on column
    // 15 and is dropped, and the bar is cut down to two pixels.
    gfx::setviewport(10, 20, 14, 22, 1);
    gfx::setcolor(gfx::RED);
    gfx::line(-5, 1, 20, 1);
    gfx::putpixel(0, 0, gfx::GREEN);
    gfx::putpixel(5, 0, gfx::GREEN);
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLUE);
    gfx::bar(3, 2, 30, 30);
    EXPECT_EQ(gfx::getpixel(0, 0), static_cast<unsigned>(gfx::GREEN));
    EXPECT_EQ(Sketch(8, 19, 16, 23), ".........\n"
                                     "..2......\n"
                                     "..44444..\n"
                                     ".....11..\n"
                                     ".........\n");
    // Without clipping, coordinates stay relative but reach past the viewport.
    gfx::setviewport(10, 20, 14, 22, 0);
    // Columns -2 to 6 become 8 to 16, and row 3 becomes 23, just below the viewport.
    gfx::line(-2, 3, 6, 3);
    EXPECT_EQ(Sketch(7, 23, 17, 23), ".444444444.\n");
    // Row 23 keeps its red line, which shows that clearing stays inside the viewport even with
    // clipping off.
    gfx::clearviewport();
    EXPECT_EQ(Sketch(8, 19, 16, 23), ".........\n"
                                     ".........\n"
                                     ".........\n"
                                     ".........\n"
                                     "444444444\n");
    // A line far outside the screen neither crashes nor takes long.
    gfx::setviewport(0, 0, 639, 479, 1);
    // The ends are 4000000000 apart, more than an int holds, so this also exercises the 64-bit
    // arithmetic.
    gfx::line(-2000000000, 5, 2000000000, 5);
    EXPECT_EQ(PagePixel(639, 5), gfx::RED);
}

} // namespace
