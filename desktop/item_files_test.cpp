/*
 * Checks path joining as plain string work, and the write check against real files with its
 * message boxes answered by scripted keys. Keys are queued before each call that raises a box,
 * because the call returns only once the box is answered.
 */
#include "desktop/desktop_testing.h"
#include "desktop/item_files.h"
#include "platform/dos/dos.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(PathJoin, OneBackslashAtARootAndInADirectory) {
    struct Case {
        // a and b are concatenated before the backslash test, so "C:" and "\\KARVEL" become one
        // directory; when both are empty the separator is still added, giving "\\X.PGM".
        const char *a, *b, *name, *ext, *joined;
    } cases[] = {
        {"", "C:\\", "calc.exe", "", "C:\\calc.exe"},
        {"", "C:\\UTILS", "calc.exe", "", "C:\\UTILS\\calc.exe"},
        {"", "C:\\UTILS\\", "calc.exe", "", "C:\\UTILS\\calc.exe"},
        {"C:", "\\KARVEL", "MINE", ".ICN", "C:\\KARVEL\\MINE.ICN"},
        {"", "", "X", ".PGM", "\\X.PGM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathJoin(c.a, c.b, c.name, c.ext), c.joined) << c.b << " " << c.name;
}

class ConfirmWriteTest : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        ASSERT_NO_FATAL_FAILURE(CopyDisk({"YES-NO.WIN", "MESSAGE.WIN"}));
    }
};

TEST_F(ConfirmWriteTest, ANewNameIsWritableAndLeavesNoFileBehind) {
    EXPECT_EQ(ConfirmWrite("NEW.PGM"), 1);
    EXPECT_FALSE(dos::exists("NEW.PGM"));
}

TEST_F(ConfirmWriteTest, OverwriteQuestionKeepsTheOldBytesWhicheverTheAnswer) {
    Write("OLD.PGM", "Old\nDEFAULT.ICN\n1 2\nOLD.EXE\n");
    std::string before = Read("OLD.PGM");
    Script("key ESC");
    EXPECT_EQ(ConfirmWrite("OLD.PGM"), 0);
    // ESC returns before the append probe; the ENTER case below goes through it, so only that one
    // shows that the probe keeps the contents.
    EXPECT_EQ(Read("OLD.PGM"), before);
    Script("key ENTER");
    EXPECT_EQ(ConfirmWrite("OLD.PGM"), 1);
    EXPECT_EQ(Read("OLD.PGM"), before); // not emptied before the real write
}

TEST_F(ConfirmWriteTest, ANameThatCannotBeCreatedIsRefused) {
    Script("key ENTER"); // the "Bad file name." box
    EXPECT_EQ(ConfirmWrite("NOWHERE\\X.PGM"), 0);
    // A device's name opens the device, wherever it stands.
    for (const char* device : {"PRN.PGM", "C:\\KARVEL\\lpt1.pgm", "NUL"}) {
        // Each name raises its own box, so each pass needs a key. "C:\\KARVEL\\lpt1.pgm" is cut to
        // "lpt1.pgm" before the device test; "NUL" has no separator and is tested whole.
        Script("key ENTER");
        EXPECT_EQ(ConfirmWrite(device), 0) << device;
    }
}

} // namespace
} // namespace desktop
