// The first run of a new machine with the headless host: on an empty drive C:
// the host's default start runs the installer from the distribution disk, the
// defaults install every file the disk holds, the first-run question writes
// C:\AUTOEXEC.BAT, and the desktop comes up and launches a program. A second
// run on the installed drive asks before overwriting the first file.

#include "host/testing.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The installer's table, from the list the build makes it from.
std::vector<std::string> TableNames() {
    std::ifstream in(fs::path(std::getenv("KARVEL_SOURCE_DIR")) / "data" / "install-files.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line[0] != ' ')
            names.push_back(line.substr(0, line.find_last_not_of(" \t\r") + 1));
    return names;
}

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-first-run-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        // A copy of the disk, so that the scratch file the installer leaves on
        // A: stays out of the build's disk, which other tests read meanwhile.
        disk = dir / "a";
        fs::copy(std::getenv("KARVEL_DISK_DIR"), disk);
        for (const std::string& name : TableNames())
            (fs::exists(disk / name) ? present : missing).push_back(name);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One session from the host's default start; its exit status.
    int Run(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        fs::path errors_file = dir / "errors.txt";
        host::HostRun run = host::RunCommand(
            {KARVEL_HOST, "--headless", "--clock", "1994-06-15 09:30:00", "--drive",
             "C=" + (dir / "c").string(), "--drive", "A=" + disk.string(), "--shot-dir",
             dir.string(), "--script", (dir / "script.txt").string()},
            errors_file.string());
        errors = run.errors;
        return run.status;
    }
    // Welcome, the install dialog's defaults, an OK for each file the disk
    // still lacks, and the two closing boxes.
    std::string InstallWithDefaults() const {
        std::string script = "wait-for graphics\nwait 500\nkey ENTER\nwait 500\nkey ENTER\n";
        for (size_t i = 0; i < missing.size(); ++i)
            script += "wait 300\nkey ENTER\n";
        return script + "wait 300\nkey ENTER\nwait 300\nkey ENTER\n";
    }

    fs::path dir, disk;
    std::vector<std::string> present, missing;
    std::string errors;
};

TEST_F(FirstRun, InstallsFromTheDiskAndStartsTheDesktop) {
    ASSERT_EQ(Run(InstallWithDefaults() +
                  "wait-for text\nwait 300\nexpect-text \"SET PATH = C:\\KARVEL;%PATH%\"\n"
                  "expect-text \"(Y/N)?\"\nkey Y\n"
                  // The desktop; Calculator and back, then File > Exit.
                  "wait-for graphics\nwait 1500\nshot desktop.png\ndblclick 55 75\nwait 3000\n"
                  "shot calculator.png\nkey ESC\nwait 5000\nshot back.png\nmove 10 27\nwait "
                  "300\nclick 20 126\n"
                  "wait-exit\n"),
              0)
        << errors;
    fs::path installed = dir / "c" / "KARVEL";
    for (const std::string& name : present)
        EXPECT_EQ(Slurp(installed / name), Slurp(disk / name)) << name;
    for (const std::string& name : missing)
        EXPECT_FALSE(fs::exists(installed / name)) << name;
    EXPECT_EQ(Slurp(installed / "KARVEL.BAT"),
              "@ECHO OFF \r\nC: \r\nCD \\karvel \r\nEXIT \r\nKARVEL2 \r\nPROGRAM \r\n");
    EXPECT_EQ(Slurp(dir / "c" / "AUTOEXEC.BAT"), "SET PATH = C:\\KARVEL;%PATH%\r\nKARVEL\r\n");
    auto desktop = gfx::ReadPng((dir / "desktop.png").string());
    auto calculator = gfx::ReadPng((dir / "calculator.png").string());
    auto back = gfx::ReadPng((dir / "back.png").string());
    ASSERT_TRUE(desktop && calculator && back);
    EXPECT_NE(desktop->pixels, calculator->pixels) << "the Calculator ran";
    // Below the title bar with its clock, the launch came back to the same desktop.
    size_t title_bar = 20 * static_cast<size_t>(desktop->width);
    EXPECT_TRUE(std::equal(desktop->pixels.begin() + title_bar, desktop->pixels.end(),
                           back->pixels.begin() + title_bar, back->pixels.end()));
    EXPECT_EQ(Slurp(installed / "PROGRAM.BAT"), "@echo off\r\nCLS\r\n") << "Exit ended the cycle";
}

// Cancel in the install dialog leaves the prompt of the disk with the way
// back to the installer and the way out.
TEST_F(FirstRun, CancelSaysHowToStartTheInstallerAgainAndHowToLeave) {
    ASSERT_EQ(Run("wait-for graphics\nwait 500\nkey ENTER\nwait 500\nkey ESC\n"
                  "wait-for text\nwait 300\n"
                  "expect-text \"Type INSTALL to start the installer again, or EXIT to leave.\"\n"
                  "wait-exit\n"),
              0)
        << errors;
    EXPECT_FALSE(fs::exists(dir / "c" / "KARVEL"));
}

TEST_F(FirstRun, ASecondRunOnTheInstalledDriveAsksBeforeTheFirstFile) {
    ASSERT_EQ(Run(InstallWithDefaults() + "wait-for text\nwait 300\nkey N\nwait-exit\n"), 0)
        << errors;
    EXPECT_FALSE(fs::exists(dir / "c" / "AUTOEXEC.BAT")) << "no leaves the start-up file alone";
    std::string first = Slurp(dir / "c" / "KARVEL" / "KARVEL2.EXE");
    ASSERT_EQ(Run("wait-for graphics\nwait 500\nkey ENTER\nwait 500\nkey ENTER\nwait 300\n"
                  "shot verify.png\nkey ESC\nwait-exit\n"),
              0)
        << errors;
    auto verify = gfx::ReadPng((dir / "verify.png").string());
    ASSERT_TRUE(verify);
    gfx::GoldenResult golden = gfx::CompareWithGolden(
        *verify, std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/installer/golden/verify.png");
    EXPECT_TRUE(golden.ok) << golden.message;
    EXPECT_EQ(Slurp(dir / "c" / "KARVEL" / "KARVEL2.EXE"), first);
}

} // namespace
