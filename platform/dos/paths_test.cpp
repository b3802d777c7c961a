// How DOS paths reach host files: case, 8.3 names, and the drive's walls.

#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

std::string Read(std::string_view path) {
    dos::File* f = dos::fopen(path, "rb");
    if (!f)
        return "<none>";
    std::string text;
    for (int c; (c = dos::fgetc(f)) != dos::EOF_;)
        text += static_cast<char>(c);
    dos::fclose(f);
    return text;
}

TEST(Paths, NamesMatchRegardlessOfCase) {
    machine::TestMachine m;
    m.WriteFile("karvel/Help1.doc", "help");
    EXPECT_EQ(Read("C:\\KARVEL\\HELP1.DOC"), "help");
    EXPECT_EQ(Read("c:/karvel/help1.DOC"), "help");
    EXPECT_TRUE(dos::exists("\\Karvel\\hElP1.doc"));
    ASSERT_EQ(dos::chdir("KARVEL"), 0);
    EXPECT_EQ(Read("help1.doc"), "help");
    // Starting from \KARVEL, ".." empties the component list, "karvel" enters it again and "." is
    // skipped, which leads back to the same file.
    EXPECT_EQ(Read("..\\karvel\\.\\HELP1.DOC"), "help");
}

TEST(Paths, CreatedNamesAreUpperCaseAndExistingNamesKeepTheirCase) {
    machine::TestMachine m;
    m.WriteFile("data/old.txt", "old");
    dos::File* f = dos::fopen("data\\new.txt", "w");
    ASSERT_NE(f, nullptr);
    dos::fclose(f);
    EXPECT_TRUE(fs::exists(m.HostPath("data/NEW.TXT")));
    ASSERT_EQ(dos::mkdir("data\\sub"), 0);
    EXPECT_TRUE(fs::is_directory(m.HostPath("data/SUB")));
    // The name is looked up regardless of case before a new one is made, so this write goes into
    // old.txt and no second file OLD.TXT appears.
    f = dos::fopen("DATA\\OLD.TXT", "w");
    ASSERT_NE(f, nullptr);
    dos::fputs("new", f);
    dos::fclose(f);
    EXPECT_EQ(m.ReadFile("data/old.txt"), "new");
    EXPECT_FALSE(fs::exists(m.HostPath("data/OLD.TXT")));
}

TEST(Paths, HostNamesThatAreNot83AreInvisible) {
    machine::TestMachine m;
    // In order: a name part over 8 characters, an empty name part, a blank, an extension over 3, a
    // second dot, and a dot with nothing after it. Only the last name fits.
    for (const char* name :
         {"longfilename.txt", ".profile", "a b.txt", "x.toolong", "two.dots.x", "trail.", "ok.txt"})
        m.WriteFile(name, "x");
    std::vector<std::string> seen;
    dos::ffblk block;
    for (int r = dos::findfirst("*.*", &block, 0); r == 0; r = dos::findnext(&block))
        seen.push_back(block.ff_name);
    EXPECT_EQ(seen, std::vector<std::string>{"OK.TXT"});
    EXPECT_EQ(Read("longfilename.txt"), "<none>");
    EXPECT_EQ(Read("LONGFILE.TXT"), "<none>"); // no silent cutting either
    // Writing is refused too: the name fails in parsing, before a host file could be created.
    EXPECT_EQ(dos::fopen("longfilename.txt", "w"), nullptr);
}

TEST(Paths, NamesDifferingOnlyInCaseShowAsOne) {
    machine::TestMachine m;
    m.WriteFile("readme.txt", "lower");
    // On a host that tells case apart these are two files. The upper-case one wins both in the
    // listing, where it sorts first, and on opening, where the exact name is tried first.
    m.WriteFile("README.TXT", "upper");
    int count = 0;
    dos::ffblk block;
    for (int r = dos::findfirst("*.*", &block, 0); r == 0; r = dos::findnext(&block))
        ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Read("readme.txt"), "upper");
}

// While a command keeps directory reads, the machine's own changes are seen
// at once: a removed or renamed host name no longer blocks a new entry, and
// a made one blocks it.
TEST(Paths, KeptDirectoryReadsFollowTheMachinesOwnChanges) {
    machine::TestMachine m;
    m.WriteFile("gone.txt", "g");
    m.WriteFile("moved.txt", "m");
    dos::ReplacingGroupBegin();
    EXPECT_EQ(Read("NEW.TXT"), "<none>"); // the directory is read and kept
    EXPECT_EQ(Read("GONE.TXT"), "g");
    EXPECT_EQ(dos::unlink("GONE.TXT"), 0);
    EXPECT_EQ(dos::rename("MOVED.TXT", "THERE.TXT"), 0);
    EXPECT_EQ(dos::mkdir("NEW.TXT"), 0);
    for (const char* name : {"GONE.TXT", "MOVED.TXT"}) {
        dos::File* f = dos::fopen(name, "w");
        ASSERT_NE(f, nullptr) << name;
        dos::fclose(f);
    }
    EXPECT_EQ(dos::fopen("new.txt", "w"), nullptr); // a directory now
    EXPECT_EQ(dos::mkdir("there.txt"), -1);
    dos::ReplacingGroupEnd();
    EXPECT_TRUE(fs::exists(m.HostPath("GONE.TXT")));
    EXPECT_TRUE(fs::exists(m.HostPath("MOVED.TXT")));
    EXPECT_TRUE(fs::is_directory(m.HostPath("NEW.TXT")));
}

TEST(Paths, NothingReachesOutsideTheDrive) {
    // Created before `m`, because the later machine provides drive C: while this one only supplies
    // files beyond it.
    machine::TestMachine outside;
    outside.WriteFile("secret.txt", "secret");
    std::string secret = outside.HostPath("secret.txt");
    machine::TestMachine m; // drive C: now; `outside` stays on the host
    m.WriteFile("sub/inner.txt", "inner");
    fs::create_symlink(secret, m.HostPath("link.txt"));
    fs::create_symlink(fs::path(secret).parent_path(), m.HostPath("linkdir"));
    fs::create_symlink(m.HostPath("sub/inner.txt"), m.HostPath("inside.txt"));
    // Working from \SUB gives the first climb one level it may leave; its second ".." is then
    // above the root and is refused. It also makes inner.txt reachable by its bare name.
    ASSERT_EQ(dos::chdir("sub"), 0);
    // The explicit length 11 keeps the NUL and the x in the string. Since inner.txt exists in the
    // current directory, a path cut at the NUL would open it, and the test would notice.
    const std::string climbs[] = {
        "..\\..\\secret.txt",
        "C:\\..\\secret.txt",
        "\\sub\\..\\..\\secret.txt",
        "C:/../" + fs::path(secret).parent_path().filename().string() + "/secret.txt",
        secret,                          // a host path is just a path on C:
        std::string("inner.txt\0x", 11), // a NUL byte ends nothing here
        "\\link.txt",                    // a link out of the drive
        "\\linkdir\\secret.txt",
    };
    for (const std::string& path : climbs) {
        EXPECT_EQ(Read(path), "<none>") << path;
        // Write mode takes another way through ResolveForWriting: \link.txt has no visible entry,
        // but its name is taken, so no new file is put in its place.
        EXPECT_EQ(dos::fopen(path, "w"), nullptr) << path;
        EXPECT_NE(dos::unlink(path), 0) << path;
        EXPECT_NE(dos::chdir(path), 0) << path;
    }
    EXPECT_EQ(dos::OpenReplacing("\\link.txt", "w"), nullptr);
    EXPECT_EQ(dos::mkdir("\\..\\escape"), -1);
    // Checked after all the attempts to write and delete, to show that none of them went through a
    // link to the outside file.
    EXPECT_EQ(outside.ReadFile("secret.txt"), "secret");
    EXPECT_EQ(Read("\\inside.txt"), "inner"); // a link that stays on the drive works
    // None of the failed chdir calls moved the current directory, which is reported in upper case
    // although the host directory is "sub".
    EXPECT_EQ(dos::getcwd(), "C:\\SUB");
}

} // namespace
