// Drives, current directories, the calls that change the tree, and fnsplit.

#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

TEST(Directories, OnlyMappedDrivesBecomeCurrent) {
    machine::TestMachine m;
    fs::create_directory(m.HostPath("d"));
    // Drive 3 is D:. Its host directory lies inside the one that serves as C:.
    machine::MapDrive(3, m.HostPath("d"));
    EXPECT_EQ(dos::getdisk(), 2);
    // The drive count comes back even though the change is refused, so getdisk is what shows the
    // outcome.
    EXPECT_EQ(dos::setdisk(0), 26); // A: is not mapped
    EXPECT_EQ(dos::getdisk(), 2);
    dos::setdisk(25);
    EXPECT_EQ(dos::getdisk(), 2);
    dos::setdisk(3);
    EXPECT_EQ(dos::getdisk(), 3);
    std::string dir;
    // getcurdir counts from 1: 1 is the unmapped A:, and 4 is D:.
    EXPECT_EQ(dos::getcurdir(1, dir), -1);
    EXPECT_EQ(dos::getcurdir(4, dir), 0);
    EXPECT_EQ(dos::chdir("A:\\"), -1);
}

TEST(Directories, EachDriveKeepsItsCurrentDirectory) {
    machine::TestMachine m;
    m.WriteFile("karvel/data/x.txt", "x");
    m.WriteFile("d/games/y.txt", "y");
    machine::MapDrive(3, m.HostPath("d"));
    // The trailing backslash is accepted, and the directory is kept in capitals, as getcwd shows
    // below.
    ASSERT_EQ(dos::chdir("\\karvel\\"), 0);
    ASSERT_EQ(dos::chdir("data"), 0);
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL\\DATA");
    ASSERT_EQ(dos::chdir("d:games"), 0); // changes D:'s directory, not the drive
    EXPECT_EQ(dos::getdisk(), 2);
    std::string dir;
    // The text comes without drive and leading backslash; 0 below asks for the current drive, C:.
    ASSERT_EQ(dos::getcurdir(4, dir), 0);
    EXPECT_EQ(dir, "GAMES");
    ASSERT_EQ(dos::getcurdir(0, dir), 0);
    EXPECT_EQ(dir, "KARVEL\\DATA");
    EXPECT_TRUE(dos::exists("D:Y.TXT")); // relative to D:'s own directory
    EXPECT_TRUE(dos::exists("x.txt"));
    // A missing name and a plain file are both refused, and the current directory stays as it was.
    EXPECT_EQ(dos::chdir("nowhere"), -1);
    EXPECT_EQ(dos::chdir("x.txt"), -1);
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL\\DATA");
    ASSERT_EQ(dos::chdir(".."), 0);
    ASSERT_EQ(dos::chdir(".."), 0);
    EXPECT_EQ(dos::getcwd(), "C:\\");
    // Going above the root is an error, not a step that is ignored.
    EXPECT_EQ(dos::chdir(".."), -1);
    ASSERT_EQ(dos::chdir("karvel"), 0);
    // From C:\KARVEL, ".." leads to the root, "." drops out and the forward slash counts as a
    // separator. NEW does not exist and need not.
    EXPECT_EQ(dos::FullPath("..\\new\\./x.txt"), "C:\\NEW\\X.TXT");
    // Completed from D:'s own directory, GAMES, although C: is the current drive.
    EXPECT_EQ(dos::FullPath("d:*.exe"), "D:\\GAMES\\*.EXE");
    EXPECT_EQ(dos::FullPath("\\..\\x"), std::nullopt);
}

// The steps build on one another: the file moved into ONE keeps the directory from being removed
// until it is deleted further down.
TEST(Directories, MakeRemoveDeleteRename) {
    machine::TestMachine m;
    m.WriteFile("old.txt", "x");
    EXPECT_EQ(dos::mkdir("one"), 0);
    EXPECT_EQ(dos::mkdir("ONE"), -1);        // exists
    EXPECT_EQ(dos::mkdir("two\\three"), -1); // one level only
    // Eleven characters without an extension do not fit the eight of a DOS name.
    EXPECT_EQ(dos::mkdir("toolongname"), -1);
    EXPECT_EQ(dos::rename("OLD.TXT", "one\\new.txt"), 0);
    // The new name was given in small letters, but the host entry is created in capitals.
    EXPECT_TRUE(fs::exists(m.HostPath("ONE/NEW.TXT")));
    m.WriteFile("other.txt", "x");
    EXPECT_EQ(dos::rename("other.txt", "ONE\\NEW.TXT"), -1); // the target exists
    EXPECT_EQ(dos::rmdir("one"), -1);                        // not empty
    // Taking away the owner's write permission on the host is what makes the file read-only for
    // DOS.
    fs::permissions(m.HostPath("other.txt"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(dos::unlink("other.txt"), -1); // read-only
    EXPECT_EQ(dos::unlink("one"), -1);       // a directory
    EXPECT_EQ(dos::unlink("one\\new.txt"), 0);
    EXPECT_EQ(dos::unlink("one\\new.txt"), -1);
    ASSERT_EQ(dos::chdir("one"), 0);
    EXPECT_EQ(dos::rmdir("\\one"), -1); // the current directory
    // ONE is empty by now, so being the current directory was all that still prevented its
    // removal.
    ASSERT_EQ(dos::chdir("\\"), 0);
    EXPECT_EQ(dos::rmdir("one"), 0);
    EXPECT_FALSE(fs::exists(m.HostPath("ONE")));
}

TEST(Directories, FnsplitSplitsAsDos) {
    const struct {
        const char* path;
        const char *drive, *dir, *name, *ext;
        int flags;
    } cases[] = {
        {"C:\\UTILS\\EDIT.COM", "C:", "\\UTILS\\", "EDIT", ".COM",
         dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
        {"C:\\DRIFTER.EXE", "C:", "\\", "DRIFTER", ".EXE",
         dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
        {"GAME.EXE", "", "", "GAME", ".EXE", dos::FILENAME | dos::EXTENSION},
        {"a:readme", "a:", "", "readme", "", dos::DRIVE | dos::FILENAME},
        {"..\\x.tar.gz", "", "..\\", "x.tar", ".gz",
         dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
        {"D:\\DOCS\\", "D:", "\\DOCS\\", "", "", dos::DRIVE | dos::DIRECTORY},
        {"C:\\DOCS\\..", "C:", "\\DOCS\\..", "", "", dos::DRIVE | dos::DIRECTORY},
        {"*.EXE", "", "", "*", ".EXE", dos::WILDCARDS | dos::FILENAME | dos::EXTENSION},
        {"NAME.", "", "", "NAME", ".", dos::FILENAME | dos::EXTENSION},
        {"C:/GAMES/PLAY.BAT", "C:", "/GAMES/", "PLAY", ".BAT",
         dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
        // Each part is cut to what the library's buffers hold.
        {"C:\\LONGDIR\\ABCDEFGHIJK.LONGEXT", "C:", "\\LONGDIR\\", "ABCDEFGH", ".LON",
         dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
        {"", "", "", "", "", 0},
    };
    for (const auto& c : cases) {
        // The "?" shows that every part is written, even when it is empty.
        std::string drive = "?", dir = "?", name = "?", ext = "?";
        EXPECT_EQ(dos::fnsplit(c.path, &drive, &dir, &name, &ext), c.flags) << c.path;
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
    // With no place to store the parts, the flags must still be complete.
    EXPECT_EQ(dos::fnsplit("C:\\X.Y", nullptr, nullptr, nullptr, nullptr),
              dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION);
}

} // namespace

namespace {

// A write-protected drive (the distribution disk) refuses every change and
// still reads.
TEST(WriteProtectedDrive, RefusesEveryChangeAndStillReads) {
    machine::TestMachine m;
    m.WriteFile("a/README.TXT", "read me");
    // SUB is left empty, so that its removal below can fail only because of the protection.
    fs::create_directories(m.HostPath("a/SUB"));
    ASSERT_TRUE(machine::MapDrive(0, m.HostPath("a")));
    machine::SetDriveWriteProtected(0, true);
    EXPECT_EQ(dos::fopen("A:\\X.TXT", "w"), nullptr);
    // Appending and "r+" do not empty the file on opening, yet they allow writing and so are
    // refused as well.
    EXPECT_EQ(dos::fopen("A:\\README.TXT", "a"), nullptr);
    EXPECT_EQ(dos::fopen("A:\\README.TXT", "r+"), nullptr);
    EXPECT_EQ(dos::OpenReplacing("A:\\README.TXT", "wt"), nullptr);
    EXPECT_EQ(dos::mkdir("A:\\NEW"), -1);
    EXPECT_EQ(dos::rmdir("A:\\SUB"), -1);
    EXPECT_EQ(dos::unlink("A:\\README.TXT"), -1);
    EXPECT_EQ(dos::rename("A:\\README.TXT", "A:\\OTHER.TXT"), -1);
    // The failed calls must leave no trace: no new file, and the old content intact.
    EXPECT_FALSE(fs::exists(m.HostPath("a/X.TXT")));
    EXPECT_EQ(m.ReadFile("a/README.TXT"), "read me");
    dos::File* f = dos::fopen("A:\\README.TXT", "rb");
    ASSERT_NE(f, nullptr);
    dos::fclose(f);
    // Writing to a device is no change of the drive.
    dos::File* nul = dos::fopen("A:\\NUL", "w");
    EXPECT_NE(nul, nullptr);
    dos::fclose(nul);
    // Mapped anew, the drive is writable.
    ASSERT_TRUE(machine::MapDrive(0, m.HostPath("a")));
    // The same call failed above, so this shows that mapping the drive again lifted the
    // protection.
    EXPECT_EQ(dos::mkdir("A:\\NEW"), 0);
}

// A host entry that DOS cannot see (a link out of the drive) is not a free
// name: renaming onto it would replace it.
TEST(Directories, RenameOntoANameHiddenFromDosIsRefused) {
    machine::TestMachine m;
    m.WriteFile("karvel/A.TXT", "a");
    m.WriteFile("outside.txt", "outside");
    fs::create_symlink(m.HostPath("outside.txt"), m.HostPath("karvel/OUT.TXT"));
    fs::create_directories(m.HostPath("elsewhere"));
    // With C: moved to the karvel directory, outside.txt lies out of the drive and the link leads
    // to it.
    ASSERT_TRUE(machine::MapDrive(2, m.HostPath("karvel")));
    // Both spellings lead to the same host name, since the parsed path is in capitals.
    for (const char* target : {"C:\\OUT.TXT", "C:\\out.txt"})
        EXPECT_EQ(dos::rename("C:\\A.TXT", target), -1) << target;
    // A host rename would have replaced the link itself and left its target alone, so both are
    // checked.
    EXPECT_TRUE(fs::is_symlink(m.HostPath("karvel/OUT.TXT")));
    EXPECT_EQ(m.ReadFile("outside.txt"), "outside");
    // The same source goes to a free name without trouble, so the refusals above were due to the
    // target.
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\B.TXT"), 0);
}

} // namespace
