/*
 * Tests the path from a grid of digits through Picture to the bytes of an image block and back.
 * IconWith builds icon sources with three chosen pixels, from which the expected bytes can be
 * worked out by hand. Later tests cover refusals, both by the parsers, with their messages, and by
 * the readers of bytes, and then the header checks that work on a bare block.
 */
#include "tools/formats/image_files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

// Sets the two leftmost pixels of the top row and the bottom right one. The comment line comes
// first, so row y stands on source line y + 2.
std::string IconWith(char first, char second, char last) {
    std::string source = "# three coloured pixels\n";
    for (int y = 0; y < 32; ++y) {
        std::string row(32, '0');
        if (y == 0) {
            row[0] = first;
            row[1] = second;
        }
        if (y == 31) {
            row[31] = last;
        }
        source += row + "\n";
    }
    return source;
}

TEST(ImageFiles, IconPixelsLandInTheirPlanes) {
    auto icon = ParseIconSource(IconWith('F', '9', '2'), "i.icn");
    ASSERT_TRUE(icon) << icon.error;
    std::vector<uint8_t> bytes = ImageBlock(*icon.value);
    ASSERT_EQ(bytes.size(), 518u);
    // After four header bytes each row takes 16: four bytes for each plane, plane 3 first. The
    // last pixel is therefore at 4 + 31 x 16 + 8 + 3 = 511, and the two bytes after the rows stay
    // 0.
    std::vector<uint8_t> expected(518, 0);
    // The header holds width and height less one, low byte first, so 32 is stored as 31.
    expected[0] = 31;
    expected[2] = 31;
    expected[4] = 0xC0;                   // row 0, plane 3: both pixels have bit 3
    expected[8] = 0x80;                   // plane 2: only white
    expected[12] = 0x80;                  // plane 1: only white
    expected[16] = 0xC0;                  // plane 0: white and light blue
    expected[4 + 31 * 16 + 8 + 3] = 0x01; // row 31, plane 1, rightmost pixel (green)
    EXPECT_EQ(bytes, expected);
}

TEST(ImageFiles, IconRoundTripsAndAcceptsLowerCaseDigits) {
    auto icon = ParseIconSource(IconWith('a', 'b', 'c'), "i.icn");
    ASSERT_TRUE(icon) << icon.error;
    auto back = ReadIconBytes(ImageBlock(*icon.value), "I.ICN");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, *icon.value);
    EXPECT_EQ(GridSource(*back.value, false).substr(0, 3), "AB0");
}

TEST(ImageFiles, PictureCarriesItsBlockSize) {
    std::string source = "size 10 2\n0123456789\nABCDEF0000\n";
    auto picture = ParsePictureSource(source, "p.tci");
    ASSERT_TRUE(picture) << picture.error;
    std::vector<uint8_t> bytes = PictureBytes(*picture.value);
    ASSERT_EQ(bytes.size(), 24u); // 2 + 6 + 4 planes x 2 bytes x 2 rows
    // The size in front does not count its own two bytes: 24 - 2 = 22. Width 10 and height 2
    // follow as 9 and 1.
    EXPECT_EQ(bytes[0], 22);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 9);
    EXPECT_EQ(bytes[4], 1);
    auto back = ReadPictureBytes(bytes, "P.TCI");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(GridSource(*back.value, true), source);
}

TEST(ImageFiles, RefusesBadGridsAndBlocks) {
    std::string short_icon = IconWith('0', '0', '0');
    short_icon.resize(short_icon.rfind('\n', short_icon.size() - 2) + 1);
    struct Case {
        std::string source;
        std::string message;
    };
    const std::vector<Case> icons = {
        {short_icon, "i.icn:32: expected 32 rows of pixels, found 31"},
        {IconWith('G', '0', '0'), "i.icn:2: column 1: 'G' is not a hex digit"},
        {"0000\n", "i.icn:1: expected 32 rows"},
    };
    for (const Case& c : icons) {
        auto icon = ParseIconSource(c.source, "i.icn");
        EXPECT_FALSE(icon);
        EXPECT_EQ(icon.error.substr(0, c.message.size()), c.message);
    }
    // No rows follow the size line, which shows that the block size is tested before the rows are
    // counted.
    EXPECT_EQ(ParsePictureSource("size 640 480\n", "p.tci").error,
              "p.tci:1: the picture is larger than one image block (64 KB) holds");
    EXPECT_EQ(ParsePictureSource("size 3 1\n01 2\n", "p.tci").error,
              "p.tci:2: a row must be 3 hex digits without blanks");
    // One byte short of an icon.
    EXPECT_FALSE(ReadIconBytes(std::vector<uint8_t>(517), "I.ICN"));
    std::vector<uint8_t> wide(518, 0);
    wide[0] = 63; // a 64 x 16 block is 518 bytes too, but no icon
    wide[2] = 15;
    EXPECT_FALSE(ReadIconBytes(wide, "I.ICN"));
    // The size in front promises 30 bytes, but only four follow.
    EXPECT_FALSE(ReadPictureBytes(std::vector<uint8_t>{30, 0, 1, 0, 1, 0}, "P.TCI"));
}

// What the programs check before they put a block or take a file for an icon.
TEST(ImageFiles, ProgramsCheckBlocksAgainstTheirHeaders) {
    std::vector<uint8_t> icon(kIconBytes, 0);
    icon[0] = icon[2] = 31;
    EXPECT_TRUE(IsIconBlock(icon));
    EXPECT_TRUE(BlockHoldsItsPixels(icon));
    // One byte too many tells the two checks apart: the icon check wants the exact size, the block
    // check only enough bytes.
    icon.push_back(0);
    EXPECT_FALSE(IsIconBlock(icon)) << "an icon is exactly 518 bytes";
    EXPECT_TRUE(BlockHoldsItsPixels(icon)) << "a block may be followed by more";
    icon.resize(kIconBytes - 1);
    EXPECT_FALSE(IsIconBlock(icon));
    EXPECT_FALSE(BlockHoldsItsPixels(icon));
    // The header claims 65536 x 65536 pixels. Adding one to 0xFFFF in 16 bits would give 0, so the
    // size has to be worked out in a wider type.
    EXPECT_FALSE(BlockHoldsItsPixels(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    // A header for one pixel with no plane bytes after it.
    EXPECT_FALSE(BlockHoldsItsPixels(std::vector<uint8_t>{0, 0, 0, 0}));
}

} // namespace
} // namespace formats
