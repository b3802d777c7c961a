/*
 * These tests check that word files depend on field names and not on source order, and that they
 * survive the trip to source and back. Most use a full scheme written in reverse, so a compiler
 * that kept the source's order would fail. The clock settings are held to literal bytes, and the
 * refusals to the start of their messages.
 */
#include "tools/formats/source_text.h"
#include "tools/formats/word_files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

// Every scheme entry set to its word index modulo 16, ThreeD 1, in reverse order.
std::string ReversedScheme() {
    std::string source;
    auto fields = SchemeFields();
    // The test comes before the decrement, so the unsigned index runs from 30 down to 0 without
    // wrapping.
    for (size_t i = fields.size(); i-- > 0;) {
        // Word 30 is ThreeD, limited to 0 or 1; the modulo would give 14 and be refused.
        std::string value = i == 30 ? "1" : std::to_string(i % 16);
        source += std::string(fields[i].name) + " " + value + "\n";
    }
    return source;
}

TEST(WordFiles, SchemeEntriesLandAtTheirWordsInAnyOrder) {
    auto bytes = CompileWordFile(SchemeFields(), ReversedScheme(), "s.clr");
    ASSERT_TRUE(bytes) << bytes.error;
    ASSERT_EQ(bytes.value->size(), 62u);
    for (int word = 0; word < 31; ++word) {
        int expected = word == 30 ? 1 : word % 16;
        EXPECT_EQ(GetWord(*bytes.value, static_cast<size_t>(word) * 2), expected) << word;
    }
    // The source above takes its names from the same table, so two swapped colours would pass the
    // loop. These fixed names tie the table to the file layout.
    EXPECT_EQ(SchemeFields()[0].name, "WindowBack");
    EXPECT_EQ(SchemeFields()[26].name, "ProgressText");
    EXPECT_EQ(SchemeFields()[29].name, "ProgressFill");
}

TEST(WordFiles, SchemeRoundTripWritesColoursByName) {
    auto bytes = CompileWordFile(SchemeFields(), ReversedScheme(), "s.clr");
    ASSERT_TRUE(bytes);
    auto source = DecompileWordFile(SchemeFields(), *bytes.value, "S.CLR");
    ASSERT_TRUE(source) << source.error;
    // Names are padded to 18 columns. Word 0 holds 0, black, and word 5 holds 5, magenta; ThreeD
    // is not a colour and stays a number.
    EXPECT_NE(source.value->find("WindowBack        black\n"), std::string::npos) << *source.value;
    EXPECT_NE(source.value->find("ButtonFace        magenta\n"), std::string::npos);
    EXPECT_NE(source.value->find("ThreeD            1\n"), std::string::npos);
    auto again = CompileWordFile(SchemeFields(), *source.value, "again.clr");
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(*again.value, *bytes.value);
}

TEST(WordFiles, ClockSettingsDefaultsGiveTheTwelveBytes) {
    const char* source = "FastReplot 0\nSchemeIndex 0\nClockSize 60\nMoveStep 2\n"
                         "AspectValue 480\nGrayMode 0\n";
    auto bytes = CompileWordFile(ClockSettingsFields(), source, "d.ini");
    ASSERT_TRUE(bytes) << bytes.error;
    // AspectValue 480 is 0x1E0, stored as 0xE0, 0x01.
    std::vector<uint8_t> expected = {0, 0, 0, 0, 60, 0, 2, 0, 0xE0, 0x01, 0, 0};
    EXPECT_EQ(*bytes.value, expected);
    auto text = DecompileWordFile(ClockSettingsFields(), expected, "D.INI");
    ASSERT_TRUE(text);
    auto again = CompileWordFile(ClockSettingsFields(), *text.value, "again.ini");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again.value, expected);
}

TEST(WordFiles, RefusesMissingRepeatedUnknownAndOutOfRangeEntries) {
    struct Case {
        std::string source;
        std::string message;
    };
    std::string full = ReversedScheme();
    // ThreeD is the first line of the reversed source, so cutting at the first newline removes
    // just that entry and leaves 30 lines.
    std::string without_three_d = full.substr(full.find('\n') + 1);
    const std::vector<Case> cases = {
        {without_three_d, "s.clr:30: ThreeD is missing"},
        {full + "WindowBack 1\n", "s.clr:32: WindowBack given twice (first on line 31)"},
        {"Windowback 1\n", "s.clr:1: unknown name 'Windowback'"},
        {"WindowBack 16\n", "s.clr:1: WindowBack '16' is not a colour (0 to 15 or its name)"},
        {"WindowBack teal\n", "s.clr:1: WindowBack 'teal' is not a colour"},
        {"ThreeD 2\n", "s.clr:1: ThreeD '2' is not 0 to 1"},
        {"WindowBack 1 2\n", "s.clr:1: WindowBack needs one value"},
    };
    for (const Case& c : cases) {
        auto bytes = CompileWordFile(SchemeFields(), c.source, "s.clr");
        EXPECT_FALSE(bytes);
        EXPECT_EQ(bytes.error.substr(0, c.message.size()), c.message);
    }
    // The same source as the accepted clock settings, except for SchemeIndex 6, one above its
    // limit.
    EXPECT_FALSE(CompileWordFile(ClockSettingsFields(),
                                 "FastReplot 0\nSchemeIndex 6\nClockSize 60\nMoveStep 2\n"
                                 "AspectValue 480\nGrayMode 0\n",
                                 "d.ini"));
    // One byte short of the 62 that the 31 fields need.
    EXPECT_FALSE(DecompileWordFile(SchemeFields(), std::vector<uint8_t>(61), "S.CLR"));
}

} // namespace
} // namespace formats
