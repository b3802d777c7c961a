// The script language: what each line means and what is refused.

#include "platform/machine/script.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

// Parses a text that must give exactly one line. EXPECT does not stop the test, so an empty result
// is replaced by a default line rather than indexed.
ScriptLine One(std::string_view text) {
    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_TRUE(ParseScript(text, &lines, &error)) << error;
    EXPECT_EQ(lines.size(), 1u) << text;
    return lines.empty() ? ScriptLine{} : lines[0];
}

TEST(ScriptLanguage, LinesAndTheirArguments) {
    ScriptLine l = One("click 10 20 right");
    EXPECT_EQ(l.verb, ScriptVerb::Click);
    EXPECT_EQ(l.x, 10);
    EXPECT_EQ(l.y, 20);
    EXPECT_EQ(l.button, 2);
    EXPECT_EQ(One("press").button, 1);
    EXPECT_EQ(One("release middle").button, 4);
    // The low byte is the ASCII code and the high byte the scan code: PgDn has no character, hence
    // 00, while "1" below ends in 31.
    EXPECT_EQ(One("key PgDn").key, 0x5100);
    EXPECT_EQ(One("key 1").key, 0x0231);
    // The quotes are needed, since a bare # would start a comment and leave key without an
    // argument.
    EXPECT_EQ(One("key \"#\"").key, 0x0423);
    EXPECT_EQ(One("type \"say \\\"hi\\\" # not a comment\"  # a comment").text,
              "say \"hi\" # not a comment");
    l = One("wait-for graphics");
    EXPECT_TRUE(l.graphics);
    EXPECT_EQ(l.value, kDefaultWaitLimitMs);
    EXPECT_EQ(One("wait-for text 500").value, 500);
    EXPECT_EQ(One("wait-exit 20000").value, 20000);
    l = One("expect-pixel 1 2 15");
    EXPECT_EQ(l.value, 15);
    EXPECT_EQ(One("shot menu.png").text, "menu.png");
    l = One("shift CTRL down");
    EXPECT_EQ(l.value, 4);
    EXPECT_TRUE(l.down);
    EXPECT_EQ(One("shift RSHIFT up").value, 1);
    EXPECT_EQ(One("toggle SCROLLLOCK").value, 16);

    std::vector<ScriptLine> lines;
    std::string error;
    EXPECT_TRUE(ParseScript("# only a comment\n\n   \nwait 5\r\n", &lines, &error));
    // ASSERT, because the next check indexes the vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line_number, 4);
}

TEST(ScriptLanguage, BadLinesNameTheirLine) {
    const char* bad[] = {
        "wait",
        "wait -1",
        "wait 10ms",
        "move 1",
        "click 1 2 mid",
        "key NOPE",
        "key",
        "type hello",
        "type \"open",
        "shift META up",
        "shift CTRL sideways",
        "toggle INSERT",
        "wait-for menu",
        "wait-exit soon",
        "shot a/b.png",
        "expect-pixel 1 2",
        "expect-text x",
        "jump 3",
        "press left now",
    };
    for (const char* line : bad) {
        std::vector<ScriptLine> lines;
        std::string error;
        EXPECT_FALSE(ParseScript(std::string("wait 1\n") + line, &lines, &error)) << line;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

} // namespace
} // namespace machine
