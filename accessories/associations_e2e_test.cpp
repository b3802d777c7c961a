// Whole sessions of the headless host on an installed drive C:, through the
// menu as a person would: an association made in Tools > Associations opens a
// document item with the chosen program, and File > Run Program with its
// pause check box pauses after the program before the desktop comes back.

#include "host/session_testing.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// Pointer targets on the 640 x 480 desktop of the shipped top group and in
// the dialogs' windows (the menus drop on hovering over their titles).
constexpr const char* kChooseAssociations = "move 220 27\nwait 300\nclick 230 56\nwait 500\n";
constexpr const char* kChooseRunProgram = "move 10 27\nwait 300\nclick 20 98\nwait 500\n";
constexpr const char* kTableAdd = "click 446 161\nwait 300\n";
constexpr const char* kTableDelete = "click 446 225\nwait 300\n";
constexpr const char* kQuestionOk = "click 260 287\nwait 300\n";
constexpr const char* kAddProgramField = "click 368 238\nwait 200\n";
constexpr const char* kOpenReadMeFirst = "dblclick 145 75\n"; // NOTES.TXT

using Session = host::testing::InstalledSession;

TEST_F(Session, AnAssociationMadeInTheTableOpensADocumentWithItsProgram) {
    // The shipped table starts with .TXT for VIEW.EXE (selected) and .DOC:
    // delete that line, then add .TXT with the viewer's full path.
    ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + kChooseAssociations +
                  kTableDelete + kQuestionOk + kTableAdd + "type \"txt\"\nwait 200\n" +
                  kAddProgramField + R"(type "C:\KARVEL\VIEW.EXE")" +
                  "\nkey ENTER\nwait 300\nkey ESC\nwait 500\n" + kOpenReadMeFirst +
                  "wait-for text\nwait 1000\nexpect-text \"Welcome to Karvel\"\n"),
              0)
        << errors;
    std::string bat = Installed("PROGRAM.BAT");
    EXPECT_NE(bat.find("\r\nC:\\KARVEL\\VIEW.EXE NOTES.TXT\r\nC:\r\ncd \\KARVEL\r\n"),
              std::string::npos)
        << bat;
    std::string ini = Installed("KARVEL.INI");
    EXPECT_NE(ini.find("[ASC_TABLE]\r\n.DOC VIEW.EXE\r\n.TXT C:\\KARVEL\\VIEW.EXE\r\n*\r\n"),
              std::string::npos)
        << ini;
}

TEST_F(Session, RunProgramWithPausePausesBeforeTheDesktopComesBack) {
    ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + kChooseRunProgram +
                  R"(type "C:\KARVEL\VIEW.EXE NOTES.TXT")" +
                  "\nkey ENTER\nwait-for text\nwait 1000\nkey ESC\nwait 1000\n"
                  "expect-text \"Press any key to continue\"\nkey SPACE\n"
                  "wait-for graphics\nwait 1000\n"),
              0)
        << errors;
    std::string bat = Installed("PROGRAM.BAT");
    EXPECT_NE(bat.find("\r\nC:\\KARVEL\\VIEW.EXE NOTES.TXT\r\npause\r\nC:\r\n"), std::string::npos)
        << bat;
}

} // namespace
