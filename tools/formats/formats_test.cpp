/*
 * Tests the format table and the install table through the public functions alone. Lookup is
 * checked for each row, then every reader and compiler gets damaged samples and random bytes,
 * where the result matters less than getting an orderly answer. The install table tests pin the
 * exact messages, line numbers included.
 */
#include "tools/formats/formats.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace formats {
namespace {

TEST(Formats, EveryFormatIsFoundByName) {
    for (const Format& f : AllFormats()) {
        // Comparing addresses also catches a repeated name, since the second row would find the
        // first.
        EXPECT_EQ(FindFormat(f.name), &f);
    }
    EXPECT_EQ(FindFormat("nothing"), nullptr);
}

// The readers take whatever bytes a file holds: random files and damaged
// copies of good ones give an answer or a message, never a crash (the
// sanitizers watch).
TEST(Formats, ReadersAndCompilersTakeAnyBytes) {
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(1234);
    // Seeds with zero bytes need explicit lengths; built from the pointer alone, the one with
    // "File;" would end after its first byte.
    const std::vector<std::string> seeds = {
        std::string("\x01\x00\x02\x00\x03\x00\x04\x00\x01\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00OK"
                    ";\r\x1b\x00\x00\x00\x01",
                    26),
        std::string("\x01\x00"
                    "File;\x02\x00"
                    "Open;-;",
                    16),
        std::string(518, '\x1f'),
        std::string(62, '\x07'),
        "[SYSTEM]\r\nScreenSaver X 5\r\n*\r\n",
        "frame 1 2 3 4\nbutton 1 2 3 4 \"x\\x4",
        "size 2 2\n0F\nF0\n",
    };
    for (const Format& f : AllFormats()) {
        for (int round = 0; round < 400; ++round) {
            std::string bytes = seeds[static_cast<size_t>(round) % seeds.size()];
            int changes = static_cast<int>(random() % 6);
            // Erasing can empty the string, and the modulo by its size below would then divide by
            // zero.
            for (int c = 0; c < changes && !bytes.empty(); ++c) {
                size_t at = random() % bytes.size();
                switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(random());
                    break;
                case 1:
                    // Near the end fewer bytes go, as erase stops at the end of the string.
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.insert(at, 1, static_cast<char>(random()));
                }
            }
            if (round % 7 == 0) {
                // The length runs from 0 to 699, so empty input can occur too.
                bytes.assign(random() % 700, '\0');
                for (char& b : bytes) {
                    b = static_cast<char>(random());
                }
            }
            std::vector<uint8_t> data(bytes.begin(), bytes.end());
            auto text = f.decompile(data, "F");
            EXPECT_TRUE(text || !text.error.empty());
            auto compiled = f.compile(bytes, "f");
            // A compiler's message must begin with the file name it was given, while a reader's
            // need only be non-empty.
            EXPECT_TRUE(compiled || compiled.error.substr(0, 2) == "f:");
        }
    }
}

TEST(Formats, InstallTableTakesUpperCaseDosNamesOnce) {
    auto table = ParseInstallTable("# group 1\nKARVEL2.EXE\nKARVEL.MNU  # menus\n", "t");
    ASSERT_TRUE(table) << table.error;
    EXPECT_EQ(*table.value, (std::vector<std::string>{"KARVEL2.EXE", "KARVEL.MNU"}));
    EXPECT_EQ(ParseInstallTable("karvel.mnu\n", "t").error,
              "t:1: expected one upper-case 8.3 file name");
    // Eleven characters stand before the dot, where 8.3 allows eight.
    EXPECT_EQ(ParseInstallTable("TOOLONGNAME.EXE\n", "t").error,
              "t:1: expected one upper-case 8.3 file name");
    EXPECT_EQ(ParseInstallTable("A.B\nA.B\n", "t").error, "t:2: A.B is listed twice");
}

} // namespace
} // namespace formats
