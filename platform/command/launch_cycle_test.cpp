// End to end through the headless host: the permanent shell runs
// AUTOEXEC.BAT, KARVEL.BAT in the installer's six-line form runs a stand-in
// desktop, which launches a program in another directory through
// PROGRAM.BAT the first time and exits the second time.

#include "host/testing.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {
namespace fs = std::filesystem;

struct LaunchCycle : testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-cycle-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "c" / "karvel");
        fs::create_directories(dir / "c" / "GAMES");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const fs::path& relative, const std::string& text) const {
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& relative) const {
        std::ifstream in(dir / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the host on the script; its exit status, and its standard error.
    int Host(const std::string& script, std::string& errors) const {
        Write("script.txt", script);
        host::HostRun run =
            host::RunCommand({KARVEL_HOST, "--headless", "--trust", KARVEL_STAND_IN, "--drive",
                              "C=" + (dir / "c").string(), "--drive", "A=" + (dir / "a").string(),
                              "--script", (dir / "script.txt").string()},
                             (dir / "errors.txt").string());
        errors = run.errors;
        return run.status;
    }
};

TEST_F(LaunchCycle, RunsTheProgramInItsDirectoryAndReturnsUntilExit) {
    fs::copy_file(KARVEL_STAND_IN, dir / "c" / "karvel" / "KARVEL2.EXE");
    fs::copy_file(KARVEL_STAND_IN, dir / "c" / "GAMES" / "PLAY.EXE");
    Write("c/AUTOEXEC.BAT", "SET PATH = C:\\karvel;%PATH%\r\nKARVEL\r\n");
    Write("c/karvel/KARVEL.BAT",
          "@ECHO OFF \r\nC: \r\nCD \\karvel \r\nEXIT \r\nKARVEL2 \r\nPROGRAM \r\n");
    std::string errors;
    // The stand-ins wait for a key where the script looks at the screen.
    EXPECT_EQ(Host("wait 500\n"
                   "expect-text \"                              Accessing:  Play...\"\n"
                   "key ENTER\n"
                   "wait 500\n"
                   "expect-text \"                            Returning to Karvel...\"\n"
                   "key ENTER\n"
                   "wait-exit 10000\n",
                   errors),
              0)
        << errors;
    EXPECT_EQ(Read("c/karvel/RUNS.TXT"), "2\r\n"); // the desktop ran twice
    EXPECT_EQ(Read("c/GAMES/SEEN.TXT"), std::string(30, ' ') + "Accessing:  Play...\r\n");
    EXPECT_EQ(Read("c/karvel/PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    EXPECT_EQ(Read("c/karvel/PATH.TXT"), "PATH=C:\\karvel;\r\n");
}

TEST_F(LaunchCycle, WithoutAutoexecTheMissingInstallerIsReportedAndTheHostEnds) {
    std::string errors;
    EXPECT_EQ(Host("wait-exit 5000\n"
                   "expect-text \"Unknown command or program: A:\\\\INSTALL.EXE\"\n",
                   errors),
              0)
        << errors;
}

} // namespace
