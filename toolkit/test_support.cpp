/*
 * Builds window files in memory and runs toolkit tests on an emulated machine. Start prepares the
 * machine, the toolkit record and graphics before each test, and the file and script helpers then
 * act on that machine. The pixel helpers read the visible page of its video memory, so they see
 * what has been drawn there, not what the toolkit's record says.
 */
#include "toolkit/test_support.h"

#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/dialog.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/toolkit.h"

namespace toolkit::testing {
namespace {

// Low byte first: 300 (0x012C) is written as 2C 01.
void Word(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

std::string WinBytes(int x1, int y1, int x2, int y2, const std::vector<ControlSpec>& controls,
                     int declared) {
    std::string out;
    // A negative count means the real one; 0 or more is written as given, so a header can disagree
    // with the controls that follow.
    for (int v : {x1, y1, x2, y2, declared < 0 ? static_cast<int>(controls.size()) : declared})
        Word(out, v);
    for (const ControlSpec& c : controls) {
        out.push_back(static_cast<char>(c.type));
        for (int v : {c.x1, c.y1, c.x2, c.y2})
            Word(out, v);
        out += c.text;
        out += ';';
        for (uint8_t b : {c.key1, c.key2, c.key3, c.group, c.option, c.exit})
            out.push_back(static_cast<char>(b));
    }
    return out;
}

void ToolkitTest::Start(machine::Adapter adapter) {
    // Destroys the old machine first; the assignment below alone would build the new one while the
    // old still existed.
    machine_under_test.reset();
    machine::Options options;
    options.adapter = adapter;
    machine_under_test = std::make_unique<machine::TestMachine>(options);
    // Must precede GraphicsOpen, which sets the screen limits that the fill below reads.
    ToolkitReset();
    ASSERT_TRUE(machine_under_test->CopyFromDisk({"EGAVGA.BGI"}))
        << "the distribution disk lacks the graphics driver";
    GraphicsOpen(0, 0, 1);
    gfx::setfillstyle(gfx::SOLID_FILL, 3);
    gfx::bar(0, 0, Kit().ScreenMaxX, Kit().ScreenMaxY);
}

void ToolkitTest::TearDown() {
    // Runs while the machine still exists, since the fixture's members are destroyed only after
    // TearDown.
    MouseShutdown();
}

void ToolkitTest::WriteFile(std::string_view name, std::string_view bytes) const {
    machine_under_test->WriteFile(name, bytes);
}

void ToolkitTest::WriteWindow(std::string_view name, int x1, int y1, int x2, int y2,
                              const std::vector<ControlSpec>& controls) const {
    WriteFile(name, WinBytes(x1, y1, x2, y2, controls));
}

void ToolkitTest::Script(std::string_view lines) {
    std::string error;
    ASSERT_TRUE(machine::Script(lines, &error)) << error;
}

void ToolkitTest::AlignToTick() {
    uint32_t start = machine::BiosTicks();
    while (machine::BiosTicks() == start)
        machine::delay(1);
}

int ToolkitTest::Pixel(int x, int y) {
    machine::Video& v = machine::VideoMemory();
    return machine::VideoRow(v, v.visual_page, y)[x];
}

std::vector<uint8_t> ToolkitTest::Screen() {
    machine::Video& v = machine::VideoMemory();
    const uint8_t* first = machine::VideoRow(v, v.visual_page, 0);
    return {first, first + machine::kVideoWidth * v.height};
}

std::string ToolkitTest::Difference(const std::vector<uint8_t>& expected,
                                    const std::vector<uint8_t>& actual) {
    if (expected.size() != actual.size())
        return "screens of different sizes";
    // Turns the index back into column and row: with a width of 640, index 1290 is reported as
    // 10,2.
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i])
            return "first difference at " + std::to_string(i % machine::kVideoWidth) + "," +
                   std::to_string(i / machine::kVideoWidth) + ": " + std::to_string(expected[i]) +
                   " expected, " + std::to_string(actual[i]);
    return "";
}

bool ToolkitTest::Contains(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Pixel(x, y) == colour)
                return true;
    return false;
}

// Rows between the two may lack the colour: hits in rows 5 and 9 alone give {5, 9}.
std::pair<int, int> ToolkitTest::RowsWith(int x1, int y1, int x2, int y2, int colour) {
    int first = -1, last = -1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Pixel(x, y) == colour) {
                if (first < 0)
                    first = y;
                last = y;
                // Leaves only the column loop; one hit settles a row, and later rows can still
                // move last.
                break;
            }
    return {first, last};
}

} // namespace toolkit::testing
