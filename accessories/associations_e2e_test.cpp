// Whole sessions of the headless host on an installed drive C:, through the
// menu as a person would: an association made in Tools > Associations opens a
// document item with the chosen program, and File > Run Program with its
// pause check box pauses after the program before the desktop comes back.

#include "host/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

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

std::string Spawn(std::vector<std::string> args, int* status) {
    fs::path errors =
        fs::temp_directory_path() / ("karvel-assoc-e2e-errors-" + std::to_string(getpid()));
    host::HostRun run = host::RunCommand(std::move(args), errors.string());
    fs::remove(errors);
    *status = run.status;
    return run.errors;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-assoc-e2e-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        int status = 0;
        std::string errors =
            Spawn({std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c",
                   std::getenv("KARVEL_DISK_DIR"), (dir / "c").string()},
                  &status);
        ASSERT_EQ(status, 0) << errors;
    }
    void TearDown() override { fs::remove_all(dir); }

    // One machine session from C:\AUTOEXEC.BAT with the script; its status.
    int Run(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        int status = 0;
        errors = Spawn({KARVEL_HOST, "--headless", "--clock", "1994-06-15 09:30:00", "--drive",
                        "C=" + (dir / "c").string(), "--shot-dir", dir.string(), "--script",
                        (dir / "script.txt").string()},
                       &status);
        return status;
    }
    std::string Installed(const std::string& name) {
        std::ifstream in(dir / "c" / "KARVEL" / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
    std::string errors;
};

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
