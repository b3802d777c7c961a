/*
 * Checks the icon code in two ways: the first three tests feed plain functions with worked
 * numbers, and the fixture tests draw icons on a test screen and read pixels back. The icon files
 * are blocks of a single colour, so one pixel tells whether picture, ground or empty square is
 * showing. Mouse input comes from scripts that the polling plays through.
 */
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/icons.h"
#include "platform/graphics/graphics.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// The label starts to count at 30 pixels: half is 15, so the area runs from 114 - 15 = 99 to 118 +
// 15 = 133. At 28 or 29 it would still be 100 to 132.
TEST(IconGeometry, LabelExtentWidensOnlyForWideLabels) {
    struct Case {
        int x, tw;
        bool has_label;
        int left, right;
    } cases[] = {
        {100, 0, false, 100, 132}, // 33 pixels from the corner
        {100, 20, true, 100, 132}, // narrower than the picture
        {100, 30, true, 99, 133},  // 30 pixels: one beyond each side
        {100, 81, true, 74, 158},  // halves truncate
    };
    for (const Case& c : cases) {
        LabelExtent e = LabelExtentFor(c.x, c.tw, c.has_label);
        EXPECT_EQ(e.left, c.left) << c.tw;
        EXPECT_EQ(e.right, c.right) << c.tw;
    }
}

// For 207 with step 10 the sum is 191 + 5 = 196, cut to 190. For 17 with step 8 it is 1 + 4 = 5,
// cut to 0.
TEST(IconGeometry, SnapPutsTheCornerOnTheNearestGridPoint) {
    struct Case {
        int mx, my, step, nx, ny;
    } cases[] = {
        {105, 207, 10, 90, 190},
        {100, 100, 1, 84, 84},
        {17, 17, 8, 0, 0},
        {105, 207, 0, 89, 191}, // no grid rather than a division by zero
    };
    for (const Case& c : cases) {
        int nx = 0, ny = 0;
        SnapCorner(c.mx, c.my, c.step, nx, ny);
        EXPECT_EQ(nx, c.nx) << c.mx << "," << c.my << " step " << c.step;
        EXPECT_EQ(ny, c.ny);
    }
}

TEST(IconGeometry, DoubleClickIsTwoReleasesUnderSevenTicksApart) {
    ClickState clicks;
    EXPECT_FALSE(ReleaseIsDoubleClick(clicks, 1000)); // the first release never is
    EXPECT_TRUE(ReleaseIsDoubleClick(clicks, 1006));
    // 1013 - 1006 is exactly 7, which is too late. The release is recorded all the same, so the
    // next one at the same tick makes a pair with it.
    EXPECT_FALSE(ReleaseIsDoubleClick(clicks, 1013));
    EXPECT_TRUE(ReleaseIsDoubleClick(clicks, 1013));
}

// A 518-byte icon of one colour.
std::string SolidIcon(int colour) {
    std::string bytes(kIconFileBytes, '\0');
    bytes[0] = bytes[2] = 31;
    // Each row is 16 bytes, four planes of 4 bytes, with the colour's highest bit in the first
    // plane: 4 fills the second plane only, 9 the first and the last. The rows end at byte 515,
    // and the last two bytes stay 0.
    for (int row = 0; row < 32; ++row)
        for (int plane = 0; plane < 4; ++plane)
            for (int b = 0; b < 4; ++b)
                bytes[4 + row * 16 + plane * 4 + b] = (colour >> (3 - plane)) & 1 ? '\xFF' : '\0';
    return bytes;
}

// Opens graphics and writes two icon files before each test; Add then puts drawn icons into the
// desktop's group, where overlap resolution looks for them.
class Icons : public DesktopTest {
protected:
    using DesktopTest::DesktopTest;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        // A top edge away from 0 shows that clamping follows the field and not the screen.
        Desk().field.FieldTop = 35;
        machine.WriteFile("KARVEL/RED.ICN", SolidIcon(4));
        machine.WriteFile("KARVEL/BLUE.ICN", SolidIcon(9));
    }
    // Adds an icon to the group as a program entry.
    DesktopIcon& Add(int x, int y, std::string_view label = "", std::string_view file = "RED.ICN") {
        // The returned reference outlives later additions: the entry owns the icon through a
        // pointer, so a growing vector moves the pointer and not the icon. The entry keeps the x
        // and y asked for, while the icon has the clamped ones.
        Group& g = Desk().group;
        g.entries.push_back({KindProgram, "X.PGM", x, y, IconCreate(file, label, x, y)});
        return *g.entries.back().icon;
    }
};

TEST_F(Icons, CreationClampsIntoTheField) {
    EXPECT_EQ(Add(620, 100).x, 608);
    EXPECT_EQ(Add(100, 10).y, 35);
    EXPECT_EQ(Add(-5, 470).x, 0);
    EXPECT_EQ(Desk().group.entries.back().icon->y, 480 - 52);
}

TEST_F(Icons, PictureIsDrawnAndAFaultyFileShowsAnEmptySquare) {
    DesktopIcon& red = Add(100, 100);
    EXPECT_EQ(Pixel(100, 100), 4);
    EXPECT_EQ(Pixel(131, 131), 4);
    machine.WriteFile("KARVEL/SHORT.ICN", SolidIcon(4).substr(0, 300));
    gfx::setfillstyle(gfx::SOLID_FILL, 14);
    gfx::bar(0, 0, 40, 40); // what the corner of the screen shows must not appear
    Add(200, 100, "", "SHORT.ICN");
    EXPECT_EQ(Pixel(210, 110), 0);
    Add(300, 100, "", "MISSING.ICN");
    EXPECT_EQ(Pixel(310, 110), 0);
    // Written only now, because the two cases above need DEFAULT.ICN to be absent to get the empty
    // square.
    machine.WriteFile("KARVEL/DEFAULT.ICN", SolidIcon(9));
    Add(400, 100, "", "MISSING.ICN");
    EXPECT_EQ(Pixel(410, 110), 9);
    EXPECT_EQ(red.labelRight - red.labelLeft, 32);
}

TEST_F(Icons, MovingPutsTheDesktopBackAndStopsShortOfTheRightEdge) {
    // A coloured ground, so that restored pixels differ from an empty screen.
    gfx::setfillstyle(gfx::SOLID_FILL, 2);
    gfx::bar(0, 35, 639, 479);
    DesktopIcon& icon = Add(100, 100, "Label");
    IconMoveBy(icon, 1000, 0);
    EXPECT_EQ(Pixel(110, 110), 2);
    EXPECT_EQ(icon.labelRight, 640 - 4);
    EXPECT_EQ(Pixel(icon.x + 5, 110), 4);
    IconMoveBy(icon, -2000, -2000);
    EXPECT_EQ(icon.x, 0);
    EXPECT_EQ(icon.y, 35);
    EXPECT_EQ(icon.labelLeft, 0);
}

TEST_F(Icons, WideLabelWidensTheAreaAndHighlightPaintsItsGround) {
    Desk().settings.IconHiliteBkgd = {12, 12, 0};
    DesktopIcon& icon = Add(200, 100, "A rather wide label");
    IconLabelStyle();
    int tw = gfx::textwidth("A rather wide label");
    // From 30 pixels on the label alone sets both edges, which the next two checks rely on.
    ASSERT_GE(tw, 30);
    EXPECT_EQ(icon.labelLeft, 200 + 14 - tw / 2);
    EXPECT_EQ(icon.labelRight, 200 + 18 + tw / 2);
    IconHighlight(icon);
    // One column inside the filled ground and one left of the text, which starts at 216 - tw / 2,
    // so no letter can cover this pixel.
    EXPECT_EQ(Pixel(200 + 15 - tw / 2, 137), 12);
    IconUnhighlight(icon);
    EXPECT_NE(Pixel(200 + 15 - tw / 2, 137), 12);
}

TEST_F(Icons, DragFollowsThePointerOrSnaps) {
    DesktopIcon& icon = Add(100, 100);
    Script("move 110 110\npress\nwait 20\nmove 150 120\nwait 20\nrelease\n");
    // Waits for the scripted press, since IconPressTrack gives up at once when no button is down.
    while (toolkit::MousePoll(0) == 0)
        ;
    EXPECT_EQ(IconPressTrack(icon), 0);
    // The pointer went from (110, 110) to (150, 120), so the icon moves by 40 and 10.
    EXPECT_EQ(icon.x, 140);
    EXPECT_EQ(icon.y, 110);
    Desk().settings.AutoSnap = 1;
    Desk().settings.IconSnap = 10;
    Script("move 150 120\npress\nwait 20\nmove 105 207\nwait 20\nrelease\n");
    while (toolkit::MousePoll(0) == 0)
        ;
    IconPressTrack(icon);
    // With snapping, the corner follows from the pointer alone: (105, 207) gives (90, 190)
    // wherever the icon was gripped.
    EXPECT_EQ(icon.x, 90);
    EXPECT_EQ(icon.y, 190);
}

TEST_F(Icons, DroppedIconIsPushedRightThenBelowThenBack) {
    DesktopIcon& b = Add(300, 200);
    DesktopIcon& a = Add(100, 100);
    IconMoveBy(a, 210, 110); // onto b
    IconResolveOverlap(1, 100, 100);
    EXPECT_EQ(a.labelLeft, b.labelRight + 1);
    EXPECT_EQ(a.y, 210);

    DesktopIcon& edge = Add(600, 300);
    IconMoveBy(a, 600 - a.x, 300 - a.y); // onto the icon at the right edge
    IconResolveOverlap(1, 100, 100);
    // Going right needs 33 pixels and only 8 are left, so the icon goes down by 348 - 300 + 1 =
    // 49.
    EXPECT_EQ(a.y, edge.y + kIconAreaHeight + 1);

    Add(600, 428);
    IconMoveBy(a, 600 - a.x, 428 - a.y); // the bottom-right corner
    IconResolveOverlap(1, 100, 100);
    // In the corner neither 33 pixels to the right nor 49 down fit, and the start is free.
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 100);
}

TEST_F(Icons, OverlapResolutionEndsWhenTheStartOverlapsToo) {
    Add(600, 428);
    Add(600, 380);
    DesktopIcon& a = Add(100, 100);
    IconMoveBy(a, 598 - a.x, 378 - a.y); // the start, on the icon above the corner
    IconMoveBy(a, 604 - a.x, 428 - a.y); // dropped in the corner
    // Both pushes fail in the corner, so the icon returns to (598, 378), which overlaps the icon
    // at 380. A push down by 51 fits there but is clamped to 428, onto the corner icon again, and
    // the second return ends the search.
    IconResolveOverlap(2, 598, 378);
    EXPECT_EQ(a.x, 598);
    EXPECT_EQ(a.y, 378);
}

class IconsOnEga : public Icons {
protected:
    IconsOnEga() : Icons(machine::Options{.adapter = machine::Adapter::Ega}) {}
};

TEST_F(IconsOnEga, IconsMayLieBelowTheVisibleScreen) {
    ASSERT_EQ(toolkit::Kit().ScreenMaxY, 349);
    gfx::setfillstyle(gfx::SOLID_FILL, 2);
    gfx::bar(0, 35, 639, 349);
    DesktopIcon& icon = Add(100, 440);
    // The area from 428 to 476 lies wholly below the last visible row, 349.
    EXPECT_EQ(icon.y, 428);
    IconMoveBy(icon, 0, -200);
    EXPECT_EQ(icon.y, 228);
    EXPECT_EQ(Pixel(110, 240), 4);
    IconMoveBy(icon, 0, 200);
    EXPECT_EQ(Pixel(110, 240), 2); // the ground it covered is back
    // Row 340 lies in neither of the icon's two places and must stay as it was.
    EXPECT_EQ(Pixel(110, 340), 2);
}

} // namespace
} // namespace desktop
