// COPY, DEL, TYPE, DIR and REN, run as the system runs them: through
// system() with the console output sent to a scratch file, or in a batch.

#include "platform/command/test_support.h"
#include "platform/machine/drives.h"

#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;
using command_test::Fixture;
using command_test::Screen;

// The length is passed because a string built from the literal alone would end at its zero byte.
// Line ends, Ctrl-Z, zero and 0xFF are all here so that a copy treating the file as text would
// change it or cut it short.
const std::string kBinary("MZ\r\n\x1a\0\xff tail", 11);

TEST(FileCommands, CopyAsTheDesktopBacksUpItsSettings) {
    Fixture f;
    // With no source yet, the status is still 0, so a caller learns of the failure only from the
    // log text.
    EXPECT_EQ(dos::system("COPY KARVEL.INI KARVEL.BAK > !LOG.!!!"), 0);
    EXPECT_EQ(f.machine.ReadFile("!LOG.!!!"),
              "File not found: KARVEL.INI\r\n        0 file(s) copied\r\n");
    f.machine.WriteFile("karvel.ini", kBinary);
    dos::system("COPY KARVEL.INI KARVEL.BAK > !LOG.!!!");
    EXPECT_EQ(f.machine.ReadFile("KARVEL.BAK"), kBinary); // byte for byte, new name upper case
    EXPECT_EQ(f.machine.ReadFile("!LOG.!!!"), "        1 file(s) copied\r\n");
    // The new text is shorter than the binary before it, so a copy that failed to truncate the
    // target would leave old bytes behind.
    f.machine.WriteFile("karvel.ini", "second");
    dos::system("COPY KARVEL.INI KARVEL.BAK > !LOG.!!!");
    EXPECT_EQ(f.machine.ReadFile("KARVEL.BAK"), "second");
    EXPECT_EQ(Screen(), "");
}

// A source that opens but cannot be read (a process's memory file, whose
// first bytes no process maps) leaves its target as it was, instead of an
// empty copy in its place, and says so.
TEST(FileCommands, ACopyWhoseSourceCannotBeReadKeepsTheOldTarget) {
    Fixture f;
    fs::create_directory(f.machine.HostPath("T"));
    f.machine.WriteFile("T/MEM", "old mem");
    // Drives are numbered from A as 0, so this is 3. D:\MEM then names the memory file of the test
    // process itself.
    ASSERT_TRUE(machine::MapDrive('D' - 'A', "/proc/self"));
    dos::system("COPY D:\\MEM C:\\T");
    EXPECT_EQ(Screen(), "Cannot copy D:\\MEM to C:\\T\\MEM.\n        0 file(s) copied");
    EXPECT_EQ(f.machine.ReadFile("T/MEM"), "old mem");
    // Counts the directory's entries. MEM is the one allowed, so a leftover temporary file would
    // make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.machine.HostPath("T")), {}), 1)
        << "nothing half-made is left beside it";
}

TEST(FileCommands, CopyKeepsExecutablesRunnable) {
    Fixture f;
    f.Program("DISK/KARVEL2.EXE", "say desktop\n");
    fs::create_directory(f.machine.HostPath("karvel"));
    dos::system("COPY \\DISK\\KARVEL2.EXE C:\\karvel\\KARVEL2.EXE > NUL");
    struct stat info {};
    // ASSERT rather than EXPECT, since the mode bits below mean nothing if the file was not found.
    ASSERT_EQ(stat(f.machine.HostPath("karvel/KARVEL2.EXE").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    EXPECT_EQ(fs::last_write_time(f.machine.HostPath("karvel/KARVEL2.EXE")),
              fs::last_write_time(f.machine.HostPath("DISK/KARVEL2.EXE")));
    // Running the copy by its path without .EXE proves it usable, not merely marked executable.
    command::RunLine("C:\\KARVEL\\KARVEL2");
    EXPECT_EQ(Screen(), "desktop");
}

TEST(FileCommands, CopyPatternsDirectoriesAndMistakes) {
    Fixture f;
    f.machine.WriteFile("a.txt", "a");
    f.machine.WriteFile("b.txt", "b");
    f.machine.WriteFile("c.doc", "c");
    // The lines build on each other: the third COPY reads what the first put in OUT and writes its
    // .BAK files to C:\, the current directory. That leaves A.TXT and B.TXT as the matches for
    // *.txt when they are joined into BOTH.ALL.
    f.File("T.BAT",
           "@echo off\nmd out\ncopy *.txt out\ncopy c.doc out\\\ncopy out\\*.txt *.bak\n"
           "copy a.txt A.TXT\ncopy *.txt both.all\ncopy a.txt nodir\\\ncopy a.txt+b.txt x\n"
           "copy\n");
    command::RunPermanentShell("T");
    // Copies by pattern list each source and a plain name does not. Joining two sources into one
    // target lists both but counts 1, because one file was written.
    EXPECT_EQ(Screen(), "C:\\A.TXT\nC:\\B.TXT\n        2 file(s) copied\n"
                        "        1 file(s) copied\n"
                        "C:\\OUT\\A.TXT\nC:\\OUT\\B.TXT\n        2 file(s) copied\n"
                        "A file cannot be copied onto itself: C:\\A.TXT\n        0 file(s) copied\n"
                        "C:\\A.TXT\nC:\\B.TXT\n        1 file(s) copied\n"
                        "No such directory: nodir\\\n        0 file(s) copied\n"
                        "Joining files with + is not supported here; copy them one at a time.\n"
                        "COPY needs a source and at most one target.");
    EXPECT_EQ(f.machine.ReadFile("OUT/B.TXT"), "b");
    EXPECT_EQ(f.machine.ReadFile("OUT/C.DOC"), "c");
    EXPECT_EQ(f.machine.ReadFile("A.BAK"), "a");
    EXPECT_EQ(f.machine.ReadFile("BOTH.ALL"), "ab");
}

TEST(FileCommands, DelAsksBeforeEmptyingADirectory) {
    Fixture f;
    for (const char* name : {"a.txt", "b.txt", "keep.doc", "sub/x.txt", "sub/y.txt", "ro.txt"})
        f.machine.WriteFile(name, "x");
    fs::permissions(f.machine.HostPath("ro.txt"), fs::perms::owner_write, fs::perm_options::remove);
    // One key for each question: "del sub" is answered n and keeps the files, "del sub\*.*" is
    // answered y and removes them. The other DEL lines ask nothing, so they take no key.
    machine::Script("key n\nkey y\n");
    f.File("T.BAT", "@echo off\ndel a.txt\ndel a.txt\ndel sub\ndel sub\\*.*\ndel *.txt\n");
    command::RunPermanentShell("T");
    // The first "del a.txt" succeeds silently and the second finds nothing. In "del *.txt" the
    // read-only file is refused while B.TXT still goes.
    EXPECT_EQ(Screen(), "File not found: a.txt\n"
                        "All files in C:\\SUB\\ will be deleted. Are you sure (Y/N)? n\n"
                        "All files in C:\\SUB\\ will be deleted. Are you sure (Y/N)? y\n"
                        "Cannot delete RO.TXT (it is read-only).");
    EXPECT_FALSE(fs::exists(f.machine.HostPath("sub/x.txt")));
    EXPECT_FALSE(fs::exists(f.machine.HostPath("b.txt")));
    EXPECT_TRUE(fs::exists(f.machine.HostPath("keep.doc")));
    EXPECT_TRUE(fs::exists(f.machine.HostPath("ro.txt")));
}

TEST(FileCommands, TypeCopiesTheTextUpToCtrlZ) {
    Fixture f;
    // The literal is split because the "af" of "after" are hex digits and would otherwise be read
    // as part of the \x1a escape.
    f.machine.WriteFile("note.txt", "line one\r\nline two\r\n\x1a"
                                    "after");
    dos::system("TYPE note.txt > COPY.TXT");
    EXPECT_EQ(f.machine.ReadFile("COPY.TXT"), "line one\r\nline two\r\n");
    f.File("T.BAT", "@echo off\ntype note.txt\ntype none.txt\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "line one\nline two\nFile not found: none.txt");
}

TEST(FileCommands, DirListsEntriesAndTotals) {
    Fixture f;
    // A size above a million makes the listing group digits twice. With the 3 bytes of readme the
    // total is 1,234,570.
    f.machine.WriteFile("karvel/karvel2.exe", std::string(1234567, 'x'));
    f.machine.WriteFile("karvel/readme", "abc");
    f.machine.WriteFile("karvel/sub/x", "");
    dos::chdir("karvel");
    // The list goes to the root, outside the directory being listed, so it cannot show up in its
    // own output.
    dos::system("DIR /B > \\LIST.TXT");
    EXPECT_EQ(f.machine.ReadFile("LIST.TXT"), ".\r\n..\r\nKARVEL2.EXE\r\nREADME\r\nSUB\r\n");
    dos::system("DIR > \\LIST.TXT");
    std::string listing = f.machine.ReadFile("LIST.TXT");
    // A find from the end limited to position 0 matches only at the start, so this checks that the
    // heading comes first.
    EXPECT_EQ(listing.rfind(" Directory of C:\\KARVEL\r\n\r\n", 0), 0u) << listing;
    EXPECT_NE(listing.find("\r\nKARVEL2  EXE     1,234,567 "), std::string::npos) << listing;
    EXPECT_NE(listing.find("\r\nSUB          <DIR>         "), std::string::npos) << listing;
    // SUB and the two dot entries are left out of the file count.
    EXPECT_NE(listing.find("        2 file(s)      1,234,570 bytes\r\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find(" bytes free\r\n"), std::string::npos);
    // A name without an extension finds KARVEL2.EXE, and the dot entries are absent because they
    // do not match.
    dos::system("DIR \\KARVEL\\KARVEL2 /B > \\LIST.TXT");
    EXPECT_EQ(f.machine.ReadFile("LIST.TXT"), "KARVEL2.EXE\r\n");
}

TEST(FileCommands, RenRenamesInPlace) {
    Fixture f;
    f.machine.WriteFile("one.txt", "1");
    f.machine.WriteFile("two.txt", "2");
    f.machine.WriteFile("ONE.BAK", "old");
    // ONE.BAK exists, so ONE.TXT stays as it is, but the pattern carries on and makes TWO.BAK. The
    // second REN therefore has a real source and is refused only for the directory in its new
    // name.
    f.File("T.BAT", "@echo off\nren *.txt *.bak\nren two.bak \\sub\\two.txt\nren none.txt x\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "Cannot rename ONE.TXT to ONE.BAK.\n"
                        "REN needs a file (or pattern) and a new name without a directory.\n"
                        "File not found: none.txt");
    EXPECT_EQ(f.machine.ReadFile("TWO.BAK"), "2");
    EXPECT_EQ(f.machine.ReadFile("ONE.BAK"), "old");
}

} // namespace
