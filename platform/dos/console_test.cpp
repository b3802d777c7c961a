// Standard output: line ends, the console, and redirection handed to children.

#include "platform/dos/dos.h"
#include "platform/machine/testing.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string ScreenRow(int row) {
    std::string text;
    for (const machine::TextCell& cell : machine::VideoMemory().text[row])
        text += static_cast<char>(cell.ch);
    // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the result is
    // an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Console, PrintfReachesTheConsoleWithLineEnds) {
    machine::TestMachine m;
    dos::printf("Press a key %d\n", 1);
    dos::puts("next");
    EXPECT_EQ(ScreenRow(0), "Press a key 1");
    EXPECT_EQ(ScreenRow(1), "next"); // "\n" became CR LF: back to column 0
    EXPECT_TRUE(dos::StandardOutputIsConsole());
}

TEST(Console, RedirectionGoesToAFileAndToChildren) {
    machine::TestMachine m;
    m.WriteFile("LOG.TXT", "old contents\r\n");
    // The token is the index of the new entry in the stack of outputs. Index 0 is the output the
    // program started with, so a successful redirection is at least 1.
    int token = dos::RedirectStandardOutput("log.txt", false);
    ASSERT_GT(token, 0);
    EXPECT_FALSE(dos::StandardOutputIsConsole());
    dos::printf("one\n");
    const char* handed = std::getenv(dos::kStandardOutputVariable);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(std::string(handed), m.HostPath("LOG.TXT"));
    // A nested redirection: "lost" must reach neither the log nor the screen, and children are
    // handed the innermost output.
    int inner = dos::RedirectStandardOutput("NUL", true);
    ASSERT_GT(inner, token);
    dos::printf("lost\n");
    EXPECT_EQ(std::string(std::getenv(dos::kStandardOutputVariable)), "/dev/null");
    dos::RestoreStandardOutput(inner);
    // Restoring the inner token makes the log current again. StandardOutputWrite passes bytes
    // through unchanged, so the carriage return is written out here, unlike with printf and puts.
    dos::StandardOutputWrite("two\r\n");
    dos::RestoreStandardOutput(token);
    // The console is published to children by removing the variable, not by setting it to an empty
    // value.
    EXPECT_EQ(std::getenv(dos::kStandardOutputVariable), nullptr);
    EXPECT_TRUE(dos::StandardOutputIsConsole());
    EXPECT_EQ(m.ReadFile("LOG.TXT"), "one\r\ntwo\r\n");
    token = dos::RedirectStandardOutput("LOG.TXT", true);
    dos::puts("three");
    dos::RestoreStandardOutput(token);
    EXPECT_EQ(m.ReadFile("LOG.TXT"), "one\r\ntwo\r\nthree\r\n");
    // Refusals return before anything is pushed, so the output in force stays as it was.
    EXPECT_EQ(dos::RedirectStandardOutput("NODIR\\LOG.TXT", false), -1);
    EXPECT_EQ(dos::RedirectStandardOutput("PRN", false), -1); // no printer
    // Nothing that was redirected may have leaked to the screen.
    EXPECT_EQ(ScreenRow(0), "");
}

} // namespace
