// Directory search: DOS wildcards and the attribute rules the file dialogs
// rely on.

#include "platform/dos/dos.h"
#include "platform/machine/testing.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// Runs a search to its end and joins the names in the order found, so that each expected string
// checks the order too. An empty result means findfirst already failed.
std::string Find(std::string_view pattern, int attributes = 0) {
    std::string names;
    dos::ffblk block;
    for (int r = dos::findfirst(pattern, &block, attributes); r == 0; r = dos::findnext(&block))
        names += (names.empty() ? "" : " ") + std::string(block.ff_name);
    return names;
}

TEST(Find, Wildcards) {
    machine::TestMachine m;
    // The host names are in mixed case, but results come in upper case and sorted in that form:
    // A.TXT precedes AB.TXT because "." sorts before B.
    for (const char* name : {"a.txt", "AB.TXT", "abc.doc", "readme", "x.c", "karvel2.exe"})
        m.WriteFile(name, "x");
    const struct {
        const char* pattern;
        const char* found;
    } cases[] = {
        {"*.*", "A.TXT AB.TXT ABC.DOC KARVEL2.EXE README X.C"},
        {"*", "README"}, // no extension
        {"*.", "README"},
        {"*.txt", "A.TXT AB.TXT"},
        {"A?.TXT", "A.TXT AB.TXT"}, // "?" also stands for nothing at the end
        {"?.*", "A.TXT X.C"},
        {"a*.d?c", "ABC.DOC"},
        {"K*2.EXE", "KARVEL2.EXE"}, // after "*" the rest of the name is ignored
        {"karvel2.exe", "KARVEL2.EXE"},
        {"*.EX", ""},
        {"NONE.*", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.pattern), c.found) << c.pattern;
}

TEST(Find, AttributesSelectFilesAndDirectories) {
    machine::TestMachine m;
    m.WriteFile("file.txt", "12345");
    m.WriteFile("sub/inner.txt", "x");
    m.WriteFile("ro.txt", "x");
    // The attribute comes from the owner's write bit in the file mode, so the check gives the same
    // result when the test runs as root.
    fs::permissions(m.HostPath("ro.txt"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(Find("*.*"), "FILE.TXT RO.TXT");
    EXPECT_EQ(Find("*.*", dos::FA_DIREC), "FILE.TXT RO.TXT SUB"); // no "." in a root
    EXPECT_EQ(Find("sub\\*.*", dos::FA_DIREC), ". .. INNER.TXT");
    // The dot entries have a blank extension and so do not match TXT, although directories were
    // asked for.
    EXPECT_EQ(Find("sub\\*.TXT", dos::FA_DIREC), "INNER.TXT");

    dos::ffblk block;
    // A name without wildcards finds the directory entry itself, not what is in it.
    ASSERT_EQ(dos::findfirst("SUB", &block, dos::FA_DIREC), 0);
    EXPECT_EQ(block.ff_attrib, dos::FA_DIREC); // exactly 16
    // The leading backslash starts at the root. The dot entries are put in before the listing,
    // which makes "." the first result.
    ASSERT_EQ(dos::findfirst("\\SUB\\*.*", &block, dos::FA_DIREC), 0);
    EXPECT_STREQ(block.ff_name, ".");
    EXPECT_EQ(block.ff_attrib, dos::FA_DIREC);
    ASSERT_EQ(dos::findfirst("FILE.TXT", &block, 0), 0);
    EXPECT_EQ(block.ff_fsize, 5u);
    EXPECT_EQ(block.ff_attrib & dos::FA_DIREC, 0);
    ASSERT_EQ(dos::findfirst("RO.TXT", &block, 0), 0);
    EXPECT_TRUE(block.ff_attrib & dos::FA_RDONLY);
    EXPECT_EQ(dos::findfirst("*.*", &block, dos::FA_LABEL), -1);
    EXPECT_EQ(dos::findfirst("NODIR\\*.*", &block, dos::FA_DIREC), -1);
    // The failed findfirst just before left no search in the block to continue.
    EXPECT_EQ(dos::findnext(&block), -1);
}

} // namespace
