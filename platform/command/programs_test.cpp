// Finding and starting programs, and the desktop's launch cycle through its
// wrapper batch file.

#include "platform/command/test_support.h"

namespace {
using command_test::Fixture;
using command_test::Screen;

// Lines that start a batch file use CALL, except where nothing follows; without it the batch would
// take T.BAT's frame and the remaining lines would not run. A name with an extension is tried only
// as written, so X.EXE gets past X.COM. The plain file NOTES in the current directory is skipped
// because it is no host executable, and the search goes on to BIN\NOTES.BAT.
TEST(Programs, LookupOrderInEachDirectoryThenAlongPath) {
    Fixture f;
    f.Program("X.COM", "say x.com\n");
    f.Program("X.EXE", "say x.exe\n");
    f.File("X.BAT", "@echo x.bat\n");
    f.Program("BIN/Y.EXE", "say y.exe\n");
    f.File("BIN/Y.BAT", "@echo y.bat\n");
    f.Program("BIN/TOOL", "say tool\n");
    f.File("NOTES", "just text, no program\n");
    f.File("BIN/NOTES.BAT", "@echo notes.bat\n");
    // The path holds a directory that does not exist, an empty entry and one padded with blanks:
    // the first finds nothing, the second is skipped and the third is trimmed to C:\BIN before the
    // backslash is added.
    f.File("T.BAT", "@echo off\nset path=c:\\nowhere;;  C:\\BIN \nx\nX.EXE\ncall x.bat\ny\n"
                    "tool\ncall bin\\y.bat\ncall notes\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "x.com\nx.exe\nx.bat\ny.exe\ntool\ny.bat\nnotes.bat");
}

TEST(Programs, RunInTheCurrentDirectoryWithTheirArgumentsAsWords) {
    Fixture f;
    f.Program("GAMES/PLAY.EXE", "cwd\nargs\nexit 7\n");
    // Host programs get their words split at blanks only, so the semicolon stays inside
    // C:\X.TXT;rest, while the quotes join two words and are dropped. A batch file's parameters
    // would be split at the semicolon too.
    f.File("T.BAT", "@echo off\ncd \\games\nplay  one \"two words\"  C:\\X.TXT;rest\n"
                    "if errorlevel 7 echo seven\nplay\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "cwd:C:\\GAMES\nargs:one|two words|C:\\X.TXT;rest\nseven\ncwd:C:\\GAMES\n"
                        "args:");
    EXPECT_EQ(f.runs, (std::vector<std::string>{"PLAY.EXE in C:\\GAMES", "PLAY.EXE in C:\\GAMES"}));
}

TEST(Programs, WhatCannotRunGetsAMessage) {
    Fixture f;
    // The length is given because a string built from the literal alone would end at the first
    // NUL.
    f.machine.WriteFile("OLD.COM", std::string("MZ\0\0", 4));
    f.machine.WriteFile("TEXT.EXE", "not a program");
    f.machine.WriteFile("NOEXEC.EXE", "#!/bin/sh\n"); // no execute permission
    f.Program("BROKEN.EXE", "");
    // A negative status means the program never started; RunHost then prints its message and
    // leaves the errorlevel alone.
    f.bodies["BROKEN.EXE"] = [](const std::vector<std::string>&) { return -1; };
    // The wildcard line must be refused before any file search, since *.exe would match the files
    // written above. T.BAT is not the launch file, so no message waits for a key.
    f.File("T.BAT", "@echo off\nold\ntext\nnoexec\nbroken\n*.exe\necho end\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "OLD.COM needs DOSBox: install the Debian package dosbox\n"
                        "TEXT.EXE is not a program this machine can start.\n"
                        "NOEXEC.EXE is not a program this machine can start.\n"
                        "Cannot start BROKEN.EXE.\n"
                        "Unknown command or program: *.exe\n"
                        "end");
    // The other programs are turned away before the runner is asked.
    EXPECT_EQ(f.runs, std::vector<std::string>{"BROKEN.EXE in C:\\"});
}

TEST(Programs, ChildrenGetTheEnvironmentOfThePermanentShell) {
    Fixture f;
    f.Program("SHOW.EXE", "env\n");
    // PATH is still empty when %PATH% is expanded, so the value ends at the semicolon; the blanks
    // around the equals sign belong to neither name nor value.
    f.File("AUTOEXEC.BAT", "@echo off\nSET PATH = C:\\karvel;%PATH%\nshow\n");
    command::RunPermanentShell("C:\\AUTOEXEC.BAT");
    EXPECT_EQ(Screen(), "env:PATH=C:\\karvel;");
}

TEST(Programs, TheStartCommandMayBeMissing) {
    Fixture f;
    // No batch file is running here, so the message is printed without a hold.
    command::RunPermanentShell("A:\\INSTALL.EXE");
    EXPECT_EQ(Screen(), "Unknown command or program: A:\\INSTALL.EXE");
}

// The desktop's launch cycle: KARVEL.BAT as the installer writes it, a
// stand-in desktop that writes PROGRAM.BAT in its launch form the first time
// and in its exit form the second time, and a program in another directory.
TEST(Programs, LaunchCycleRunsTheProgramAndReturnsToTheDesktop) {
    Fixture f;
    f.File("AUTOEXEC.BAT", "SET PATH = C:\\karvel;%PATH%\nKARVEL\n");
    // EXIT is ignored inside a batch file of the permanent shell. PROGRAM and the launch file's
    // closing KARVEL both run without CALL, so each replaces the running frame and the cycle never
    // nests deeper.
    f.File("karvel/KARVEL.BAT", "@ECHO OFF \nC: \nCD \\karvel \nEXIT \nKARVEL2 \nPROGRAM \n");
    f.Program("karvel/KARVEL2.EXE", "");
    f.Program("GAMES/PLAY.EXE", "");
    int desktop_runs = 0;
    std::vector<std::string> seen;
    f.bodies["KARVEL2.EXE"] = [&](const std::vector<std::string>&) {
        seen.push_back(Screen());
        // The relative name lands in C:\KARVEL because the wrapper has changed there first.
        // KARVEL.BAT is the running frame at this point, not the file being rewritten.
        dos::File* bat = dos::OpenReplacing("PROGRAM.BAT", "w");
        if (++desktop_runs == 1) {
            std::string message = "Accessing:  Play...";
            // The message has 19 characters, so (80 - 19) / 2 gives 30 blanks, the number expected
            // in seen[1]; the blank right after echo only separates the command.
            dos::fprintf(bat, "@echo off\n%s\ncd %s\ncls\necho %s%s\n", "C:", "\\GAMES",
                         std::string((80 - message.size()) / 2, ' ').c_str(), message.c_str());
            dos::fprintf(bat, "%s\n", "C:\\GAMES\\PLAY.EXE");
            dos::fprintf(bat,
                         "%c:\ncd \\%s\ncls\necho                             Returning to "
                         "Karvel...\nKARVEL\n",
                         'C', "KARVEL");
        } else {
            // This form does not name KARVEL, so the last frame runs out and the shell ends on a
            // cleared screen.
            dos::fprintf(bat, "@echo off\nCLS\n");
        }
        dos::fclose(bat);
        return 0;
    };
    f.bodies["PLAY.EXE"] = [&](const std::vector<std::string>&) {
        seen.push_back(Screen());
        return 0;
    };
    command::RunPermanentShell("C:\\AUTOEXEC.BAT");
    EXPECT_EQ(f.runs,
              (std::vector<std::string>{"KARVEL2.EXE in C:\\KARVEL", "PLAY.EXE in C:\\GAMES",
                                        "KARVEL2.EXE in C:\\KARVEL"}));
    // An assertion that stops the test, as the lines below index into the vector.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], std::string(30, ' ') + "Accessing:  Play...");
    EXPECT_EQ(seen[2], std::string(28, ' ') + "Returning to Karvel...");
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL");
    EXPECT_EQ(Screen(), "");
}

} // namespace

// The launch file PROGRAM.BAT clears the screen after the program: a command
// that could not be started keeps its message until a key; a program that
// started and ended, whatever its exit code, and any batch file other than
// the launch file, go on at once. SNAP looks at the screen after the line.
struct HoldCase {
    const char* name;
    const char* batch; // file name
    // May hold several batch lines, as the case with a pause does.
    const char* line;
    // Without the blank that ends the prompt.
    const char* screen; // what SNAP sees
    // Whether the scripted key is used up, be it by the hold or by a PAUSE.
    bool held;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HoldCase.
void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << c.name;
}

const HoldCase kHoldCases[] = {
    {"unknown", "PROGRAM.BAT", "C:\\NOPE\\MISSING.EXE",
     "Unknown command or program: C:\\NOPE\\MISSING.EXE\n"
     "Press any key to return to Karvel . . .",
     true},
    {"dos without dosbox", "PROGRAM.BAT", "DOSPROG A.TXT",
     "DOSPROG.EXE needs DOSBox: install the Debian package dosbox\n"
     "Press any key to return to Karvel . . .",
     true},
    {"no program", "PROGRAM.BAT", "TEXT.EXE",
     "TEXT.EXE is not a program this machine can start.\n"
     "Press any key to return to Karvel . . .",
     true},
    {"not startable", "PROGRAM.BAT", "BROKEN",
     "Cannot start BROKEN.EXE.\nPress any key to return to Karvel . . .", true},
    {"a missing batch file called", "PROGRAM.BAT", "CALL NOPE.BAT",
     "Unknown command or program: NOPE.BAT\nPress any key to return to Karvel . . .", true},
    {"inside a batch file the launch file called", "PROGRAM.BAT", "CALL INNER.BAT",
     "Unknown command or program: FROB\nPress any key to return to Karvel . . .", true},
    {"followed by a pause, which holds it", "PROGRAM.BAT", "NOPE\npause",
     "Unknown command or program: NOPE\nPress any key to continue . . .", true},
    {"output redirected", "PROGRAM.BAT", "NOPE > OUT.TXT",
     "Press any key to return to Karvel . . .", true},
    {"a program that fails", "PROGRAM.BAT", "EXIT3", "", false},
    {"another batch file", "OTHER.BAT", "C:\\NOPE\\MISSING.EXE",
     "Unknown command or program: C:\\NOPE\\MISSING.EXE", false},
};

class LaunchFile : public testing::TestWithParam<HoldCase> {};

TEST_P(LaunchFile, HoldsWhatCouldNotStart) {
    const HoldCase& c = GetParam();
    Fixture f;
    // SNAP has to stand between the tested line and cls, which would wipe what it records.
    f.File(c.batch, "@echo off\n" + std::string(c.line) + "\nSNAP\ncls\n");
    f.File("INNER.BAT", "FROB\n");
    f.Program("EXIT3.EXE", "exit 3\n");
    f.Program("BROKEN.EXE", "");
    f.Program("SNAP.EXE", "");
    f.bodies["BROKEN.EXE"] = [](const std::vector<std::string>&) { return -1; };
    f.machine.WriteFile("DOSPROG.EXE", "MZ\x90\x00");
    f.machine.WriteFile("TEXT.EXE", "not a program");
    std::string seen;
    f.bodies["SNAP.EXE"] = [&](const std::vector<std::string>&) {
        seen = Screen();
        return 0;
    };
    // Queued before the shell starts, since the hold loops until a key or a close request comes. A
    // single key also shows afterwards whether anything took it.
    machine::Script("key x\n");
    command::RunPermanentShell(c.batch);
    EXPECT_EQ(seen, c.screen);
    EXPECT_EQ(machine::kbhit(), c.held ? 0 : 1) << "the key was taken by the hold";
}

INSTANTIATE_TEST_SUITE_P(Programs, LaunchFile, testing::ValuesIn(kHoldCases),
                         [](const testing::TestParamInfo<HoldCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "no program" becomes no_program; case names must still differ after
                             // this.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The desktop ended without writing PROGRAM.BAT (a full disk, a damaged
// graphics driver): what it said stays the last line, with no "Unknown
// command or program: PROGRAM" after it.
TEST(Programs, AWrapperWithoutALaunchFileEndsOnTheDesktopsMessage) {
    Fixture f;
    f.File("karvel/KARVEL.BAT", "@ECHO OFF \nC: \nCD \\karvel \nEXIT \nKARVEL2 \nPROGRAM \n");
    f.Program("karvel/KARVEL2.EXE", "say Karvel could not write PROGRAM.BAT.\n");
    // With KARVEL.BAT as the running frame, LaunchFileLeftOut keeps the failed PROGRAM line
    // silent.
    command::RunPermanentShell("C:\\karvel\\KARVEL");
    EXPECT_EQ(Screen(), "Karvel could not write PROGRAM.BAT.");
    // Anywhere else a missing PROGRAM is reported as any missing program is.
    command::RunPermanentShell("PROGRAM");
    // The second shell has no batch frame, so the same word is reported; the first message is
    // still on the screen.
    EXPECT_EQ(Screen(), "Karvel could not write PROGRAM.BAT.\n"
                        "Unknown command or program: PROGRAM");
}
