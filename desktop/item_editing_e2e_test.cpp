// Whole sessions of the headless host on an installed drive C: that set up the
// desktop as a person would, through the menu: a new program item that runs,
// its change and its deletion, and a new group that can be entered and left.

#include "host/session_testing.h"
#include "platform/graphics/png.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// The menus drop on hovering; a menu's items are 14 rows apart from row 42.
constexpr const char* kNewItem = "move 10 27\nwait 300\nclick 20 42\nwait 500\n";
constexpr const char* kDeleteItem = "move 10 27\nwait 300\nclick 20 70\nwait 500\n";
constexpr const char* kProperties = "move 80 27\nwait 300\nclick 90 42\nwait 500\n";
constexpr const char* kExit = "move 10 27\nwait 300\nclick 20 126\nwait-exit\n";
// Buttons and fields of the dialogs (the window files) on the 480-line screen.
constexpr const char* kChooseProgram = "click 236 261\nwait 500\n";
constexpr const char* kChooseGroup = "click 320 261\nwait 500\n";
constexpr const char* kCommandField = "click 300 202\nwait 200\n";
constexpr const char* kProgramFileField = "click 70 250\nwait 200\n";
constexpr const char* kProgramOk = "click 460 351\nwait 1000\n";
constexpr const char* kGroupFileField = "click 70 232\nwait 200\n";
constexpr const char* kGroupOk = "click 460 329\nwait 1000\n";
// A new item's icon lies at the screen centre.
constexpr int kCentreX = 319, kCentreY = 239;
constexpr const char* kOpenCentre = "dblclick 335 255\n";
constexpr const char* kSelectCentre = "click 335 255\nwait 500\n";

std::string Backspaces(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += "key BACKSPACE\n";
    return keys + "wait 200\n";
}

std::string Type(const std::string& text) {
    return "type \"" + text + "\"\nwait 200\n";
}

class ItemSession : public host::testing::InstalledSession {
protected:
    // One machine session from C:\AUTOEXEC.BAT, once the desktop is up.
    int Run(const std::string& script) {
        return InstalledSession::Run("wait-for graphics\nwait 1500\n" + script);
    }
    bool Exists(const std::string& name) { return fs::exists(dir / "c" / "KARVEL" / name); }
};

TEST_F(ItemSession, ANewProgramItemIsWrittenAndRunsTheCalculator) {
    ASSERT_EQ(Run(std::string(kNewItem) + kChooseProgram + Type("My Calculator") + kCommandField +
                  Type("C:\\KARVEL\\CALC.EXE") + kProgramFileField + Type("mycalc") + kProgramOk +
                  "shot new.png\n" + kOpenCentre + "wait 3000\nshot calculator.png\nkey ESC\n" +
                  "wait 5000\nshot back.png\n"),
              0)
        << errors;
    EXPECT_EQ(Installed("MYCALC.PGM"),
              "My Calculator\r\nDEFAULT.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    EXPECT_NE(Installed("KVMAIN.GRP").find("CLOCK.PGM 490 60\r\nMYCALC.PGM 319 239\r\n*\r\n"),
              std::string::npos)
        << Installed("KVMAIN.GRP");
    EXPECT_TRUE(ShowsIcon("new.png", "DEFAULT.ICN", kCentreX, kCentreY));
    // The calculator's window covers the centre; back on the desktop the
    // new icon is there again.
    EXPECT_FALSE(ShowsIcon("calculator.png", "DEFAULT.ICN", kCentreX, kCentreY));
    EXPECT_TRUE(ShowsIcon("back.png", "DEFAULT.ICN", kCentreX, kCentreY));
    EXPECT_NE(Installed("PROGRAM.BAT").find("C:\\KARVEL\\CALC.EXE\r\n"), std::string::npos);
}

TEST_F(ItemSession, AnItemIsChangedAndDeletedAndANewGroupIsEnteredAndLeft) {
    ASSERT_EQ(Run(std::string(kNewItem) + kChooseProgram + Type("My Calculator") + kCommandField +
                  Type("C:\\KARVEL\\CALC.EXE") + kProgramFileField + Type("mycalc") + kProgramOk +
                  kSelectCentre + kProperties + Backspaces(13) + Type("Counter") +
                  kProgramFileField + Backspaces(6) + Type("counter") + kProgramOk +
                  "shot changed.png\n"),
              0)
        << errors;
    EXPECT_EQ(Installed("COUNTER.PGM"),
              "Counter\r\nDEFAULT.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    EXPECT_TRUE(Exists("MYCALC.PGM")); // the old file stays
    std::string group = Installed("KVMAIN.GRP");
    EXPECT_NE(group.find("COUNTER.PGM 319 239\r\n"), std::string::npos) << group;
    EXPECT_EQ(group.find("MYCALC.PGM"), std::string::npos) << group;
    EXPECT_TRUE(ShowsIcon("changed.png", "DEFAULT.ICN", kCentreX, kCentreY));

    ASSERT_EQ(Run(std::string(kSelectCentre) + kDeleteItem + "key ENTER\nwait 1000\n" +
                  "shot deleted.png\n" + kNewItem + kChooseGroup + Type("My Group") +
                  kGroupFileField + Type("mygroup") + kGroupOk + "shot group.png\n" + kOpenCentre +
                  "wait 1500\nshot inside.png\n" + "dblclick 66 66\nwait 1500\n" +
                  "shot outside.png\n" + kExit),
              0)
        << errors;
    EXPECT_FALSE(Exists("COUNTER.PGM"));
    EXPECT_FALSE(ShowsIcon("deleted.png", "DEFAULT.ICN", kCentreX, kCentreY));
    EXPECT_EQ(Installed("MYGROUP.GRP"),
              "My Group\r\nGROUP.ICN\r\n\r\n[BACK]\r\nBACK.ICN\r\n50 50\r\n*\r\n\r\n"
              "[PROGRAMS]\r\n*\r\n\r\n[GROUPS]\r\n*\r\n\r\n*END*\r\n");
    group = Installed("KVMAIN.GRP");
    EXPECT_NE(group.find("TOYS.GRP 40 150\r\nMYGROUP.GRP 319 239\r\n*"), std::string::npos)
        << group;
    EXPECT_EQ(group.find("COUNTER.PGM"), std::string::npos) << group;
    EXPECT_TRUE(ShowsIcon("group.png", "GROUP.ICN", kCentreX, kCentreY));
    EXPECT_TRUE(ShowsIcon("inside.png", "BACK.ICN", 50, 50));
    EXPECT_FALSE(ShowsIcon("inside.png", "CALC.ICN", 40, 60));
    EXPECT_TRUE(ShowsIcon("outside.png", "GROUP.ICN", kCentreX, kCentreY));
    EXPECT_TRUE(ShowsIcon("outside.png", "CALC.ICN", 40, 60));
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
}

} // namespace
