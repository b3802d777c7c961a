// The host's drive table at the start of a session: the distribution disk
// write-protected unless mapped by hand, leftovers of interrupted writes
// removed, and a file-size limit too small for the machine named.

#include "host/leftovers.h"
#include "host/testing.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Each test gets a temporary tree of its own: `c` and `a` to map as drives, and the script that
// Run hands to the host. TearDown deletes the tree, so files left in it cannot reach the next
// test.
struct SessionDrives : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-drives-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in the buffer itself, so `dir` may be
        // taken from the string only afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        fs::create_directories(dir / "a");
        std::ofstream(dir / "script.txt") << "wait-exit 10000\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    host::HostRun Run(std::vector<std::string> args) const {
        // The fixed words go in front, so a start command such as "ECHO started" stays the last
        // word of the command line.
        args.insert(args.begin(), {"--headless", "--script", (dir / "script.txt").string()});
        return host::RunHost(args, (dir / "errors.txt").string());
    }
    void Old(const fs::path& path) const {
        std::ofstream(path) << "half";
        // An hour's age is what marks the file as abandoned: the test below expects a file with a
        // current time to stay.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
};

TEST_F(SessionDrives, TheDefaultDistributionDiskIsWriteProtected) {
    fs::path disk = fs::path(host::HostProgram()).parent_path() / "disk";
    ASSERT_TRUE(fs::is_directory(disk));
    // At most seven digits follow the W, so the name fits DOS's eight characters: process 12345678
    // gives W2345678.TXT.
    std::string name = "W" + std::to_string(getpid() % 10000000) + ".TXT";
    // A file left by an earlier run with the same number would otherwise count as written by this
    // one.
    fs::remove(disk / name);
    std::ofstream(dir / "c" / "AUTOEXEC.BAT")
        << "ECHO x > A:\\" << name << "\r\nECHO x > D:\\" << name << "\r\n";
    // No folder is given for A:, so the default disk is used. The same batch file also writes to
    // D:, which shows that it ran; without that, a batch file that never started would pass as
    // write protection.
    host::HostRun run =
        Run({"--drive", "C=" + (dir / "c").string(), "--drive", "D=" + (dir / "a").string()});
    // The result is noted and the file removed before the checks, so the disk does not keep it
    // when one of them fails.
    bool written = fs::exists(disk / name);
    fs::remove(disk / name);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(written) << "the build tree's disk was written";
    EXPECT_TRUE(fs::exists(dir / "a" / name)) << "the batch file did not run";
    // With both gone, the file can appear in `a` again only through the second run's own command
    // on A:.
    fs::remove(dir / "a" / name);
    fs::remove(dir / "c" / "AUTOEXEC.BAT");
    // Mapped by hand, drive A: is the user's to change.
    run = Run({"--drive", "C=" + (dir / "c").string(), "--drive", "A=" + (dir / "a").string(),
               "ECHO x > A:\\" + name});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(dir / "a" / name));
}

TEST_F(SessionDrives, LeftoversOfInterruptedWritesAreRemovedAtTheStart) {
    fs::create_directories(dir / "c" / "KARVEL");
    // The names that go have six characters after ".karvel-", while "toolong1" has eight. "fresh1"
    // and "linked" also have six, so only its age keeps the first and only the link in its path
    // keeps the second.
    Old(dir / "c" / "KARVEL" / ".karvel-Ab12Cd");
    Old(dir / "c" / ".karvel-XXXXXX");
    Old(dir / "c" / ".karvel-toolong1"); // not a name of ours
    Old(dir / "c" / "KARVEL.INI");
    std::ofstream(dir / "c" / ".karvel-fresh1") << "being written";
    fs::create_directories(dir / "elsewhere");
    Old(dir / "elsewhere" / ".karvel-linked");
    fs::create_directory_symlink(dir / "elsewhere", dir / "c" / "LINK");
    host::HostRun run = Run({"--drive", "C=" + (dir / "c").string(), "--drive",
                             "A=" + (dir / "a").string(), "ECHO started"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(dir / "c" / "KARVEL" / ".karvel-Ab12Cd"));
    EXPECT_FALSE(fs::exists(dir / "c" / ".karvel-XXXXXX"));
    EXPECT_TRUE(fs::exists(dir / "c" / ".karvel-toolong1"));
    EXPECT_TRUE(fs::exists(dir / "c" / "KARVEL.INI"));
    EXPECT_TRUE(fs::exists(dir / "c" / ".karvel-fresh1")) << "another session's write in progress";
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / ".karvel-linked")) << "a link was followed";
    // The session has already removed what qualified, so a direct call on the same folder has
    // nothing left to report.
    EXPECT_EQ(host::RemoveLeftoverTemporaryFiles((dir / "c").string()), 0);
}

// A session killed during a DOSBox run in an earlier version left the run's
// settings in the data folder; the next start removes them, except the file
// of a process that still runs.
TEST_F(SessionDrives, WhatAKilledDosBoxRunLeftIsRemovedAtTheStart) {
    fs::path data = dir / "data" / "karvel";
    fs::create_directories(data);
    // Linux process ids stay below 4194304, so no process can have this number. The test's own id,
    // used next, is sure to be running.
    std::ofstream(data / "dosbox-999999999.conf") << "[autoexec]\n";
    std::string running = "dosbox-" + std::to_string(::getpid()) + ".conf";
    std::ofstream(data / running) << "[autoexec]\n";
    std::ofstream(data / "dosbox-notes.conf") << "not ours\n";
    // A run can leave a folder as well; it holds a file, so removing it has to take the contents
    // too.
    fs::create_directories(data / "dosbox-999999998");
    std::ofstream(data / "dosbox-999999998" / "KEEPSCR.COM") << "keeper";
    // env sets XDG_DATA_HOME for the host alone, which leaves the test process's environment as it
    // was.
    host::HostRun run = host::RunCommand(
        {"/usr/bin/env", "XDG_DATA_HOME=" + (dir / "data").string(), host::HostProgram(),
         "--headless", "--drive", "C=" + (dir / "c").string(), "ECHO x"},
        (dir / "errors.txt").string());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(data / "dosbox-999999999.conf"));
    EXPECT_TRUE(fs::exists(data / running));
    EXPECT_TRUE(fs::exists(data / "dosbox-notes.conf"));
    EXPECT_FALSE(fs::exists(data / "dosbox-999999998"));
}

TEST_F(SessionDrives, AFileSizeLimitBelowTheMachinesMemoryIsNamed) {
    // The shell lowers its own limit and exec keeps it for the host. "$0" and "$1" are the two
    // words after the script, quoted so that a path with spaces stays whole. POSIX counts in
    // 512-byte blocks, so 64 means 32 KiB.
    host::HostRun run = host::RunCommand(
        {"/bin/sh", "-c",
         "ulimit -f 64 && exec \"$0\" --headless --drive C=\"$1\" --drive A=\"$1\" \"ECHO x\"",
         host::HostProgram(), (dir / "c").string()},
        (dir / "errors.txt").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("file-size limit"), std::string::npos) << run.errors;
}

} // namespace
