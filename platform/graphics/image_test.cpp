#include "platform/graphics/graphics.h"
#include "platform/graphics/testing.h"
#include "platform/machine/testing.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using gfx::PagePixel;

struct ImageTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(gfx::OpenTestGraphics()); }
    // Every pixel of the area gets a colour from its position.
    static int Colour(int x, int y) { return (x * 7 + y * 3 + x * y) % 16; }
    static void Paint(int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                gfx::putpixel(x, y, Colour(x, y));
    }
    std::vector<uint8_t> Get(int left, int top, int right, int bottom) {
        std::vector<uint8_t> block(gfx::imagesize(left, top, right, bottom), 0xEE);
        gfx::getimage(left, top, right, bottom, block.data());
        return block;
    }
    machine::TestMachine m;
};

TEST_F(ImageTest, SizeIsSixPlusFourPlanesOfWholeBytes) {
    EXPECT_EQ(gfx::imagesize(1, 1, 32, 32), 518u);
    EXPECT_EQ(gfx::imagesize(0, 0, 0, 0), 10u);
    EXPECT_EQ(gfx::imagesize(0, 0, 8, 0), 14u);
    EXPECT_EQ(gfx::imagesize(0, 0, 399, 299), 60006u);
    EXPECT_EQ(gfx::imagesize(0, 0, 639, 479), 153606u); // more than 64 KB
}

// The exact bytes of the icon file layout.
TEST_F(ImageTest, KnownThirtyTwoByThirtyTwoBlock) {
    gfx::putpixel(10, 20, 15);     // row 0, column 0: every plane
    gfx::putpixel(10 + 31, 20, 1); // row 0, column 31: plane 0 only
    gfx::putpixel(10 + 8, 21, 8);  // row 1, column 8: plane 3 only
    gfx::putpixel(10 + 13, 22, 6); // row 2, column 13: planes 2 and 1
    std::vector<uint8_t> b = Get(10, 20, 41, 51);
    ASSERT_EQ(b.size(), 518u);
    std::vector<uint8_t> expected(518, 0);
    expected[0] = 31;
    expected[2] = 31;
    // Row r starts at 4 + 16 r: 4 bytes of plane 3, then planes 2, 1 and 0.
    expected[4 + 0] = expected[4 + 4] = expected[4 + 8] = expected[4 + 12] = 0x80;
    expected[4 + 12 + 3] = 0x01;
    expected[4 + 16 + 1] = 0x80;
    expected[4 + 32 + 4 + 1] = expected[4 + 32 + 8 + 1] = 0x04;
    EXPECT_EQ(b, expected);
}

TEST_F(ImageTest, GetAndPutRoundTrip) {
    Paint(3, 5, 39, 17); // 37 wide: the last byte of each plane is partial
    std::vector<uint8_t> block = Get(3, 5, 39, 17);
    gfx::putimage(100, 200, block.data(), gfx::COPY_PUT);
    for (int y = 0; y <= 12; ++y)
        for (int x = 0; x <= 36; ++x)
            ASSERT_EQ(PagePixel(100 + x, 200 + y), PagePixel(3 + x, 5 + y)) << x << "," << y;
    EXPECT_EQ(PagePixel(137, 200), 0); // nothing beyond the width
    EXPECT_EQ(Get(100, 200, 136, 212), block);
}

TEST_F(ImageTest, PutOperationsCombineWithTheScreen) {
    struct Case {
        int op;
        int expected; // for block colour 0b1010 on screen colour 0b0110
    };
    gfx::putpixel(0, 0, 0b1010);
    std::vector<uint8_t> block = Get(0, 0, 0, 0);
    for (Case c :
         {Case{gfx::COPY_PUT, 0b1010}, Case{gfx::XOR_PUT, 0b1100}, Case{gfx::OR_PUT, 0b1110},
          Case{gfx::AND_PUT, 0b0010}, Case{gfx::NOT_PUT, 0b0101}}) {
        gfx::putpixel(50, 50, 0b0110);
        gfx::putimage(50, 50, block.data(), c.op);
        EXPECT_EQ(PagePixel(50, 50), c.expected) << "operation " << c.op;
    }
}

// Menus and icon selection show an area inverted by putting it back with NOT.
TEST_F(ImageTest, NotPutInvertsEveryBit) {
    Paint(0, 0, 31, 31);
    std::vector<uint8_t> block = Get(0, 0, 31, 31);
    gfx::putimage(0, 0, block.data(), gfx::NOT_PUT);
    std::vector<uint8_t> inverted = Get(0, 0, 31, 31);
    for (size_t i = 4; i < 516; ++i)
        ASSERT_EQ(inverted[i], static_cast<uint8_t>(~block[i])) << "byte " << i;
}

TEST_F(ImageTest, PastTheScreenIsClipped) {
    Paint(0, 0, 639, 479);
    std::vector<uint8_t> corner = Get(620, 470, 651, 501); // reaches past both edges
    gfx::putimage(0, 0, corner.data(), gfx::COPY_PUT);
    EXPECT_EQ(PagePixel(19, 9), Colour(639, 479));
    EXPECT_EQ(PagePixel(20, 9), 0); // off the screen reads as 0
    EXPECT_EQ(PagePixel(19, 10), 0);
    gfx::putimage(630, 475, corner.data(), gfx::COPY_PUT); // must not write past the page
    EXPECT_EQ(PagePixel(639, 479), Colour(629, 474));
    gfx::putimage(-10, -20, corner.data(), gfx::XOR_PUT);
    gfx::setviewport(300, 300, 301, 301, 1); // the viewport clips a put
    gfx::putimage(0, 0, corner.data(), gfx::COPY_PUT);
    gfx::setviewport(0, 0, 639, 479, 1);
    EXPECT_EQ(PagePixel(301, 301), Colour(621, 471));
    EXPECT_EQ(PagePixel(302, 300), Colour(302, 300));
}

} // namespace
