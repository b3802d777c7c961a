// The interpreter with real child processes on the machine: the desktop's
// launch cycle through KARVEL.BAT, the environment and the redirection that
// children inherit, and system() inside a child.

#include "platform/command/command.h"
#include "platform/command/testing.h"
#include "platform/dos/dos.h"
#include "platform/machine/testing.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

struct Children : testing::Test {
    machine::TestMachine m;
    void SetUp() override {
        command::TrustNativeProgram(KARVEL_STAND_IN); // as the host's --trust would
        command::ResetEnvironment();
        machine::Script("key a\nkey b\n"); // each stand-in but the first desktop run waits for one
    }
    void TearDown() override { command::ResetEnvironment(); }
    void StandIn(const std::string& relative) {
        fs::create_directories(fs::path(m.HostPath(relative)).parent_path());
        fs::copy_file(KARVEL_STAND_IN, m.HostPath(relative));
    }
    void Batch(const std::string& relative, std::string text) {
        for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
            text.insert(at, "\r");
        m.WriteFile(relative, text);
    }
};

TEST_F(Children, LaunchCycleThroughTheWrapperBatchFile) {
    StandIn("karvel/KARVEL2.EXE");
    StandIn("GAMES/PLAY.EXE");
    Batch("AUTOEXEC.BAT", "@echo off\nSET PATH = C:\\karvel;%PATH%\nKARVEL\n");
    Batch("karvel/KARVEL.BAT", "@ECHO OFF \nC: \nCD \\karvel \nEXIT \nKARVEL2 \nPROGRAM \n");
    EXPECT_EQ(command::RunPermanentShell("C:\\AUTOEXEC.BAT"), 0);
    EXPECT_EQ(m.ReadFile("karvel/RUNS.TXT"), "2\r\n");
    EXPECT_EQ(m.ReadFile("GAMES/SEEN.TXT"), std::string(30, ' ') + "Accessing:  Play...\r\n");
    EXPECT_EQ(m.ReadFile("karvel/SEEN2.TXT"), std::string(28, ' ') + "Returning to Karvel...\r\n");
    EXPECT_EQ(m.ReadFile("karvel/PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    // The permanent shell's PATH reached the desktop's own command lines.
    EXPECT_EQ(m.ReadFile("karvel/PATH.TXT"), "PATH=C:\\karvel;\r\n");
    EXPECT_EQ(m.ReadFile("karvel/RUNS.BAK"), "2\r\n");
    EXPECT_EQ(m.ReadFile("karvel/!LOG.!!!"), "        1 file(s) copied\r\n");
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL");
}

TEST_F(Children, StatusOutputAndRedirectionOfAChild) {
    StandIn("BIN/SHOW.EXE");
    Batch("T.BAT", "@echo off\nC:\\BIN\\SHOW a \"b c\"\nif errorlevel 3 echo three\n"
                   "\\bin\\show > OUT.TXT\necho after\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(m.ReadFile("OUT.TXT"), "SHOW.EXE  in C:\\\r\n");
    std::string screen;
    for (int row = 0; row < 3; ++row) {
        std::string line;
        for (const machine::TextCell& cell : machine::VideoMemory().text[row])
            line += static_cast<char>(cell.ch);
        screen += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    EXPECT_EQ(screen, "SHOW.EXE a|b c in C:\\\nthree\nafter\n");
}

// A trusted host program that knows nothing of the machine writes to its
// standard output; under "> FILE" that is the file, as for every other
// program, while its errors stay on the console.
TEST_F(Children, AHostProgramsOutputFollowsTheRedirection) {
    fs::copy_file("/bin/echo", m.HostPath("HELLO.COM"));
    fs::copy_file("/bin/cat", m.HostPath("CAT.COM"));
    for (const char* name : {"HELLO.COM", "CAT.COM"}) {
        fs::permissions(m.HostPath(name), fs::perms::owner_exec, fs::perm_options::add);
        command::TrustNativeProgram(m.HostPath(name));
    }
    Batch("T.BAT", "@echo off\necho first > OUT.TXT\nhello there >> OUT.TXT\nhello NUL > NUL\n"
                   "hello screen\ncat NOSUCH > OUT2.TXT\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(m.ReadFile("OUT.TXT"), "first \r\nthere\n");
    EXPECT_EQ(m.ReadFile("OUT2.TXT"), "");
    std::string screen;
    for (int row = 0; row < 2; ++row) {
        std::string line;
        for (const machine::TextCell& cell : machine::VideoMemory().text[row])
            line += static_cast<char>(cell.ch);
        screen += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    // The error line starts with the program's host path, as cat names itself.
    EXPECT_EQ(screen.substr(0, 7), "screen\n");
    EXPECT_NE(screen.find("CAT.COM: NOSUCH: No such file or directory\n"), std::string::npos)
        << screen;
}

// Only the machine's own native programs and those the host trusts run: no
// host script, and no other host program, whatever execute bit it carries;
// a copy of a trusted program is still trusted.
TEST_F(Children, OnlyTrustedNativeProgramsRunAndNoHostScriptEver) {
    std::string marker = m.HostPath("MARKER");
    m.WriteFile("CALC.EXE", "#!/bin/sh\ntouch " + marker + "\n");
    fs::copy_file("/bin/true", m.HostPath("TRUE.EXE"));
    StandIn("SHOW.EXE");
    for (const char* name : {"CALC.EXE", "TRUE.EXE", "SHOW.EXE"})
        fs::permissions(m.HostPath(name), fs::perms::owner_all, fs::perm_options::add);
    Batch("T.BAT", "@echo off\nCALC\nTRUE.EXE\nCOPY SHOW.EXE EVIL.EXE > NUL\nEVIL\n");
    machine::Script("key a\n");
    command::RunPermanentShell("T");
    EXPECT_FALSE(fs::exists(marker)) << "a host script ran";
    std::string screen;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (const machine::TextCell& cell : machine::VideoMemory().text[row])
            line += static_cast<char>(cell.ch);
        screen += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    EXPECT_NE(screen.find("CALC.EXE is a host script; this machine runs no host scripts."),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("TRUE.EXE is not one of this machine's programs"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("EVIL.EXE  in C:\\"), std::string::npos) << screen;
}

// DOSBox's settings are handed over in memory: a data folder where nothing
// can be written (no log then) does not keep the program from running.
TEST_F(Children, AnMsDosProgramRunsWhenTheDataFolderCannotBeWritten) {
    if (std::system("command -v dosbox > /dev/null") != 0)
        GTEST_SKIP() << "no DOSBox";
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", "/dev/null/data", 1); // below a file: nothing can be made there
    fs::copy_file(KARVEL_ARGS_COM, m.HostPath("ARGS.COM"));
    Batch("T.BAT", "@echo off\nARGS ran\necho after\n");
    command::RunPermanentShell("T");
    old ? setenv("XDG_DATA_HOME", kept.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    std::string screen;
    for (int row = 0; row < 4; ++row)
        for (const machine::TextCell& cell : machine::VideoMemory().text[row])
            screen += static_cast<char>(cell.ch);
    EXPECT_EQ(screen.find("Cannot"), std::string::npos) << screen;
    EXPECT_NE(screen.find("after"), std::string::npos) << screen;
    EXPECT_EQ(m.ReadFile("ARGS.TXT"), " ran");
}

} // namespace
