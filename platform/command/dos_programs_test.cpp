// MS-DOS programs: which files are handed to DOSBox, and the configuration
// that tells it about the machine. Whole runs through DOSBox are in
// dosbox_test.cpp.

#include "platform/command/dos_programs.h"

#include <gtest/gtest.h>

namespace {
using command::DosRun;

// Name and header decide together: MZ under .BAT or no extension is refused, while a .COM passes
// even when empty, unless it begins with the ELF mark. The lower-case old.exe shows that case does
// not matter.
TEST(DosPrograms, WhatIsAnMsDosProgram) {
    struct Case {
        const char* name;
        std::string header;
        bool dos;
    } cases[] = {
        {"DIG.EXE", "MZ\x90", true},
        {"old.exe", "ZM", true},
        {"TOOL.EXE", "PK\x03\x04", false},
        {"PLAY.COM", "\xB4\x09", true}, // a .COM has no header
        {"EMPTY.COM", "", true},
        {"HOST.COM",
         "\x7f"
         "ELF",
         false}, // ours, lacking execute permission
        {"SCRIPT.EXE", "#!/bin/sh", false},
        {"RUN.BAT", "MZ", false},
        {"MZ", "MZ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(command::IsDosProgram(c.name, c.header), c.dos) << c.name;
}

// The program sits on D: while the current drive is C:, so a configuration that mixed up the two
// would show.
DosRun Sample() {
    DosRun run;
    run.drives = {{'A', "/media/disk", ""},
                  {'C', "/home/u/drive_c", "WORK\\SUB"},
                  {'D', "/srv/games", "GAMES"}};
    run.current_drive = 'C';
    run.program = "D:\\GAMES\\DIG.EXE";
    run.arguments = "  /level 3  ";
    run.variables = {{"PATH", "C:\\KARVEL;D:\\GAMES"}, {"PROMPT", "$p$g"}};
    return run;
}

TEST(DosPrograms, ConfigurationMountsTheDrivesAndRunsTheProgramWhereTheMachineIs) {
    std::string text = command::DosBoxConfiguration(Sample());
    // The text from [autoexec] to the end is compared whole, so a stray line or a later section
    // fails the test too.
    std::string autoexec = text.substr(text.find("[autoexec]\n"));
    // The mounts must precede config -securemode, which forbids further ones. A: is at its root
    // and gets no cd line; C: and D: are each selected before their cd, and the last C: returns to
    // the current drive. The blanks around the arguments are gone.
    EXPECT_EQ(autoexec, "[autoexec]\n@echo off\n"
                        "mount A \"/media/disk\"\nmount C \"/home/u/drive_c\"\n"
                        "mount D \"/srv/games\"\n"
                        "config -securemode > nul\n"
                        "set PATH=C:\\KARVEL;D:\\GAMES\nset PROMPT=$p$g\n"
                        "C:\ncd \\WORK\\SUB\nD:\ncd \\GAMES\nC:\n"
                        "D:\\GAMES\\DIG.EXE /level 3\nexit\n");
}

TEST(DosPrograms, WindowedRunsFollowTheHostWindowAndHeadlessRunsAreSilent) {
    DosRun run = Sample();
    std::string headless = command::DosBoxConfiguration(run);
    EXPECT_NE(headless.find("fullscreen=false\n"), std::string::npos);
    EXPECT_NE(headless.find("nosound=true\n"), std::string::npos);
    EXPECT_NE(headless.find("autolock=true\n"), std::string::npos);
    // The expected resolution is 640x480 times the scale: 1280x960 at 2, 640x480 at 1.
    run.window = {true, true, 2, 10, 20};
    std::string windowed = command::DosBoxConfiguration(run);
    EXPECT_NE(windowed.find("fullscreen=true\n"), std::string::npos);
    EXPECT_NE(windowed.find("windowresolution=1280x960\n"), std::string::npos);
    // The key must be absent altogether, not merely set to false.
    EXPECT_EQ(windowed.find("nosound"), std::string::npos);
    run.window.scale = 1;
    EXPECT_NE(command::DosBoxConfiguration(run).find("windowresolution=640x480\n"),
              std::string::npos);
}

TEST(DosPrograms, NothingOfTheMachineCanAddAStartUpLine) {
    DosRun run = Sample();
    run.drives.push_back({'E', "/tmp/a\"b", ""});
    // Written out as it stands, this line end would turn the rest of the folder name into an exit
    // line of its own.
    run.drives.push_back({'F', "/tmp/line\nexit", ""});
    // The folder name is harmless here; the letter alone gets the drive skipped, since Z: is
    // DOSBox's own.
    run.drives.push_back({'Z', "/tmp/z", ""});
    run.variables = {{"X", "a\r\ndel *.*"}, {"P", "100%"}};
    run.arguments = " 50% off\r\nformat c:";
    std::string skipped;
    std::string text = command::DosBoxConfiguration(run, &skipped);
    EXPECT_EQ(skipped, "E: F: Z:");
    EXPECT_EQ(text.find("mount E"), std::string::npos);
    EXPECT_EQ(text.find("mount F"), std::string::npos);
    EXPECT_EQ(text.find("mount Z"), std::string::npos);
    // Line ends are dropped, not replaced, so a, CR, LF, del becomes adel within one line, and
    // each percent sign is doubled. The leading line end in the pattern proves that set starts its
    // line.
    EXPECT_NE(text.find("\nset X=adel *.*\nset P=100%%\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nD:\\GAMES\\DIG.EXE 50%% offformat c:\nexit\n"), std::string::npos)
        << text;
}

} // namespace
