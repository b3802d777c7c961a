// The toolkit's state as one record: a reset is a program start, whatever the
// previous program left in the screen values, the mouse, the scheme, the
// window stack, the dialog loop, the choosers and the hooks.

#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/test_support.h"

#include <algorithm>
#include <cstring>

namespace toolkit {
namespace {

using testing::ControlSpec;

struct StateTest : testing::ToolkitTest {};

TEST_F(StateTest, AResetForgetsEverythingAProgramLeftHooksAndFocusIncluded) {
    WriteWindow("s.win", 100, 100, 300, 200,
                {{ControlType::TextField, 110, 120, 290, 140},
                 {ControlType::PushButton, 110, 160, 190, 184, "OK", testing::kEnterKey}});
    Window* w = WindowOpen("s.win", "STATE");
    ASSERT_NE(w, nullptr);
    DialogFocus(w, 1);
    Script("move 150 170\n");
    MousePoll(0);
    ToolkitState& kit = Kit();
    ASSERT_EQ(kit.ScreenMaxX, 639);
    ASSERT_EQ(kit.MouseX, 150);
    ASSERT_EQ(kit.ControlCount, 2);
    ASSERT_TRUE(FocusRecall(w).remembered);
    int hook_calls = 0;
    kit.hooks.dialog_start = [&](Window*) { ++hook_calls; };
    kit.ColourScheme.WindowBack = 1;
    kit.ListScrollDelay = 200;
    kit.DoubleClicked = 1;
    kit.FileDialogFirstUse = false;
    kit.LastDirectory = "C:\\UTILS";
    kit.FileList = {"a.exe"};

    ToolkitReset();

    EXPECT_EQ(kit.ScreenMaxX, 0);
    EXPECT_EQ(kit.ScreenMaxY, 0);
    EXPECT_EQ(kit.MouseX, 0);
    EXPECT_EQ(MousePoll(0), 0) << "the mouse is absent until MouseInit";
    const ColourSchemeRecord initial;
    EXPECT_EQ(std::memcmp(&kit.ColourScheme, &initial, sizeof initial), 0);
    EXPECT_EQ(kit.ControlCount, 0);
    EXPECT_TRUE(std::all_of(kit.ControlList.begin(), kit.ControlList.end(),
                            [](const Control* c) { return c == nullptr; }));
    EXPECT_EQ(kit.TextBuffer, "");
    EXPECT_EQ(kit.ListScrollDelay, 0);
    EXPECT_EQ(kit.DoubleClicked, 0);
    EXPECT_TRUE(kit.FileDialogFirstUse);
    EXPECT_EQ(kit.LastDirectory, "");
    EXPECT_TRUE(kit.FileList.empty());
    // A window of the next program may sit at the same address: it must not
    // find this one's focus.
    EXPECT_FALSE(FocusRecall(w).remembered);
    EXPECT_FALSE(kit.hooks.dialog_start) << "a test's hook outlived the reset";
    EXPECT_EQ(hook_calls, 0);
    WindowClose(w);
}

} // namespace
} // namespace toolkit
