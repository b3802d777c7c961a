/*
 * Checks the window source compiler, its inverse and the byte reader against each other. A small
 * source is compared with a hand-written byte list, then sent through bytes and source again to
 * show that nothing is lost. Further tests feed in faulty sources and faulty bytes and compare the
 * start of each error message, including the line or byte offset it names. The inputs are built so
 * that one rule at a time is broken.
 */
#include "tools/formats/window_file.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

constexpr const char* kSmall = R"(# a comment line
frame 100 120 300 220
button 150 180 230 200 "OK" keys ENTER ESC exit   # 0
checkbox 150 150 162 162 "Snap" left group 2     # 1
label 220 130 280 140                            # 2
)";

TEST(WindowFile, CompilesToTheRecordLayout) {
    auto w = ParseWindowSource(kSmall, "small.win");
    ASSERT_TRUE(w) << w.error;
    // Words are little-endian, low byte first: 300 is 44, 1 because 44 + 256 = 300, and 280 is 24,
    // 1. A record is the type byte, four words, the text with its ";" and six single bytes.
    std::vector<uint8_t> expected = {
        100, 0,   120, 0,   44,  1,   220, 0,   3, 0,      // frame and count
        0,   150, 0,   180, 0,   230, 0,   200, 0,         // button rectangle
        'O', 'K', ';', 13,  27,  0,   0,   0,   1,         // text, keys, group, option, exit
        1,   150, 0,   150, 0,   162, 0,   162, 0,         // check box
        'S', 'n', 'a', 'p', ';', 0,   0,   0,   2, 1,   0, // label left of the box, group 2
        8,   220, 0,   130, 0,   24,  1,   140, 0, ';', 0,
        0,   0,   0,   0,   0, // empty text: ";" right after y2
    };
    EXPECT_EQ(WindowBytes(*w.value), expected);
}

TEST(WindowFile, RoundTripsThroughBytesAndSource) {
    auto w = ParseWindowSource(kSmall, "small.win");
    ASSERT_TRUE(w) << w.error;
    std::vector<uint8_t> bytes = WindowBytes(*w.value);
    auto back = ReadWindowBytes(bytes, "SMALL.WIN");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, *w.value);
    std::string source = WindowSource(*back.value);
    auto again = ParseWindowSource(source, "again.win");
    ASSERT_TRUE(again) << again.error << "\n" << source;
    // Compares bytes rather than source text, because WindowSource lays out its rows its own way
    // and drops the comment line.
    EXPECT_EQ(WindowBytes(*again.value), bytes);
}

TEST(WindowFile, KeysTextsAndOptionsSurviveTheRoundTrip) {
    WindowFile w{10, 30, 400, 300, {}};
    // Covers the awkward spellings: quotes, a backslash and a control byte in the text, and keys
    // written as a character, a name (9 is TAB) and a number (200). Option 7 and exit 5 need their
    // numbers, as neither is the short form's 1.
    w.controls.push_back({0, 20, 50, 90, 70, "Say \"hi\"\\\x01", {'y', 9, 200}, 3, 7, 5});
    // The zero x2 and y2 would fail the rectangle check for any other type; here the area runs
    // from 40, 80 to 71, 111, inside the frame.
    w.controls.push_back({10, 40, 80, 0, 0, "GROUP.ICN", {}, 1, 0, 0});
    auto again = ParseWindowSource(WindowSource(w), "w.win");
    ASSERT_TRUE(again) << again.error << "\n" << WindowSource(w);
    EXPECT_EQ(*again.value, w);
}

TEST(WindowFile, RefusesMalformedSourcesWithFileAndLine) {
    struct Case {
        std::string source;
        std::string message;
    };
    const std::string frame = "frame 100 100 300 300\n";
    const std::vector<Case> cases = {
        {"", "w.win:1: expected 'frame X1 Y1 X2 Y2'"},
        {"button 1 2 3 4\n", "w.win:1: expected 'frame X1 Y1 X2 Y2' first"},
        {frame + "knob 110 110 150 130\n", "w.win:2: unknown control type 'knob'"},
        {frame + "button 110 110 150\n", "w.win:2: needs four coordinates"},
        {frame + "button 110 x 150 130\n", "w.win:2: coordinate 'x' is not a number"},
        {frame + "button 110 110 150 130 \"a;b\"\n", "w.win:2: the text may not hold ';'"},
        {frame + "button 110 110 150 130 \"OK\n", "w.win:2: string not closed"},
        {frame + "button 110 110 150 130 keys RETURN\n", "w.win:2: keys needs one to three keys"},
        {frame + "button 110 110 150 130 keys ENTER ESC TAB SPACE\n",
         "w.win:2: unknown word 'SPACE'"},
        {frame + "button 110 110 150 130 group 300\n", "w.win:2: group needs a number 0 to 255"},
        {frame + "button 110 110 150 130 # 0\nfield 110 140 200 160 # 2\n",
         "w.win:3: the comment gives index 2 but this control has index 1"},
        {frame + "button 110 110 350 130\n",
         "w.win:2: the control (with its text) reaches outside"},
        {frame + "label 110 110 120 120 \"a label far too long for it\"\n",
         "w.win:2: the control (with its text) reaches outside"},
        {frame + "checkbox 280 110 290 120 \"Label\"\n", "w.win:2: the control (with its text)"},
        {frame + "vscroll 110 110 150 130\n",
         "w.win:2: a scroll bar must be longer than it is wide"},
        {"frame 100 100 700 300\n", "w.win:1: the frame must lie on the 640 x 480 screen"},
        {"frame 100 40 300 400\n", "w.win:1: the frame does not fit a 640 x 350 screen"},
    };
    for (const Case& c : cases) {
        auto w = ParseWindowSource(c.source, "w.win");
        EXPECT_FALSE(w) << c.source;
        // Only the start is compared, so a case may leave out the rest of a long message.
        EXPECT_EQ(w.error.substr(0, c.message.size()), c.message) << c.source;
    }
}

TEST(WindowFile, SixtyFiveControlsAreTooMany) {
    // Row 20 is the highest top that needs no move, so the shift is 0 and the bottom stays at 340,
    // within 349. All the controls may share one place, as overlap is not checked.
    std::string source = "frame 0 20 639 340\n";
    for (int i = 0; i < 65; ++i) {
        source += "progress 10 30 20 40\n";
    }
    auto w = ParseWindowSource(source, "w.win");
    EXPECT_EQ(w.error, "w.win:66: more than 64 controls");
}

TEST(WindowFile, ReaderRefusesWhatTheLoaderWouldMisread) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Just the four frame words. Each case adds the count at offset 8, so the first record starts
    // at offset 10 and its text at 10 + 1 + 8 = 19.
    const std::vector<uint8_t> header = {0, 0, 0, 0, 100, 0, 100, 0};
    auto with = [&](std::vector<uint8_t> rest) {
        std::vector<uint8_t> b = header;
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3}, "W: offset 3: the 10-byte header is cut short"},
        {with({65, 0}), "W: offset 8: control count 65 is not 0 to 64"},
        {with({1, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, ';', 0, 0, 0, 0, 0, 0}),
         "W: offset 10: unknown control type 7"},
        {with({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}), "W: offset 19: text not ended by ';'"},
        {with({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ';', 0, 0}),
         "W: offset 10: control record cut short"},
        {with({0, 0, 9}), "W: offset 10: 1 bytes after the last control"},
    };
    for (const Case& c : cases) {
        auto w = ReadWindowBytes(c.bytes, "W");
        EXPECT_FALSE(w);
        EXPECT_EQ(w.error.substr(0, c.message.size()), c.message);
    }
    // The toolkit's loader reads the records and leaves what follows them;
    // everything else it refuses as the checker does.
    for (size_t i = 0; i + 1 < cases.size(); ++i) {
        // The loop stops before the last case, the only one whose fault is bytes after the
        // records.
        EXPECT_FALSE(ReadWindowBytes(cases[i].bytes, "W", Trailing::ignored)) << i;
    }
    auto trailing = ReadWindowBytes(cases.back().bytes, "W", Trailing::ignored);
    ASSERT_TRUE(trailing);
    EXPECT_TRUE(trailing.value->controls.empty());
    std::vector<uint8_t> long_text = with({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // One byte over the limit of 255. The ";" and the six closing bytes follow, so the length is
    // the only fault.
    long_text.insert(long_text.end(), 256, 'x');
    long_text.insert(long_text.end(), {';', 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(ReadWindowBytes(long_text, "W"));
}

} // namespace
} // namespace formats
