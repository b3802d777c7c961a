/*
 * Checks where message boxes put their lines, how many they write and what they leave behind. Each
 * test queues a key, calls a box and looks at what the dialog_start hook saved, since the window
 * has gone by the time the call returns. Positions are checked by writing the same lines by hand
 * at the expected rows and comparing which pixel rows hold ink. The key has to be queued before
 * the call, which otherwise would wait for one.
 */
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

namespace toolkit {
namespace {

using testing::kEnterKey;
using testing::kEscKey;
using T = ControlType;

// Window centre (320, 220); the button lies below every line.
struct MessageBoxTest : testing::ToolkitTest {
    // Stays empty when no dialog started, which the missing-file test relies on.
    std::vector<uint8_t> shown; // the screen as the box waited
    std::string title;
    void SetUp() override {
        Start();
        // All three files get the same window, so differences in line position come from the box
        // functions alone. Enter and Esc both press OK.
        for (const char* name : {"message.win", "message2.win", "message0.win"})
            WriteWindow(name, 170, 100, 470, 340,
                        {{T::PushButton, 280, 310, 360, 334, "OK", kEnterKey, kEscKey}});
        Kit().hooks.dialog_start = [this](Window* w) {
            shown = Screen();
            title = w->title;
        };
    }
    void TearDown() override {
        Kit().hooks.dialog_start = nullptr;
        ToolkitTest::TearDown();
    }
    // Ink rows of the lines as shown, against the same lines written by hand
    // centred at the rows given.
    void ExpectLinesAt(const std::vector<std::string>& lines, int first_y) {
        std::vector<uint8_t> box = shown;
        // Lists the pixel rows with at least one dot in WindowText. Columns 180 to 460 stay 10
        // pixels inside the window's sides, and the callers' rows 120 to 300 end above the button
        // at 310.
        auto rows_in = [](const std::vector<uint8_t>& screen, int y1, int y2) {
            std::vector<int> rows;
            for (int y = y1; y <= y2; ++y)
                for (int x = 180; x <= 460; ++x)
                    if (screen[static_cast<size_t>(y * 640 + x)] == Kit().ColourScheme.WindowText) {
                        rows.push_back(y);
                        break;
                    }
            return rows;
        };
        // The box has closed by now, so its area is painted afresh as a blank background for the
        // lines written by hand.
        gfx::setfillstyle(gfx::SOLID_FILL, Kit().ColourScheme.WindowBack);
        gfx::bar(170, 100, 470, 300);
        for (size_t i = 0; i < lines.size(); ++i)
            Text(320, first_y + 12 * static_cast<int>(i), lines[i], Kit().ColourScheme.WindowText,
                 gfx::CENTER_TEXT);
        EXPECT_EQ(rows_in(box, 120, 300), rows_in(Screen(), 120, 300));
    }
};

TEST_F(MessageBoxTest, TitledLinesStartTwentyAboveTheCentre) {
    Script("key ENTER");
    MessageBox({"ERROR", "HELLO THERE", "SECOND LINE"}, 2);
    EXPECT_EQ(title, "ERROR");
    // The centre row 220 less 20.
    ExpectLinesAt({"HELLO THERE", "SECOND LINE"}, 200);
}

TEST_F(MessageBoxTest, UntitledLinesStartThirtyFiveAboveTheCentre) {
    Script("key ENTER");
    MessageBox({"", "ONE", "TWO", "THREE", "FOUR"}, 4);
    // 220 - 35 = 185, so the fourth line, 36 pixels further down, lies at 221.
    ExpectLinesAt({"ONE", "TWO", "THREE", "FOUR"}, 185);
}

TEST_F(MessageBoxTest, TallBoxStartsHigher) {
    Script("key ENTER");
    MessageBoxTall({"NOTE", "A", "B", "C", "D", "E", "F"}, 6);
    // 220 - 60 = 160 with a title and 220 - 75 = 145 without; the second box replaces what shown
    // held.
    ExpectLinesAt({"A", "B", "C", "D", "E", "F"}, 160);
    Script("key ENTER");
    MessageBoxTall({"", "A"}, 1);
    ExpectLinesAt({"A"}, 145);
}

TEST_F(MessageBoxTest, OnlyTheCountedLinesAreWritten) {
    Script("key ENTER");
    MessageBox({"T", "SHOWN", "NOT SHOWN"}, 1);
    ExpectLinesAt({"SHOWN"}, 200);
}

TEST_F(MessageBoxTest, ClosingRestoresTheScreen) {
    std::vector<uint8_t> before = Screen();
    Script("key ESC");
    MessageBox({"T", "LINE"});
    // Proves that the box did change the screen; without this the comparison below would also pass
    // if nothing had been drawn.
    EXPECT_NE(Difference(before, shown), "");
    EXPECT_EQ(Difference(before, Screen()), "");
}

TEST_F(MessageBoxTest, WithoutItsWindowFileItReturnsAtOnce) {
    // An empty file is refused as truncated, so no window opens.
    machine_under_test->WriteFile("message.win", "");
    std::vector<uint8_t> before = Screen();
    Script("key ENTER");
    MessageBox({"ERROR", "LINE"});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Difference(before, Screen()), "");
    // The queued Enter is still waiting, so nothing read the keyboard.
    EXPECT_EQ(machine::kbhit(), 1) << "no dialog loop ran";
}

} // namespace
} // namespace toolkit
