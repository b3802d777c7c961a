#include "platform/base/little_endian.h"
#include "platform/base/text.h"

#include <gtest/gtest.h>

namespace base {
namespace {

// Case is ASCII only: the code page's letters from 128 up keep theirs, and no
// byte of them is ever read as a negative character.
TEST(Text, CaseIsAsciiOnly) {
    EXPECT_EQ(UpperCase("karvel.ini"), "KARVEL.INI");
    EXPECT_EQ(UpperCase("a\x84z{`"), "A\x84Z{`");
    EXPECT_TRUE(SameIgnoringCase("Drifter.Exe", "DRIFTER.EXE"));
    EXPECT_FALSE(SameIgnoringCase("\x84", "\x8E"));
    EXPECT_FALSE(SameIgnoringCase("KARVEL", "KARVEL2"));
    EXPECT_FALSE(SameIgnoringCase("@", "`")); // 0x40 and 0x60 are no pair of letters
}

TEST(LittleEndian, WordsRoundTrip) {
    std::vector<uint8_t> bytes;
    Put16(bytes, 0xBEEF);
    Put32(bytes, 0x12345678u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(Get16(bytes.data()), 0xBEEF);
    EXPECT_EQ(Get32(bytes.data() + 2), 0x12345678u);
    // A signed field written in place reads back through its 16 bits.
    Set16(bytes.data(), -2);
    EXPECT_EQ(static_cast<int16_t>(Get16(bytes.data())), -2);
    EXPECT_EQ(bytes[2], 0x78);
}

} // namespace
} // namespace base
