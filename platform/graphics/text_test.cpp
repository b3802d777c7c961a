/*
 * Checks the text output of the gfx layer by drawing strings and looking at the pixels that light
 * up. The fixture copies ten font files into a test machine and opens test graphics; a test then
 * sets font and justification, draws, and measures the result with LitBox, which reads the screen
 * back pixel by pixel. The boxes are compared with fixed numbers or with textwidth and textheight.
 * LitBox sees whatever is on the screen, so old text must be cleared before new text is measured.
 */
#include "platform/graphics/graphics.h"
#include "platform/graphics/testing.h"
#include "platform/machine/testing.h"

#include <gtest/gtest.h>

namespace {

using gfx::PagePixel;

// The edges are inclusive, so a box over rows 100 to 106 has height 7. The starting values are the
// wrong way round, which lets the first lit pixel set all four edges; with nothing lit the height
// is -1 - 9999 + 1 = -9999.
struct Box {
    int left = 9999, top = 9999, right = -1, bottom = -1;
    int Height() const { return bottom - top + 1; }
};
Box LitBox(int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479) {
    Box b;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (PagePixel(x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

struct TextTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(m.CopyFromDisk({"TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR", "SCRI.CHR",
                                    "SIMP.CHR", "TSCR.CHR", "LCOM.CHR", "EURO.CHR", "BOLD.CHR"}));
        ASSERT_TRUE(gfx::OpenTestGraphics());
    }
    void Clear() { gfx::clearviewport(); }
    machine::TestMachine m;
};

TEST_F(TextTest, BitmapFontIsEightPixelsACharacter) {
    EXPECT_EQ(gfx::textwidth("Karvel"), 48);
    EXPECT_EQ(gfx::textheight("X"), 8);
    gfx::outtextxy(0, 0, "MW");
    // The two cells are columns 0 to 7 and 8 to 15. The scans of the whole screen below then show
    // that nothing was lit to the right of the second.
    Box first = LitBox(0, 0, 7, 7), second = LitBox(8, 0, 15, 7);
    EXPECT_GE(first.Height(), 6);
    EXPECT_GE(second.Height(), 6);
    EXPECT_EQ(LitBox().right, second.right);
    EXPECT_LE(LitBox().right, 15);
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 3);
    // Six characters of 8 pixels, times the size 3, give 144.
    EXPECT_EQ(gfx::textwidth("Karvel"), 144);
    EXPECT_EQ(gfx::textheight("X"), 24);
}

// Where a justified "HH" lands around its anchor (100, 100), font 0: the "H"
// of the 8 x 8 font has blank columns at the right and a blank bottom row.
TEST_F(TextTest, JustificationOfTheBitmapFont) {
    struct Case {
        int h, v;
        int cell_left, cell_top; // the 16 x 8 cell of the text
    };
    // The text is 16 x 8, so centring moves the cell to 100 - 8 = 92 or 100 - 4 = 96, and right
    // justification to 100 - 16 = 84. Bottom puts the cell's last row on the anchor: rows 93 to
    // 100.
    const Case cases[] = {
        {gfx::LEFT_TEXT, gfx::TOP_TEXT, 100, 100},   {gfx::CENTER_TEXT, gfx::TOP_TEXT, 92, 100},
        {gfx::RIGHT_TEXT, gfx::TOP_TEXT, 84, 100},   {gfx::LEFT_TEXT, gfx::CENTER_TEXT, 100, 96},
        {gfx::LEFT_TEXT, gfx::BOTTOM_TEXT, 100, 93}, {gfx::RIGHT_TEXT, gfx::BOTTOM_TEXT, 84, 93},
    };
    for (const Case& c : cases) {
        Clear();
        gfx::settextjustify(c.h, c.v);
        gfx::outtextxy(100, 100, "HH");
        Box b = LitBox();
        EXPECT_GE(b.left, c.cell_left) << c.h << "," << c.v;
        EXPECT_LE(b.right, c.cell_left + 15) << c.h << "," << c.v;
        EXPECT_LE(b.left, c.cell_left + 1) << c.h << "," << c.v;
        EXPECT_GE(b.top, c.cell_top) << c.h << "," << c.v;
        EXPECT_LE(b.bottom, c.cell_top + 7) << c.h << "," << c.v;
        EXPECT_GE(b.bottom, c.cell_top + 5) << c.h << "," << c.v;
    }
}

// Stroked capitals: top justification puts their top on y, bottom their
// baseline, centre their middle; horizontally the text's width decides.
TEST_F(TextTest, JustificationOfStrokedFonts) {
    for (int font : {gfx::TRIPLEX_FONT, gfx::SMALL_FONT, gfx::SANS_SERIF_FONT}) {
        gfx::settextstyle(font, gfx::HORIZ_DIR, 4);
        // A font that failed to load falls back to the bitmap font, and the checks below would
        // then measure the wrong letters.
        ASSERT_EQ(gfx::graphresult(), gfx::grOk);
        int w = gfx::textwidth("HIH"), h = gfx::textheight("HIH");
        for (int v : {gfx::TOP_TEXT, gfx::CENTER_TEXT, gfx::BOTTOM_TEXT})
            for (int hj : {gfx::LEFT_TEXT, gfx::CENTER_TEXT, gfx::RIGHT_TEXT}) {
                Clear();
                gfx::settextjustify(hj, v);
                gfx::outtextxy(300, 200, "HIH");
                Box b = LitBox();
                // Bottom is 201 - h because row y itself belongs to the letters: a height of 21
                // gives rows 180 to 200. Right justification leaves x out, so that text ends at
                // column 299 at the latest.
                int top = v == gfx::TOP_TEXT ? 200 : v == gfx::CENTER_TEXT ? 200 - h / 2 : 201 - h;
                int left = hj == gfx::LEFT_TEXT     ? 300
                           : hj == gfx::CENTER_TEXT ? 300 - w / 2
                                                    : 300 - w;
                EXPECT_EQ(b.top, top) << "font " << font << " " << hj << "," << v;
                EXPECT_EQ(b.Height(), h) << "font " << font;
                EXPECT_GE(b.left, left) << "font " << font << " " << hj << "," << v;
                EXPECT_LE(b.right, left + w - 1) << "font " << font << " " << hj << "," << v;
                EXPECT_GT(b.right - b.left, w / 2) << "font " << font;
            }
    }
}

// The desktop's fixed layouts: an icon label in the 12 rows under an icon, the
// clock in the 18-row title bar, the title, and the installer's logo.
TEST_F(TextTest, SmallAndLogoSizesFitTheLayouts) {
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    EXPECT_LE(gfx::textheight("X"), 10); // the highlight runs to y + 38 + height
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
    gfx::outtextxy(316, 236, "Previous Group");
    Box label = LitBox();
    EXPECT_GE(label.top, 236);
    EXPECT_LE(label.bottom, 247);
    EXPECT_LE(label.right - label.left, 80);

    Clear();
    gfx::settextjustify(gfx::RIGHT_TEXT, gfx::BOTTOM_TEXT);
    gfx::outtextxy(634, 15, "Wed Jun 15  9:30:00 ");
    Box clock = LitBox();
    EXPECT_GE(clock.top, 5);
    // The anchor row is 15; the three rows to 18 leave room for strokes below the baseline.
    EXPECT_LE(clock.bottom, 18);
    EXPECT_LE(clock.right, 634);

    Clear();
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 5);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    gfx::outtextxy(319, 9, "Karvel Desktop");
    Box title = LitBox();
    EXPECT_GE(title.top, 1);
    EXPECT_LE(title.bottom, 17);
    EXPECT_GE(title.Height(), 8);

    Clear();
    gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 10);
    gfx::outtextxy(319, 119, " ARVEL");
    Box logo = LitBox();
    EXPECT_GE(logo.Height(), 60);
    EXPECT_LE(logo.Height(), 80);
}

TEST_F(TextTest, MissingOrDamagedFontFallsBackToTheBitmapFont) {
    // The file goes after graphics were opened, so the error can only appear if the font is read
    // when settextstyle asks for it.
    std::remove(m.HostPath("LITT.CHR").c_str());
    std::string goth = m.ReadFile("GOTH.CHR");
    // One flipped bit in the middle keeps the file's length, so the damage shows only in its
    // contents.
    goth[goth.size() / 2] = static_cast<char>(goth[goth.size() / 2] ^ 1);
    m.WriteFile("GOTH.CHR", goth);
    for (int attempt = 0; attempt < 2; ++attempt) { // reported on every request
        gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
        EXPECT_EQ(gfx::graphresult(), gfx::grFontNotFound);
        EXPECT_NE(gfx::grapherrormsg(gfx::grFontNotFound).find("LITT.CHR"), std::string::npos);
        // The fallback keeps the requested size: two characters of 8 pixels at size 4 are 64 wide.
        EXPECT_EQ(gfx::textwidth("ab"), 16 * 4);
    }
    gfx::settextstyle(gfx::GOTHIC_FONT, gfx::HORIZ_DIR, 1);
    EXPECT_EQ(gfx::graphresult(), gfx::grInvalidFont);
    EXPECT_NE(gfx::grapherrormsg(gfx::grInvalidFont).find("damaged"), std::string::npos);
    EXPECT_EQ(gfx::textwidth("ab"), 16);
    gfx::settextstyle(11, gfx::HORIZ_DIR, 1);
    EXPECT_EQ(gfx::graphresult(), gfx::grInvalidFontNum);
    gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 1);
    EXPECT_EQ(gfx::graphresult(), gfx::grOk);
}

TEST_F(TextTest, EveryStrokedFontDrawsLettersAndAccents) {
    for (int font = 1; font <= 10; ++font) {
        gfx::settextstyle(font, gfx::HORIZ_DIR, 4);
        ASSERT_EQ(gfx::graphresult(), gfx::grOk) << "font " << font;
        Clear();
        // Both letters stand on the same baseline, so the accent shows as a box that starts
        // higher.
        gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
        gfx::outtextxy(10, 100, "A");
        Box plain = LitBox();
        Clear();
        gfx::outtextxy(10, 100, "\x8E"); // A with diaeresis
        Box accented = LitBox();
        EXPECT_GE(plain.Height(), 7) << "font " << font;
        EXPECT_LT(accented.top, plain.top) << "font " << font;
        EXPECT_EQ(gfx::textwidth("\x8E"), gfx::textwidth("A")) << "font " << font;
    }
}

TEST_F(TextTest, OuttextMovesOnWhenLeftJustified) {
    gfx::moveto(10, 10);
    gfx::outtext("abc");
    // From x = 10, three characters of 8 pixels lead to 34; the centred text that follows must
    // leave the position there.
    EXPECT_EQ(gfx::getx(), 34);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
    gfx::outtext("abc");
    EXPECT_EQ(gfx::getx(), 34);
}

} // namespace
