/*
 * Opens windows from small definition files written by each test and checks the result in two
 * places: the pixels on the screen and the global control list. Many tests take a copy of the
 * screen first and compare it after closing or refusing a window, which proves that the save-under
 * was put back. Others follow the control list through layout shifts, moves, nested dialogs and
 * refused files. Expected positions are worked out for a 640 x 480 screen unless a test picks
 * another adapter.
 */
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/internal.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

#include <ostream>

namespace toolkit {
namespace {

using testing::ControlSpec;
using testing::WinBytes;
using T = ControlType;

// The colours are set after Start and before a test opens its first window. Colour 3, which the
// tests expect outside a window, is the desktop.
struct WindowTest : testing::ToolkitTest {
    void SetUp() override {
        Start();
        // Distinct colours, so that every pixel tells what painted it.
        Kit().ColourScheme.WindowBack = 7;
        Kit().ColourScheme.FrameColour = 4;
        Kit().ColourScheme.WindowTitleBack = 2;
        Kit().ColourScheme.WindowTitleText = 14;
    }
};

// The window spans 100 to 300 by 100 to 200, so a pixel at window offset 3 is screen pixel 103.
TEST_F(WindowTest, FrameTitleBarAndBackground) {
    WriteWindow("bare.win", 100, 100, 300, 200, {});
    Window* w = WindowOpen("bare.win", "TITLE");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Kit().ControlCount, 0);
    EXPECT_EQ(w->x1, 100);
    EXPECT_EQ(w->y2, 200);
    struct Case {
        int x, y, colour;
    };
    // The points step inwards at the corners: two frame pixels, one of background, then the title
    // bar from 103,103 to 297,116. Row 117 is background again, and the points just outside the
    // frame still show the desktop.
    for (Case c : {Case{100, 100, 4}, Case{101, 101, 4}, Case{300, 200, 4}, Case{299, 199, 4},
                   Case{102, 102, 7}, Case{103, 103, 2}, Case{297, 116, 2}, Case{298, 116, 7},
                   Case{103, 117, 7}, Case{200, 150, 7}, Case{99, 99, 3}, Case{301, 201, 3}})
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_TRUE(Contains(190, 6 + 100, 210, 14 + 100, 14)) << "title text around the centre";
    WindowClose(w);
}

// Besides the corner pixel, the whole area a title bar would cover is searched for the bar's
// colour.
TEST_F(WindowTest, UntitledWindowHasNoTitleBar) {
    WriteWindow("bare.win", 100, 100, 300, 200, {});
    Window* w = WindowOpen("bare.win", "");
    EXPECT_EQ(Pixel(103, 103), 7);
    EXPECT_FALSE(Contains(103, 103, 297, 116, 2));
    WindowClose(w);
}

// The middle check makes sure that the window did change the screen; without it the last
// comparison would also pass if nothing had been drawn.
TEST_F(WindowTest, CloseRestoresTheScreenBeneath) {
    std::vector<uint8_t> before = Screen();
    WriteWindow("one.win", 100, 100, 300, 200,
                {{T::PushButton, 120, 150, 200, 170, "OK", testing::kEnterKey}});
    Window* w = WindowOpen("one.win", "T");
    EXPECT_NE(Difference(before, Screen()), "");
    WindowClose(w);
    EXPECT_EQ(Difference(before, Screen()), "");
    EXPECT_EQ(Kit().ControlCount, 0);
}

// file_y1 is the window top written in the file, top the row where it must appear.
struct ShiftCase {
    machine::Adapter adapter;
    int file_y1, top;
};
// GoogleTest finds this function by its name and uses it to describe the parameter when a case
// fails.
void PrintTo(const ShiftCase& c, std::ostream* out) {
    *out << (c.adapter == machine::Adapter::Ega ? "350 lines" : "480 lines") << ", y1 "
         << c.file_y1;
}

struct WindowShiftTest : testing::ToolkitTest, ::testing::WithParamInterface<ShiftCase> {
    void SetUp() override { Start(GetParam().adapter); }
};

// The shift is worked back from the expected top, and the window's bottom and both edges of the
// button must have moved by the same amount.
TEST_P(WindowShiftTest, LayoutMovesWithTheWindowTop) {
    ShiftCase c = GetParam();
    WriteWindow("s.win", 100, c.file_y1, 300, c.file_y1 + 200,
                {{T::PushButton, 120, c.file_y1 + 50, 200, c.file_y1 + 70, "OK"}});
    Window* w = WindowOpen("s.win", "S");
    ASSERT_NE(w, nullptr);
    int shift = c.file_y1 - c.top;
    EXPECT_EQ(w->y1, c.top);
    EXPECT_EQ(w->y2, c.file_y1 + 200 - shift);
    EXPECT_EQ(Kit().ControlList[0]->y1, c.file_y1 + 50 - shift);
    EXPECT_EQ(Kit().ControlList[0]->y2, c.file_y1 + 70 - shift);
    WindowClose(w);
}

// On 480 lines a top of 10 is pushed down to 20 and 100 stays. On 350 lines the shift is 65: 120
// becomes 55, while 60 would become -5 and stops at 20.
INSTANTIATE_TEST_SUITE_P(Screens, WindowShiftTest,
                         ::testing::Values(ShiftCase{machine::Adapter::Vga, 10, 20},
                                           ShiftCase{machine::Adapter::Vga, 100, 100},
                                           ShiftCase{machine::Adapter::Ega, 120, 55},
                                           ShiftCase{machine::Adapter::Ega, 60, 20}));

// Several records hold values that loading must replace: the text field's text, the label's x2 of
// 0 and the icon's far corner of 0,0.
TEST_F(WindowTest, ControlRecordsAsLoaded) {
    WriteWindow("c.win", 50, 50, 400, 300,
                {{T::TextField, 60, 60, 260, 80, "ignored"},
                 {T::Label, 60, 90, 0, 110, ""},
                 {T::Icon, 60, 120, 0, 0, "none.icn"},
                 {T::CheckBox, 60, 170, 72, 182, "Box", 0, 0, 0, 3, 1, 1}});
    Window* w = WindowOpen("c.win", "C");
    ASSERT_EQ(Kit().ControlCount, 4);
    EXPECT_EQ(Kit().ControlList[0]->text, "") << "a text field starts empty";
    EXPECT_EQ(Kit().ControlList[1]->text, "");
    EXPECT_EQ(Kit().ControlList[1]->x2, 60 + 8) << "a label fits its text";
    const Control& icon = *Kit().ControlList[2];
    // The icon stands at 60,120 and is 32 pixels wide and high, so its last pixel is 60 + 31, 120
    // + 31.
    EXPECT_EQ(icon.x2, 91);
    EXPECT_EQ(icon.y2, 151);
    const Control& box = *Kit().ControlList[3];
    EXPECT_EQ(box.group, 3);
    EXPECT_EQ(box.option, 1);
    EXPECT_EQ(box.exit, 1);
    EXPECT_EQ(box.value, 0);
    EXPECT_EQ(Kit().TextBuffer, "Box") << "the last text read stays in the buffer";
    WindowClose(w);
}

// One good picture is set against three refusals: no file, too few bytes, and a block of another
// size.
TEST_F(WindowTest, IconPictureFromItsFileOrAnEmptySquare) {
    std::vector<uint8_t> red = SolidBlock(32, 32, 12);
    WriteFile("red.icn", std::string(red.begin(), red.end()));
    // This file is longer than an icon, so the read fills the whole buffer. The length alone would
    // not give it away; the size stated in the block does.
    std::vector<uint8_t> big = SolidBlock(64, 64, 12);
    WriteFile("big.icn", std::string(big.begin(), big.end())); // another size: refused
    WriteFile("short.icn", std::string(100, '\x55'));
    WriteWindow("i.win", 50, 50, 400, 300,
                {{T::Icon, 60, 60, 0, 0, "red.icn"},
                 {T::Icon, 100, 60, 0, 0, "missing.icn"},
                 {T::Icon, 140, 60, 0, 0, "short.icn"},
                 {T::Icon, 180, 60, 0, 0, "big.icn"}});
    Window* w = WindowOpen("i.win", "I");
    // Opposite corners of the 32 pixel square are tested, 60 and 60 + 31.
    EXPECT_EQ(Pixel(60, 60), 12);
    EXPECT_EQ(Pixel(91, 91), 12);
    for (int i = 1; i < 4; ++i) {
        const Control& icon = *Kit().ControlList[static_cast<size_t>(i)];
        // 518 bytes is a 32 x 32 block: 4 planes of 4 bytes a row over 32 rows make 512, plus 6
        // for the size header.
        EXPECT_EQ(icon.image.size(), 518u);
        IconDraw(icon, 1); // selected: inverted, so the square shows against the window
        // The empty square has the window's own colour 7, and inverting it gives 15 - 7 = 8.
        EXPECT_EQ(Pixel(icon.x1, icon.y1), 15 - 7) << icon.text;
        EXPECT_EQ(Pixel(icon.x2, icon.y2), 15 - 7) << icon.text;
    }
    WindowClose(w);
}

// Each case differs from a valid file in one respect, and a refusal must leave the parent's screen
// and control list untouched.
TEST_F(WindowTest, MalformedFilesAreRefusedLikeMissingOnes) {
    std::vector<ControlSpec> one = {{T::PushButton, 120, 150, 200, 170, "OK"}};
    std::string good = WinBytes(100, 100, 300, 200, one);
    std::string no_semicolon = good.substr(0, good.size() - 7);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"header cut short", good.substr(0, 9)},
        {"record cut short", good.substr(0, good.size() - 1)},
        {"text without its end", no_semicolon},
        {"more than 64 controls", WinBytes(100, 100, 300, 200, one, 65)},
        {"negative count", WinBytes(100, 100, 300, 200, one, -1 & 0xFFFF)},
        {"text over 255 bytes",
         WinBytes(100, 100, 300, 200, {{T::Label, 120, 150, 200, 170, std::string(256, 'x')}})},
        {"type 7", WinBytes(100, 100, 300, 200, {{static_cast<T>(7), 120, 150, 200, 170, ""}})},
        {"type 11", WinBytes(100, 100, 300, 200, {{static_cast<T>(11), 120, 150, 200, 170, ""}})},
    };
    // The parent's controls are deliberately not saved, so the loop shows that a refused open
    // never reaches the control list.
    WriteWindow("parent.win", 10, 300, 600, 460,
                {{T::PushButton, 20, 400, 90, 420, "A"}, {T::PushButton, 100, 400, 190, 420, "B"}});
    Window* parent = WindowOpen("parent.win", "P");
    Control* first = Kit().ControlList[0];
    std::vector<uint8_t> before = Screen();
    for (const Case& c : cases) {
        WriteFile("bad.win", c.bytes);
        EXPECT_EQ(WindowOpen("bad.win", "BAD"), nullptr) << c.what;
        // The pointer is compared as well as the count, since a list refilled with new controls
        // could still hold two.
        EXPECT_EQ(Kit().ControlCount, 2) << c.what;
        EXPECT_EQ(Kit().ControlList[0], first) << c.what;
        EXPECT_EQ(Difference(before, Screen()), "") << c.what;
    }
    EXPECT_EQ(WindowOpen("nothing.win", "X"), nullptr);
    // The longest text that is accepted, one byte less than the refused case above.
    WriteFile("ok.win", WinBytes(100, 100, 300, 200,
                                 {{T::Label, 120, 150, 200, 170, std::string(255, 'x')}}));
    Window* longest = WindowOpen("ok.win", "");
    EXPECT_NE(longest, nullptr) << "255 bytes of text are allowed";
    // This window replaced the parent's control list, and closing it leaves the list empty. The
    // parent can still be closed, because it owns its controls itself.
    WindowClose(longest);
    WindowClose(parent);
}

// The layout form refuses a file that lacks a control the dialog addresses,
// or holds another kind there, and leaves the screen as it found it.
TEST_F(WindowTest, ALayoutTheFileDoesNotHoldClosesTheWindowAgain) {
    // Three controls give the valid indexes 0 to 2, which the cases below probe at both ends.
    WriteWindow("dialog.win", 100, 100, 300, 200,
                {{T::PushButton, 120, 170, 190, 190, "OK"},
                 {T::TextField, 120, 130, 280, 150},
                 {T::Label, 200, 170, 280, 182, "note"}});
    struct Case {
        const char* what;
        std::vector<ControlSlot> layout;
        bool opens;
    };
    const Case cases[] = {
        {"nothing asked", {}, true},
        {"every kind as in the file", {{0, T::PushButton}, {1, T::TextField}, {2, T::Label}}, true},
        {"any kind at the last index", {{2, kAnyKind}}, true},
        {"an index past the last control", {{0, T::PushButton}, {3, kAnyKind}}, false},
        {"a negative index", {{-1, kAnyKind}}, false},
        {"another kind", {{0, T::PushButton}, {1, T::Label}}, false},
    };
    std::vector<uint8_t> before = Screen();
    // Opened or refused, each case ends with the starting screen, so one copy serves for all of
    // them. WindowClose takes the null of a refused open.
    for (const Case& c : cases) {
        Window* w = WindowOpen("dialog.win", "D", c.layout);
        EXPECT_EQ(w != nullptr, c.opens) << c.what;
        // A refused layout leaves the count at 0, not 3, because the window had been opened and
        // was closed again.
        EXPECT_EQ(Kit().ControlCount, c.opens ? 3 : 0) << c.what;
        WindowClose(w);
        EXPECT_EQ(Difference(before, Screen()), "") << c.what;
    }
    // With no file there are no controls to compare, so the null of the plain form is passed on.
    const ControlSlot any[] = {{0, kAnyKind}};
    EXPECT_EQ(WindowOpen("nothing.win", "X", any), nullptr);
}

// The screen's middle is 639 / 2 = 319 and 479 / 2 = 239. Half of 201 is 100 and half of 101 is
// 50, which gives 219 to 419 and 189 to 289. With a given position the far corner is the start
// plus the size: 10 + 50 = 60.
TEST_F(WindowTest, FrameOpenCentres) {
    Window* w = FrameOpen("", 201, 101, -1, -1);
    EXPECT_EQ(w->x1, 219);
    EXPECT_EQ(w->x2, 419);
    EXPECT_EQ(w->y1, 189);
    EXPECT_EQ(w->y2, 289);
    FrameClose(w);
    Window* placed = FrameOpen("", 50, 40, 10, 30);
    EXPECT_EQ(placed->x2, 60);
    EXPECT_EQ(placed->y2, 70);
    FrameClose(placed);
}

// Two moves run past the left and the bottom edge, and the close at the end shows that the
// save-under was renewed at each step.
TEST_F(WindowTest, MoveIsKeptOnTheScreenAndTakesTheControls) {
    std::vector<uint8_t> before = Screen();
    WriteWindow("m.win", 50, 100, 250, 200, {{T::PushButton, 60, 150, 120, 170, "OK"}});
    Window* w = WindowOpen("m.win", "M");
    WindowMove(w, -100, 0);
    EXPECT_EQ(w->x1, 0);
    EXPECT_EQ(w->x2, 200);
    EXPECT_EQ(Kit().ControlList[0]->x1, 10) << "moved by the clamped amount";
    EXPECT_EQ(Pixel(0, 100), 4);
    // The window now covers columns 0 to 200, so column 225 was inside it only before the move.
    EXPECT_EQ(Pixel(225, 150), 3) << "the old place shows what was beneath";
    WindowMove(w, 0, 1000);
    // The window is 100 rows high, so its top stops at 479 - 100 = 379. That is 279 rows down from
    // 100, and the button moves by the same 279.
    EXPECT_EQ(w->y2, 479);
    EXPECT_EQ(Kit().ControlList[0]->y1, 150 + 279);
    WindowClose(w);
    EXPECT_EQ(Difference(before, Screen()), "");
}

// Walks through the order a nested dialog needs: dim the parent, save its controls, open and close
// the child, restore the controls, then paint the parent active.
TEST_F(WindowTest, NestedDialogProtocol) {
    WriteWindow("parent.win", 50, 50, 500, 400,
                {{T::PushButton, 60, 300, 120, 320, "A"},
                 {T::PushButton, 130, 300, 190, 320, "B"},
                 {T::PushButton, 200, 300, 260, 320, "C"}});
    WriteWindow("child.win", 100, 100, 300, 200, {{T::PushButton, 120, 150, 200, 170, "OK"}});
    Window* parent = WindowOpen("parent.win", "PARENT");
    // The pointers are kept so that the end of the test can show that the very same controls came
    // back, not copies.
    std::array<Control*, 3> mine = {Kit().ControlList[0], Kit().ControlList[1],
                                    Kit().ControlList[2]};
    WindowPaintInactive(parent);
    EXPECT_EQ(Pixel(53, 53), InactiveTitleBack);
    EXPECT_EQ(Pixel(50, 50), InactiveFrame);
    SavedControls saved = ControlsSave();
    Window* child = WindowOpen("child.win", "CHILD");
    EXPECT_EQ(Kit().ControlCount, 1);
    WindowClose(child);
    // Closing the child does not bring the parent's list back by itself.
    EXPECT_EQ(Kit().ControlCount, 0);
    ControlsRestore(saved);
    EXPECT_EQ(Kit().ControlCount, 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Kit().ControlList[i], mine[i]);
    WindowPaintActive(parent);
    EXPECT_EQ(Pixel(53, 53), 2);
    EXPECT_EQ(Pixel(50, 50), 4);
    WindowSetTitle(parent, "");
    EXPECT_EQ(parent->title, "");
    EXPECT_EQ(Pixel(53, 53), 2) << "an empty title paints nothing";
    WindowClose(parent);
}

TEST_F(WindowTest, ShortMemoryShowsTheErrorBoxAndKeepsTheCallersControls) {
    // This file is for the error box; the test does not open it by name.
    WriteWindow("message0.win", 210, 180, 430, 300,
                {{T::PushButton, 280, 262, 360, 284, "OK", testing::kEnterKey}});
    WriteWindow("parent.win", 10, 400, 600, 460, {{T::PushButton, 20, 420, 90, 440, "A"}});
    WriteWindow("big.win", 100, 100, 300, 200, {{T::PushButton, 120, 150, 200, 170, "OK"}});
    Window* parent = WindowOpen("parent.win", "P");
    std::vector<uint8_t> before = Screen();
    // Enough for the box, not for the window with the room kept for the box.
    machine::SetFreeMemory(20000);
    // The box waits for a key, so one must be queued before the open. big.win needs about 10,800
    // bytes and the reserve is about 14,150: together more than 20000, while the reserve alone
    // fits.
    Script("key ENTER");
    EXPECT_EQ(WindowOpen("big.win", "BIG"), nullptr);
    EXPECT_EQ(machine::kbhit(), 0) << "the box ran its dialog loop and took the key";
    // The error box opened and closed a window of its own, so a count of 1 shows that the parent's
    // list was restored.
    EXPECT_EQ(Kit().ControlCount, 1);
    EXPECT_EQ(Difference(before, Screen()), "");
    // Not even room for the box: nothing is shown.
    machine::SetFreeMemory(10000);
    Script("key ENTER");
    EXPECT_EQ(WindowOpen("big.win", "BIG"), nullptr);
    // The key is still waiting, which shows that no dialog loop ran. It is then read so that it
    // does not stay in the queue.
    EXPECT_EQ(machine::kbhit(), 1);
    machine::getch();
    machine::SetFreeMemory(420 * 1024);
    WindowClose(parent);
}

} // namespace
} // namespace toolkit
