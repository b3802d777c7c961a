/*
 * Checks the readable source and the .PAL bytes against each other, with a generated grey ramp as
 * the common input. One round trip goes from source to bytes to palette and through the source
 * again. The other tests feed hand-built bytes to the strict and the lenient reader, and faulty
 * text to the source parser.
 */
#include "tools/formats/palette_file.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

std::string Ramp() {
    std::string source = "# a grey ramp\n";
    for (int i = 0; i < 16; ++i) {
        // Steps of 4 reach only 60 at index 15; the extra 3 lifts it to 63, so the ramp touches
        // both ends of the range.
        int v = i * 4 + (i == 15 ? 3 : 0);
        source += std::to_string(i) + " " + std::to_string(v) + " " + std::to_string(v) + " " +
                  std::to_string(v) + "\n";
    }
    return source;
}

TEST(PaletteFile, WritesTwoDigitFieldsAndReadsThemBack) {
    auto p = ParsePaletteSource(Ramp(), "s.pal");
    ASSERT_TRUE(p) << p.error;
    std::vector<uint8_t> bytes = PaletteBytes(*p.value);
    // 16 entries of 3 levels at 2 digits each, without separators.
    ASSERT_EQ(bytes.size(), 96u);
    // Six zeros for entry 0, then "04" and the first digit of the next "04" from entry 1.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), "000000040");
    EXPECT_EQ(std::string(bytes.end() - 6, bytes.end()), "636363");
    auto back = ReadPaletteBytes(bytes, "S.PAL");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, *p.value);
    auto again = ParsePaletteSource(PaletteSource(*back.value), "again.pal");
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(*again.value, *p.value);
}

TEST(PaletteFile, ReaderTakesOneDigitFieldsEndedByLineFeeds) {
    std::string file = "5\n" + std::string(94, '1'); // 5, then 47 fields of 11
    auto p = ReadPaletteBytes(std::vector<uint8_t>(file.begin(), file.end()), "S.PAL");
    ASSERT_TRUE(p) << p.error;
    EXPECT_EQ(p.value->levels[0][0], 5);
    EXPECT_EQ(p.value->levels[0][1], 11);
    EXPECT_EQ(p.value->levels[15][2], 11);
    // Without the leading 5 the same 94 digits fill only 47 of the 48 fields, and this reader
    // refuses the short file.
    EXPECT_FALSE(ReadPaletteBytes(std::vector<uint8_t>(94, '1'), "S.PAL"));
}

// The welcome screen takes any bytes: a field past the end reads 0, and a
// field skips white space before its digits as atoi does.
TEST(PaletteFile, WelcomeScreenReadingTakesAnyBytes) {
    std::string file = "\r5" + std::string(4, '2');
    Palette p = PaletteFromBytes(std::vector<uint8_t>(file.begin(), file.end()));
    EXPECT_EQ(p.levels[0][0], 5);
    EXPECT_EQ(p.levels[0][2], 22);
    EXPECT_EQ(p.levels[1][0], 0);
    EXPECT_EQ(p.levels[15][2], 0);
    EXPECT_EQ(PaletteFromBytes(std::vector<uint8_t>(94, '1')).levels[15][2], 0);
}

TEST(PaletteFile, RefusesBadSources) {
    std::string ramp = Ramp();
    EXPECT_EQ(ParsePaletteSource("1 0 0 0\n", "s.pal").error,
              "s.pal:1: expected '0 RED GREEN BLUE'");
    EXPECT_EQ(ParsePaletteSource("0 0 64 0\n", "s.pal").error,
              "s.pal:1: '64' is not a level 0 to 63");
    EXPECT_EQ(ParsePaletteSource("0 0 0 0\n", "s.pal").error,
              "s.pal:1: expected 16 entries, found 1");
    EXPECT_EQ(ParsePaletteSource(ramp + "16 0 0 0\n", "s.pal").error,
              "s.pal:18: more than 16 entries");
}

} // namespace
} // namespace formats
