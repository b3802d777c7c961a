// The first run's AUTOEXEC.BAT offer, in this process: where the installation
// is found, and the start-up file written with the lines already there kept.

#include "host/first_run.h"
#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstRunOffer, TheInstallationIsTheCurrentDirectoryHoldingKarvelBat) {
    machine::TestMachine m;
    EXPECT_FALSE(host::InstalledDirectory());
    m.WriteFile("KARVEL/KARVEL.BAT", "@ECHO OFF \r\n");
    EXPECT_FALSE(host::InstalledDirectory()) << "C:'s current directory is still the root";
    dos::chdir("C:\\KARVEL");
    dos::setdisk(0);
    EXPECT_EQ(host::InstalledDirectory(), "C:\\KARVEL");
    EXPECT_EQ(host::StartLines("C:\\KARVEL"), "SET PATH = C:\\KARVEL;%PATH%\nKARVEL\n");
}

TEST(FirstRunOffer, TheLinesFollowThoseAlreadyInAutoexec) {
    machine::TestMachine m;
    ASSERT_TRUE(host::AddToAutoexec("SET PATH = C:\\KARVEL;%PATH%\nKARVEL\n"));
    EXPECT_EQ(m.ReadFile("AUTOEXEC.BAT"), "SET PATH = C:\\KARVEL;%PATH%\r\nKARVEL\r\n");
    // A last line without its line end gets one before the new lines.
    m.WriteFile("AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G");
    ASSERT_TRUE(host::AddToAutoexec("KARVEL\n"));
    EXPECT_EQ(m.ReadFile("AUTOEXEC.BAT"), "@ECHO OFF\r\nPROMPT $P$G\r\nKARVEL\r\n");
}

TEST(FirstRunOffer, AnAutoexecThatCannotBeWrittenIsLeftWhole) {
    machine::TestMachine m;
    m.WriteFile("AUTOEXEC.BAT", "@ECHO OFF\r\n");
    {
        machine::FileSizeLimit full_disk(12);
        EXPECT_FALSE(host::AddToAutoexec("SET PATH = C:\\KARVEL;%PATH%\nKARVEL\n"));
    }
    EXPECT_EQ(m.ReadFile("AUTOEXEC.BAT"), "@ECHO OFF\r\n");
}

} // namespace
