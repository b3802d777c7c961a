// The walls around the machine's programs, tried from a child process that
// puts them up and then reaches for what lies on either side.

#include "platform/command/confinement.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Gives each test a fresh temporary tree with three sibling folders, for the test to make
// writable, make readable or leave out of the rules. Confinement cannot be lifted again, so the
// test forks: the child walls itself in and probes, while the parent stays free to inspect the
// tree and remove it.
struct Walls : testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-walls-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        for (const char* folder : {"drive", "disk", "outside"})
            fs::create_directories(dir / folder);
        for (const char* file : {"disk/PROGRAM.EXE", "outside/secret.txt"})
            std::ofstream(dir / file) << "bytes";
    }
    void TearDown() override { fs::remove_all(dir); }
};

// O_TRUNC empties a file that already exists, so success there needs the truncation right as well
// as the write right.
bool CanCreate(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

bool CanRead(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

TEST_F(Walls, ProgramsChangeOnlyTheWritableDrivesAndReadNothingOutside) {
    command::Confinement rules;
    rules.writable = {(dir / "drive").string()};
    // A system folder this host lacks, such as /lib64, does no harm: AddRule counts ENOENT as
    // nothing to allow.
    rules.readable = {(dir / "disk").string(), "/usr", "/lib", "/lib64", "/etc"};
    rules.devices = {"/dev/null"};
    rules.no_tcp = true;
    pid_t parent = ::getpid();
    pid_t child = ::fork();
    if (child == 0) {
        std::string why;
        if (!command::Confine(rules, &why))
            ::_exit(100); // no Landlock in this kernel
        int faults = 0;
        // Each probe sets its own bit when the outcome is wrong: a write into disk (2) plus a read
        // of secret.txt (16) gives 18.
        faults |= !CanCreate(dir / "drive" / "NEW.TXT") << 0;
        faults |= CanCreate(dir / "disk" / "WRITTEN.TXT") << 1;
        faults |= (::unlink((dir / "disk" / "PROGRAM.EXE").c_str()) == 0) << 2;
        faults |= CanCreate(dir / "outside" / "ESCAPED.TXT") << 3;
        faults |= CanRead(dir / "outside" / "secret.txt") << 4;
        // Runs after the unlink, so a deletion that got through sets this bit too: 4 + 32 = 36.
        faults |= !CanRead(dir / "disk" / "PROGRAM.EXE") << 5;
        faults |= !CanCreate("/dev/null") << 6;
        faults |= !command::Confined() << 7;
        // No signal reaches a process outside, where the kernel scopes them
        // (its sixth version of the rules).
        if (::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) >= 6 && ::kill(parent, 0) == 0)
            faults |= 1 << 8;
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "this kernel has no Landlock";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (bits): " << WEXITSTATUS(status);
    // Looks at the disk from the unconfined parent, independently of what the child reported.
    EXPECT_TRUE(fs::exists(dir / "disk" / "PROGRAM.EXE"));
    EXPECT_FALSE(fs::exists(dir / "outside" / "ESCAPED.TXT"));
}

} // namespace
