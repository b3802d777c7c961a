/*
 * Draws controls on the machine's screen and reads pixels back to pin down their looks, hit areas
 * and clamping. The fixture starts the toolkit, loads a scheme whose colour numbers tell the
 * painted parts apart, and moves the pointer out of the way. Tests then build a bare control, call
 * its draw function directly and probe single pixels, search a rectangle for a colour, or compare
 * whole screens. Several switch to the flat scheme halfway through and redraw, so what is already
 * on the screen carries over and the order of calls within a test matters.
 */
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

namespace toolkit {
namespace {

using T = ControlType;

// Every colour of the scheme distinct where a test looks, so that a pixel
// names the entry that painted it.
void DistinctColours(bool three_d) {
    // Numbers repeat only between entries that a test can tell apart by place; 5 and 13, for
    // example, are the shadow and light of check boxes, fields and lists alike. FieldText and
    // ListText are not set here and keep the value they had.
    ColourSchemeRecord& s = Kit().ColourScheme;
    s.WindowBack = 7;
    s.WindowText = 0;
    s.ButtonFace = 11;
    s.ButtonShadow = 8;
    s.ButtonLight = 15;
    s.ButtonText = 1;
    s.CheckBack = 14;
    s.CheckShadow = 5;
    s.CheckLight = 13;
    s.CheckMark = 4;
    s.FieldBack = 15;
    s.FieldShadow = 5;
    s.FieldLight = 13;
    s.ListBack = 10;
    s.ListShadow = 5;
    s.ListLight = 13;
    s.ListSelBack = 1;
    s.ListSelText = 14;
    s.GroupDark = 8;
    s.GroupLight = 15;
    s.ProgressBack = 15;
    s.ProgressFill = 2;
    s.ProgressText = 9;
    s.ThreeD = three_d ? 1 : 0;
}

// Fields not given here keep the defaults of Control; a test that needs option sets it afterwards.
Control Make(T type, int x1, int y1, int x2, int y2, std::string text = "") {
    Control c;
    c.type = type;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.text = std::move(text);
    return c;
}

struct ControlsTest : testing::ToolkitTest {
    void SetUp() override {
        // Start comes first so that the colours set next are the ones in force when the test
        // draws.
        Start();
        DistinctColours(true);
        machine::MouseSetPosition(600, 20); // far from everything drawn
    }
};

TEST_F(ControlsTest, ButtonLooksTheSameInBothStyles) {
    Control b = Make(T::PushButton, 100, 100, 180, 124, "OK");
    ButtonDraw(b, 0);
    std::vector<uint8_t> three_d = Screen();
    EXPECT_EQ(Pixel(100, 100), 11) << "corners are left out";
    EXPECT_EQ(Pixel(101, 100), 0);
    EXPECT_EQ(Pixel(100, 101), 0);
    EXPECT_EQ(Pixel(101, 101), 15);
    EXPECT_EQ(Pixel(102, 102), 15);
    EXPECT_EQ(Pixel(179, 123), 8);
    EXPECT_EQ(Pixel(178, 122), 8);
    EXPECT_TRUE(Contains(130, 108, 150, 117, 1)) << "caption";
    // Only the style flag changes here, so the redraw must reproduce the saved screen exactly.
    DistinctColours(false);
    ButtonDraw(b, 0);
    EXPECT_EQ(Difference(three_d, Screen()), "");
    ButtonDraw(b, 1);
    EXPECT_EQ(Pixel(101, 101), 8);
    EXPECT_EQ(Pixel(101, 122), 8);
    EXPECT_EQ(Pixel(179, 123), 11) << "pressed: no bevel";
}

TEST_F(ControlsTest, CheckBoxEdgesCrossAndLabel) {
    Control box = Make(T::CheckBox, 100, 100, 112, 112, "Label");
    CheckBoxDraw(box, 0);
    EXPECT_EQ(Pixel(100, 100), 5) << "3-D: sunken, shadow top and left";
    EXPECT_EQ(Pixel(100, 112), 5);
    EXPECT_EQ(Pixel(112, 112), 13);
    EXPECT_EQ(Pixel(106, 106), 14);
    EXPECT_TRUE(Contains(117, 102, 160, 110, 0)) << "label right of the box";
    CheckBoxDraw(box, 1);
    EXPECT_EQ(Pixel(106, 106), 4);
    EXPECT_EQ(Pixel(102, 102), 4) << "the cross starts m = 2 inside";
    // Drawn over the checked box on purpose: the pressed look does not fill the inside, so the
    // centre must still show the cross colour 4.
    CheckBoxDraw(box, -1);
    EXPECT_EQ(Pixel(100, 100), 13) << "pressed: the edge turns";
    EXPECT_EQ(Pixel(106, 106), 4) << "pressed look keeps the inside";

    DistinctColours(false);
    Control left = Make(T::CheckBox, 300, 100, 312, 112, "Left");
    // A nonzero option puts the label to the left, so the two searches below expect text on that
    // side and none on the other.
    left.option = 1;
    CheckBoxDraw(left, 1);
    EXPECT_EQ(Pixel(300, 100), 0);
    EXPECT_EQ(Pixel(312, 112), 0);
    EXPECT_EQ(Pixel(301, 101), 4) << "flat: the cross starts m = 1 inside";
    EXPECT_TRUE(Contains(260, 102, 295, 110, 0)) << "label left of the box";
    EXPECT_FALSE(Contains(313, 102, 360, 110, 0));
}

TEST_F(ControlsTest, HitAreaIsStrictAndIncludesTheCheckBoxLabel) {
    Control box = Make(T::CheckBox, 100, 100, 112, 112, "Abc"); // label 24 pixels wide
    struct Case {
        int x, y, option, hit;
    };
    // The label adds 24 + 4 = 28 pixels. On the right the limit moves from 112 to 140, so 139 hits
    // and 140 does not; on the left it moves from 100 to 72, so 73 hits and 72 does not. The side
    // without the label keeps the box's own edge as its limit.
    for (Case c :
         {Case{100, 106, 0, 0}, Case{101, 106, 0, 1}, Case{139, 106, 0, 1}, Case{140, 106, 0, 0},
          Case{106, 112, 0, 0}, Case{73, 106, 0, 0}, Case{72, 106, 1, 0}, Case{73, 106, 1, 1},
          Case{111, 106, 1, 1}, Case{112, 106, 1, 0}}) {
        box.option = static_cast<uint8_t>(c.option);
        // The position is written straight into the toolkit's state, since ControlHit reads it
        // there and does not poll the mouse.
        Kit().MouseX = c.x;
        Kit().MouseY = c.y;
        EXPECT_EQ(ControlHit(box), c.hit) << c.x << "," << c.y << " option " << c.option;
    }
}

TEST_F(ControlsTest, TextFieldClearKeepsItsEdge) {
    Control field = Make(T::TextField, 100, 100, 300, 120);
    TextFieldDraw(field);
    EXPECT_EQ(Pixel(100, 100), 5);
    EXPECT_EQ(Pixel(300, 120), 13);
    ControlText("hello", field, 0);
    EXPECT_TRUE(Contains(106, 105, 145, 115, 0));
    EXPECT_FALSE(Contains(100, 100, 105, 120, 0)) << "text starts at x1 + 6";
    // The clear is inset by two pixels, so it covers 102 to 298 across and 102 to 118 down. That
    // removes the text but leaves the edge pixel at 101.
    ControlClear(field);
    EXPECT_FALSE(Contains(102, 102, 298, 118, 0));
    EXPECT_EQ(Pixel(101, 101), 5);
}

TEST_F(ControlsTest, ListRowsAndSelection) {
    Control list = Make(T::ListBox, 100, 100, 300, 200);
    // (200 - 100 + 7) / 14 is 7 in whole numbers.
    EXPECT_EQ(ListVisibleRows(list), 7);
    std::vector<std::string> rows = {"one", "two", "three"};
    ListDraw(list, 0, 0, 0, rows);
    EXPECT_EQ(Pixel(150, 150), 10) << "an empty list is filled";
    EXPECT_EQ(Pixel(100, 100), 5);
    EXPECT_EQ(Pixel(299, 200), 13);
    // No entry set by DistinctColours is 3, so this pixel shows the screen beneath, untouched by
    // the list.
    EXPECT_EQ(Pixel(300, 150), 3) << "3-D lists end one pixel short";
    ListDraw(list, 0, 3, 1, rows);
    // Row i covers y1 + 3 + 14 i to y1 + 17 + 14 i, from x1 + 2 to x2 - 3.
    EXPECT_EQ(Pixel(297, 103), 10);
    EXPECT_EQ(Pixel(297, 118), 1);
    EXPECT_EQ(Pixel(102, 130), 1);
    EXPECT_TRUE(Contains(104, 119, 150, 129, 14)) << "selected row text";
    EXPECT_TRUE(Contains(104, 105, 150, 115, 0)) << "row text";
    // With first = 1 the selected row 1 moves to the top position, which starts at y = 103. This
    // shows that selected counts from the start of the rows, not from the first visible one.
    ListDraw(list, 1, 3, 1, rows);
    EXPECT_EQ(Pixel(297, 104), 1) << "the selected row is now the first shown";

    DistinctColours(false);
    ListDraw(list, 0, 0, 0, rows);
    EXPECT_EQ(Pixel(300, 150), 0) << "flat lists reach x2";
    EXPECT_EQ(Pixel(101, 101), 10);
}

TEST_F(ControlsTest, ScrollBarsLengthenAndClamp) {
    // The bar is 16 pixels wide but only 5 high, so drawing must push y2 out to 100 + 16.
    Control bar = Make(T::VScrollBar, 600, 100, 616, 105);
    VScrollDraw(bar, 0);
    EXPECT_EQ(bar.y2, 116) << "never shorter than its thumb";
    bar.y2 = 300;
    EXPECT_EQ(ScrollTravel(bar), 184);
    // Clamped to the travel of 184, the thumb's top outline lies at 100 + 184 = 284, and its light
    // bevel starts one pixel inside, at 285.
    VScrollDraw(bar, 500);
    EXPECT_EQ(bar.value, 184);
    EXPECT_EQ(Pixel(601, 285), 15) << "thumb's light bevel at the bottom";
    EXPECT_EQ(Pixel(608, 200), 11) << "track";
    VScrollDraw(bar, -4);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(Pixel(601, 101), 15);

    Control slider = Make(T::HScrollBar, 100, 400, 300, 416);
    EXPECT_EQ(HScrollTravel(slider), 184);
    // The thumb's left outline lies at 100 + 50 = 150 and its bevel at 151, while value keeps its
    // initial 0.
    HScrollDraw(slider, 50);
    EXPECT_EQ(slider.value, 0) << "an offset within the travel is not stored";
    EXPECT_EQ(Pixel(151, 401), 15);
    EXPECT_EQ(Pixel(150, 408), 0) << "thumb outline";
}

TEST_F(ControlsTest, LabelAndGroupBox) {
    // x2 starts out invalid, at 0, because LabelDraw works it out from the text: four characters
    // of 8 pixels plus 8 of margin.
    Control label = Make(T::Label, 100, 100, 0, 120, "Name");
    LabelDraw(label);
    EXPECT_EQ(label.x2, 100 + 32 + 8);
    EXPECT_TRUE(Contains(104, 104, 136, 116, 0));

    Control group = Make(T::GroupBox, 100, 200, 300, 300, "Group");
    GroupBoxDraw(group);
    EXPECT_EQ(Pixel(100, 200), 15) << "3-D: light top and left";
    EXPECT_EQ(Pixel(300, 300), 8);
    EXPECT_TRUE(Contains(108, 204, 150, 212, 0)) << "caption inside the box";
    DistinctColours(false);
    // Drawn over the 3-D box without clearing. The top line is black up to the gap, which covers x
    // 105 to 151 in the window colour 7, so 152 is black again.
    GroupBoxDraw(group);
    EXPECT_EQ(Pixel(102, 200), 0);
    EXPECT_EQ(Pixel(106, 200), 7) << "flat: a gap in the top line";
    EXPECT_EQ(Pixel(100 + 40 + 11, 200), 7);
    EXPECT_EQ(Pixel(100 + 40 + 12, 200), 0);
}

TEST_F(ControlsTest, ProgressFillsItsShareAndClamps) {
    Control bar = Make(T::ProgressBar, 100, 100, 300, 120);
    struct Case {
        int percent, last_filled; // -1: none
    };
    for (Case c : {Case{0, -1}, Case{33, 166}, Case{100, 299}}) {
        // Row 102 is probed below because it lies above the percentage text, whose pixels would
        // otherwise disturb the reading.
        ProgressDraw(bar, c.percent);
        if (c.last_filled < 0) {
            EXPECT_EQ(Pixel(101, 102), 15) << c.percent;
        } else {
            EXPECT_EQ(Pixel(101, 102), 2) << c.percent;
            EXPECT_EQ(Pixel(c.last_filled, 102), 2) << c.percent;
        }
        // The pixel after the filled part is checked only for a partly filled bar; at 100 per cent
        // the next column is the outline.
        if (c.last_filled > 0 && c.last_filled < 299) {
            EXPECT_EQ(Pixel(c.last_filled + 1, 102), 15) << c.percent;
        }
        EXPECT_EQ(Pixel(100, 100), 0);
        EXPECT_TRUE(Contains(180, 105, 220, 115, 9)) << "percentage";
    }
    // The loop ended at 100 per cent, so this is the full bar that 150 must reproduce; likewise -5
    // must look the same as 0.
    std::vector<uint8_t> full = Screen();
    ProgressDraw(bar, 150);
    EXPECT_EQ(Difference(full, Screen()), "");
    ProgressDraw(bar, 0);
    std::vector<uint8_t> empty = Screen();
    ProgressDraw(bar, -5);
    EXPECT_EQ(Difference(empty, Screen()), "");
}

} // namespace
} // namespace toolkit
