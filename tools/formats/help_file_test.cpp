#include "tools/formats/help_file.h"

#include <gtest/gtest.h>
#include <string>

namespace formats {
namespace {

const std::string kGood = "The help file. Text between topics is skipped.\n"
                          "@0@\n"
                          "~F3S01C00B0~Contents\n"
                          "`o %1%First%% and %2%second%back%\n"
                          "^\n"
                          "between topics: skipped\n"
                          "@1@\n"
                          "`BBold`b and `Uunderlined`u, %0%back%%\n"
                          "^\n"
                          "@2@\n"
                          "^\n";

TEST(HelpFile, AGoodFileCompilesToCrLfAndBack) {
    auto bytes = CompileHelp(kGood, "help1.doc.txt");
    ASSERT_TRUE(bytes) << bytes.error;
    std::string text(bytes.value->begin(), bytes.value->end());
    EXPECT_NE(text.find("@0@\r\n~F3S01C00B0~Contents\r\n"), std::string::npos);
    auto back = DecompileHelp(*bytes.value, "HELP1.DOC");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, kGood);
}

TEST(HelpFile, FaultsAreNamedWithTheirLine) {
    struct Case {
        std::string from, to, message;
    };
    // Some edits cause two faults, and the case fixes which is reported: renaming topic 2 to 1
    // also breaks the link to 2, but the repeated number is found first. A topic left open is
    // reported at its marker, not at the end of the file.
    const Case cases[] = {
        {"%2%second%back%", "%7%second%back%", ":4: a link to topic 7"},
        {"`o %1%First%% and %2%second%back%", "`o %1%First%%", ":10: topic 2 cannot be reached"},
        {"@0@", "@00x@", ":2: a marker"},
        {"Contents", "Cont@ents", ":3: \"@\" stands only"},
        {"~F3S01C00B0~", "~F3S00C00B0~", ":3: a font command's size"},
        {"~F3S01C00B0~", "~F3S01C0~", ":3: a font command is"},
        {"`BBold", "`QBold", ":8: an attribute command"},
        {"%0%back%%", "%0%back%", ":8: a link is"},
        {"@2@\n^\n", "@2@\n", ":10: the topic has no"},
        {"@2@", "@1@", ":10: topic 1 comes twice"},
        {"@0@", "@5@", ": topic 0, the contents page, is missing"},
        {"Contents\n", "Contents ^\n", ":3: a topic ends with"},
        {"Contents", std::string(128, 'x'), ":3: a topic line holds at most 127"},
    };
    for (const Case& c : cases) {
        std::string text = kGood;
        text.replace(text.find(c.from), c.from.size(), c.to);
        std::string error = CheckHelpLayout(text, "h");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.to << ": " << error;
    }
    // 537 empty lines and the rest of the marker's line make 538, over the limit of 536.
    std::string many_lines = "@0@\n" + std::string(537, '\n') + "^\n";
    EXPECT_NE(CheckHelpLayout(many_lines, "h").find("536 lines"), std::string::npos);
    std::string many_links = "@0@\n";
    // The topic links to itself, so its 65 links are valid and only their number is at fault.
    for (int i = 0; i < 65; ++i)
        many_links += "%0%x%%\n";
    EXPECT_NE(CheckHelpLayout(many_links + "^\n", "h").find("64 links"), std::string::npos);
}

} // namespace
} // namespace formats
