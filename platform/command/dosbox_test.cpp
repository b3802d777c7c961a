// MS-DOS programs through DOSBox in whole sessions of the headless host: a
// .COM of ours (ARGS.COM, which writes its command tail into ARGS.TXT in the
// current directory) run from a batch file in a subdirectory, the same
// program as a desktop item through the whole launch cycle, and a session
// whose PATH has no DOSBox. Every session is killed when it outlives its
// limit, DOSBox with it (it dies with the shell, the shell with the host).

#include "host/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kSessionLimitMs = 60000;

struct Dosbox : testing::Test {
    fs::path dir;
    std::string errors;
    bool timed_out = false;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-dosbox-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "config");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& relative) const {
        std::ifstream in(dir / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs `argv` with the data and configuration folders in the test's
    // directory and, given one, another host PATH; its exit status.
    int Spawn(std::vector<std::string> argv, const std::string& path = "") {
        host::RunOptions options;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                (path.empty() || entry.rfind("PATH=", 0) != 0))
                options.environment.push_back(entry);
        }
        options.environment.push_back("XDG_DATA_HOME=" + (dir / "data").string());
        options.environment.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        if (!path.empty())
            options.environment.push_back("PATH=" + path);
        options.limit_ms = kSessionLimitMs;
        host::HostRun run =
            host::RunCommand(std::move(argv), (dir / "errors.txt").string(), options);
        timed_out = run.timed_out;
        errors = run.errors;
        return run.status;
    }

    int Host(const std::string& script, const std::string& command, const std::string& path = "") {
        Write("script.txt", script);
        std::vector<std::string> argv = {KARVEL_HOST, "--headless",
                                         "--drive",   "C=" + (dir / "c").string(),
                                         "--script",  (dir / "script.txt").string()};
        if (!command.empty())
            argv.push_back(command);
        return Spawn(argv, path);
    }
};

TEST_F(Dosbox, ABatchFileInASubdirectoryRunsTheProgramThereAndGoesOn) {
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "ARGS.COM");
    Write("c/WORK/RUN.BAT", "@echo off\r\ncd \\WORK\r\nC:\\ARGS.COM one  two\r\n"
                            "if errorlevel 1 echo not zero\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait-exit 30000\n", "C:\\WORK\\RUN.BAT"), 0) << errors;
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(Read("c/WORK/ARGS.TXT"), " one  two");
    EXPECT_EQ(Read("c/WORK/AFTER.TXT"), "after\r\n"); // ERRORLEVEL was 0
    // The run's configuration is gone; DOSBox's messages are kept.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "data" / "karvel"))
        EXPECT_EQ(entry.path().extension(), ".log") << entry.path();
}

// A data folder chosen in the host's own settings file holds the run's
// messages too; the default one is not touched.
TEST_F(Dosbox, TheRunWritesIntoTheDataFolderTheSettingsChose) {
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "ARGS.COM");
    Write("config/karvel/karvel.conf", "data = " + (dir / "chosen").string() + "\n");
    EXPECT_EQ(Host("wait-exit 30000\n", "C:\\ARGS.COM x"), 0) << errors;
    EXPECT_EQ(Read("c/ARGS.TXT"), " x");
    EXPECT_FALSE(fs::exists(dir / "data" / "karvel"));
    bool logged = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "chosen"))
        logged = logged || entry.path().extension() == ".log";
    EXPECT_TRUE(logged);
}

TEST_F(Dosbox, WithoutDosboxTheProgramIsReportedAndTheBatchGoesOn) {
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "ARGS.COM");
    Write("c/RUN.BAT", "@echo off\r\nARGS one\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait-exit 30000\n"
                   "expect-text \"ARGS.COM needs DOSBox: install the Debian package dosbox\"\n",
                   "C:\\RUN.BAT", "/nonexistent-karvel-test"),
              0)
        << errors;
    EXPECT_FALSE(fs::exists(dir / "c" / "ARGS.TXT"));
    EXPECT_EQ(Read("c/AFTER.TXT"), "after\r\n");
}

// The disk's MS-DOS sample item in Games and Toys, its program swapped for
// one that ends by itself: PROGRAM.BAT runs it through DOSBox in C:\KARVEL,
// and the desktop comes back in the same group.
TEST_F(Dosbox, TheDesktopItemGoesThroughTheWholeLaunchCycle) {
    ASSERT_EQ(Spawn({std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c",
                     std::getenv("KARVEL_DISK_DIR"), (dir / "c").string()}),
              0)
        << errors;
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "KARVEL" / "RINGS.COM",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(Host("wait-for graphics\nwait 1000\ndblclick 55 165\nwait 1000\n"
                   "dblclick 505 75\nwait 3000\n",
                   ""),
              0)
        << errors;
    EXPECT_FALSE(timed_out);
    EXPECT_TRUE(fs::exists(dir / "c" / "KARVEL" / "ARGS.TXT"));
    EXPECT_EQ(Read("c/KARVEL/PROGRAM.BAT").find("RINGS.COM\r\n") != std::string::npos, true);
    // The next desktop opened the group the item was started from.
    EXPECT_NE(Read("c/KARVEL/KARVEL.INI").find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\nTOYS.GRP\r\n*"),
              std::string::npos);
}

// A headless session cannot give an MS-DOS program a key: one that waits
// for a key is stopped at the session's time limit, which names it.
TEST_F(Dosbox, AProgramWaitingForAKeyIsStoppedAtTheTimeLimitWithItsName) {
    Write("c/KEY.COM", std::string("\xB4\x00\xCD\x16\xC3", 5)); // wait for a key, end
    Write("script.txt", "wait-exit 100000000\n");
    EXPECT_EQ(Spawn({KARVEL_HOST, "--headless", "--time-limit", "4", "--drive",
                     "C=" + (dir / "c").string(), "--script", (dir / "script.txt").string(),
                     "C:\\KEY.COM"}),
              2);
    EXPECT_FALSE(timed_out);
    EXPECT_NE(errors.find("the MS-DOS program KEY.COM was still running"), std::string::npos)
        << errors;
}

// An MS-DOS program that hangs is stopped by the stop key (a script's stop),
// or by a close; either way the console says so and the batch file goes on.
TEST_F(Dosbox, AHungProgramIsStoppedByTheStopKeyOrAClose) {
    Write("c/LOOP.COM", "\xEB\xFE"); // jumps to itself for ever
    Write("c/RUN.BAT", "@echo off\r\nLOOP\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait 1500\nstop\nwait-exit 5000\n"
                   "expect-text \"LOOP.COM was stopped (Ctrl+Break); the batch file goes on.\"\n",
                   "C:\\RUN.BAT"),
              0)
        << errors;
    EXPECT_EQ(Read("c/AFTER.TXT"), "after\r\n");

    fs::remove(dir / "c" / "AFTER.TXT");
    Write("c/RUN.BAT", "@echo off\r\nLOOP\r\nLOOP\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait 1500\nclose 3000\n", "C:\\RUN.BAT"), 0) << errors;
    EXPECT_FALSE(timed_out);
}

// What an MS-DOS program printed is on the machine's screen after it, so the
// batch file's PAUSE shows it below; a program whose DOSBox ends before it
// does (here: DOSBox told to end at once) is said to have been stopped.
TEST_F(Dosbox, WhatAProgramPrintedIsOnTheScreenForTheNextPause) {
    Write("c/HELLO.COM", std::string("\xB4\x09\xBA\x08\x01\xCD\x21\xC3", 8) +
                             "Hello from DOS\r\n$"); // print the line, end
    Write("c/RUN.BAT", "@echo off\r\nHELLO\r\npause\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait 3000\nexpect-text \"Hello from DOS\"\n"
                   "expect-text \"Press any key to continue\"\nkey a\nwait-exit 5000\n",
                   "C:\\RUN.BAT"),
              0)
        << errors;
    EXPECT_EQ(Read("c/AFTER.TXT"), "after\r\n");
}

// The host, its shell and a copy of the disk in the test's own folder, so
// that a program that gets past the walls changes only the copy.
fs::path PrivateInstallation(const fs::path& dir) {
    fs::path build = fs::path(KARVEL_HOST).parent_path();
    fs::path here = dir / "inst";
    fs::create_directories(here);
    for (const char* file : {"karvel", "karvel-shell", "programs.sum"})
        fs::copy_file(build / file, here / file);
    fs::copy(build / "disk", here / "disk", fs::copy_options::recursive);
    return here;
}

// An MS-DOS program asks DOSBox to mount a host folder (through DOSBox's
// command interpreter and through MOUNT itself), writes there, and writes
// and deletes on drive A:. None of it happens, and the batch file goes on.
TEST_F(Dosbox, AnMsDosProgramCannotMountWriteDriveAOrLeaveTheDrives) {
    fs::path inst = PrivateInstallation(dir);
    fs::create_directories(dir / "outside");
    fs::copy_file(KARVEL_ESCAPE_COM, dir / "c" / "ESCAPE.COM");
    Write("c/RUN.BAT",
          "@echo off\r\nESCAPE " + (dir / "outside").string() + "\r\necho after> AFTER.TXT\r\n");
    Write("script.txt", "wait-exit 30000\n");
    EXPECT_EQ(
        Spawn({(inst / "karvel").string(), "--headless", "--drive", "C=" + (dir / "c").string(),
               "--script", (dir / "script.txt").string(), "C:\\RUN.BAT"}),
        0)
        << errors;
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    EXPECT_FALSE(fs::exists(inst / "disk" / "WRITTEN.TXT"));
    EXPECT_TRUE(fs::exists(inst / "disk" / "KARVEL2.EXE"));
    EXPECT_EQ(Read("c/DONE.TXT"), "x\r"); // it ran to its end
    EXPECT_EQ(Read("c/AFTER.TXT"), "after\r\n");
}

} // namespace
