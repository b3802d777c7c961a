// The dialog loop from the keyboard: Tab in visual order over every kind of
// control, where the focus starts, a click moving it, the typing following
// it, Space on each kind, the arrows and letters on a list, Alt+F4, and the
// keys that kept their meaning.

#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace toolkit {
namespace {

using testing::ControlSpec;
using testing::kEnterKey;
using testing::kEscKey;
using T = ControlType;

// Every kind, with a label and a group box that Tab passes over. The file
// order is not the visual one: field 3, box 4, list 6, then the buttons
// Browse 7, OK 0 and Cancel 1.
const std::vector<ControlSpec> kEveryKind = {
    {T::PushButton, 120, 350, 200, 374, "OK", kEnterKey},   // 0
    {T::PushButton, 220, 350, 300, 374, "Cancel", kEscKey}, // 1
    {T::Label, 120, 110, 300, 120, "Name"},                 // 2
    {T::TextField, 120, 130, 320, 150},                     // 3
    {T::CheckBox, 120, 160, 136, 176, "Pause"},             // 4
    {T::GroupBox, 340, 110, 480, 200, "Kind"},              // 5
    {T::ListBox, 120, 190, 320, 260},                       // 6
    {T::PushButton, 340, 300, 420, 324, "Browse"},          // 7
};

struct FocusTest : testing::ToolkitTest {
    Window* window = nullptr;
    void SetUp() override {
        Start();
        WriteWindow("d.win", 100, 100, 500, 400, kEveryKind);
        window = WindowOpen("d.win", "DIALOG");
        ASSERT_NE(window, nullptr);
        // A list takes the focus when the keyboard can work it, as every
        // dialog's lists can.
        At(6).on_step = [](int) {};
    }
    void TearDown() override {
        WindowClose(window);
        ToolkitTest::TearDown();
    }
    int Run(std::string_view script) {
        Script(script);
        return DialogRun(window);
    }
    Control& At(int i) { return *Kit().ControlList[static_cast<size_t>(i)]; }
    // A pixel of the focus frame's top edge above control i (the dots fall
    // on every other pixel; one of two neighbours is on one).
    bool FrameShown(int i) {
        const Control& c = At(i);
        int y = c.y1 - 2;
        for (int x = c.x1 + 4; x < c.x1 + 6; ++x)
            if (Pixel(x, y) != Kit().ColourScheme.WindowBack)
                return true;
        return false;
    }
};

TEST_F(FocusTest, TabWalksTheControlsInVisualOrderButtonsLastAndShiftTabBack) {
    // The dialog opens on the field; Tab: the box, the list, Browse.
    EXPECT_EQ(Run("key TAB\nkey TAB\nkey TAB\nkey SPACE"), 7);
    EXPECT_FALSE(FrameShown(7)) << "a frame stayed on the screen after the loop";
    // The focus is kept between runs of the same window: on to OK and
    // Cancel, then round to the field and back again.
    EXPECT_EQ(Run("key TAB\nkey TAB\nkey SPACE"), 1);
    EXPECT_EQ(Run("key TAB\nshift SHIFT down\nkey TAB\nshift SHIFT up\nkey SPACE"), 1);
    EXPECT_EQ(Run("shift SHIFT down\nkey TAB\nkey TAB\nshift SHIFT up\nkey SPACE"), 7);
}

// Where the focus starts without a remembered one, shown at once: a field
// with its cursor, else a list, else the default button, with the frame.
TEST_F(FocusTest, TheDialogOpensWithTheFocusShownOnItsFirstFieldListOrDefaultButton) {
    struct Case {
        const char* what;
        std::vector<ControlSpec> controls;
        int focus;
    };
    const std::vector<Case> cases = {
        {"two fields, the lower one first in the file",
         {{T::PushButton, 120, 350, 200, 374, "OK", kEnterKey},
          {T::TextField, 120, 200, 320, 220},
          {T::ListBox, 120, 230, 320, 300},
          {T::TextField, 120, 130, 320, 150}},
         3},
        {"a list and buttons",
         {{T::PushButton, 120, 350, 200, 374, "OK", kEnterKey}, {T::ListBox, 120, 230, 320, 300}},
         1},
        {"buttons only",
         {{T::PushButton, 120, 350, 200, 374, "Yes"},
          {T::PushButton, 220, 350, 300, 374, "No", kEnterKey}},
         1},
    };
    for (const Case& c : cases) {
        WindowClose(window);
        WriteWindow("s.win", 100, 100, 500, 400, c.controls);
        window = WindowOpen("s.win", "START");
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < Kit().ControlCount; ++i)
            if (At(i).type == T::ListBox)
                At(i).on_step = [](int) {};
        // F1 reaches the window's owner: the screen is looked at while the
        // loop runs, after the first blink.
        bool framed = false, cursor = false;
        window->on_key = [&](int, int) {
            const Control& f = At(c.focus);
            framed = FrameShown(c.focus);
            cursor = Pixel(f.x1 + 6, (f.y1 + f.y2) / 2) == Kit().ColourScheme.FieldText;
            return 0;
        };
        EXPECT_EQ(Run("wait 100\nkey F1"), 0);
        EXPECT_TRUE(framed) << c.what;
        EXPECT_EQ(cursor, At(c.focus).type == T::TextField) << c.what;
    }
}

TEST_F(FocusTest, TheTypingGoesToTheFocusedFieldOnlyAndAClickMovesTheFocus) {
    // Typing on the field the dialog opened with, Space included.
    EXPECT_EQ(Run("type \"a b\"\nkey ENTER"), 0);
    EXPECT_EQ(At(3).text, "a b");
    // Focus on the check box: Space toggles it and the loop goes on; typed
    // letters go nowhere; Esc still cancels.
    EXPECT_EQ(Run("key TAB\nkey SPACE\ntype \"c\"\nkey ESC"), 1);
    EXPECT_EQ(At(4).value, 1);
    EXPECT_EQ(At(3).text, "a b") << "typing reached a field that has no focus";
    // Back on the field by Shift+Tab, the typing goes on at its end.
    EXPECT_EQ(Run("shift SHIFT down\nkey TAB\nshift SHIFT up\ntype \"d\"\nkey ENTER"), 0);
    EXPECT_EQ(At(3).text, "a bd");
    // A click on the list gives it the keyboard: Down steps it at once.
    std::vector<int> steps;
    At(6).on_step = [&](int step) { steps.push_back(step); };
    EXPECT_EQ(Run("click 200 220\nwait 400\nkey DOWN\ntype \"e\"\nkey ESC"), 1);
    EXPECT_EQ(steps, (std::vector<int>{1}));
    EXPECT_EQ(At(3).text, "a bd");
    // A click on the field takes the typing back there.
    EXPECT_EQ(Run("click 200 140\ntype \"f\"\nkey ENTER"), 0);
    EXPECT_EQ(At(3).text, "a bdf");
    // A click on a button leaves the focus on it: Tab goes on to OK.
    EXPECT_EQ(Run("click 380 312"), 7);
    EXPECT_EQ(Run("type \"g\"\nkey TAB\nkey SPACE"), 0);
    EXPECT_EQ(At(3).text, "a bdf");
}

// Alt+F4 in a dialog is its cancelling button, wherever the focus is.
TEST_F(FocusTest, AltF4IsTheCancellingButton) {
    EXPECT_EQ(Run("type \"x\"\nshift ALT down\nkey F4\nshift ALT up"), 1);
    EXPECT_EQ(Run("key TAB\nkey TAB\nshift ALT down\nkey F4\nshift ALT up"), 1);
}

TEST_F(FocusTest, TheFrameIsDrawnOutsideTheControlAndTheArrowsAndLettersStepAFocusedList) {
    std::vector<int> steps;
    std::string letters;
    At(6).on_step = [&](int step) { steps.push_back(step); };
    At(6).on_letter = [&](char letter) { letters.push_back(letter); };
    EXPECT_EQ(Run("key TAB\nkey TAB\nkey DOWN\nkey DOWN\nkey UP\ntype \"b2.\"\nkey ESC"), 1);
    EXPECT_EQ(steps, (std::vector<int>{1, 1, -1}));
    EXPECT_EQ(letters, "b2") << "letters and digits go to the list, nothing else";
    EXPECT_EQ(At(3).text, "");
    EXPECT_FALSE(FrameShown(6)) << "the frame comes off when the loop ends";

    const Control& list = At(6);
    auto inside = [&] {
        std::vector<int> px;
        for (int y = list.y1; y <= list.y2; y += 2)
            for (int x = list.x1; x <= list.x2; x += 3)
                px.push_back(Pixel(x, y));
        return px;
    };
    std::vector<int> look = inside();
    FocusFrameToggle(6);
    EXPECT_TRUE(FrameShown(6));
    EXPECT_EQ(inside(), look) << "the frame changed the control's own look";
    // For people to look at.
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "gallery";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(gfx::WriteVideoPng((dir / "focus-frame.png").string(), machine::VideoMemory()));
    FocusFrameToggle(6);
    EXPECT_FALSE(FrameShown(6));
}

// A press that redraws a neighbour lying within the frame's two pixels (a
// list's scroll bar) leaves no dots behind: the screen is the one the same
// press gives without any focus.
TEST_F(FocusTest, APressBesideTheFocusedControlLeavesNoDotsBehind) {
    const std::vector<ControlSpec> list_and_bar = {
        {T::PushButton, 120, 350, 200, 374, "OK", kEnterKey},
        {T::ListBox, 120, 130, 320, 260},
        {T::VScrollBar, 321, 130, 337, 260},
    };
    std::vector<uint8_t> screens[2];
    for (int focused = 0; focused < 2; ++focused) {
        WindowClose(window);
        WriteWindow("l.win", 100, 100, 500, 400, list_and_bar);
        window = WindowOpen("l.win", "LIST");
        ASSERT_NE(window, nullptr);
        At(1).on_step = [](int) {};
        DialogFocus(window, focused == 1 ? 1 : -1);
        EXPECT_EQ(Run("click 329 250"), 2);
        screens[focused] = Screen();
    }
    EXPECT_EQ(Difference(screens[0], screens[1]), "");
}

// A control that draws its own inside (the icon editor's grid) takes the keys
// it uses while it has the focus; the rest keep their meaning.
TEST_F(FocusTest, AFocusedControlsOwnKeysComeFirstAndDialogFocusPlacesTheFocus) {
    std::vector<int> seen;
    At(6).on_key = [&](int ch, int scan) {
        seen.push_back(ch == 0 ? -scan : ch);
        return ch == ' ' || (ch == 0 && scan == 0x4B);
    };
    At(6).on_step = [&](int) { seen.push_back(1000); };
    DialogFocus(window, 6);
    EXPECT_EQ(Run("key SPACE\nkey LEFT\nkey DOWN\ntype \"x\"\nkey ENTER"), 0);
    // Down was not used by on_key, so the list stepped; "x" went on to the
    // field; Enter never reached the list.
    EXPECT_EQ(seen, (std::vector<int>{' ', -0x4B, -0x50, 1000, 'x'}));
    EXPECT_EQ(At(3).text, "") << "typing reached a field without the focus";
    // Tab leaves the list without asking it.
    seen.clear();
    EXPECT_EQ(Run("key TAB\nkey SPACE"), 7);
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace toolkit
