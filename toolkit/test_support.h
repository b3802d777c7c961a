#pragma once
// Test support for the toolkit: a machine with graphics open and the toolkit
// back at program start, small window files built in the test, and pixels.

#include "platform/machine/testing.h"
#include "toolkit/window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::testing {

struct ControlSpec {
    ControlType type = ControlType::PushButton;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text = {};
    uint8_t key1 = 0, key2 = 0, key3 = 0, group = 0, option = 0, exit = 0;
};

// The bytes of a window file; `declared` overrides the control count.
std::string WinBytes(int x1, int y1, int x2, int y2, const std::vector<ControlSpec>& controls,
                     int declared = -1);

inline constexpr uint8_t kEnterKey = 13;
inline constexpr uint8_t kEscKey = 27;

struct ToolkitTest : ::testing::Test {
    std::unique_ptr<machine::TestMachine> machine_under_test;

    // A fresh machine with that adapter, the toolkit reset, graphics open,
    // and the screen filled with colour 3 so that restored areas show.
    void Start(machine::Adapter adapter = machine::Adapter::Vga);
    void SetUp() override { Start(); }
    void TearDown() override;

    void WriteFile(std::string_view name, std::string_view bytes) const;
    void WriteWindow(std::string_view name, int x1, int y1, int x2, int y2,
                     const std::vector<ControlSpec>& controls) const;
    static void Script(std::string_view lines);
    // Waits until the BIOS tick count has just changed, so that later waits
    // land at known tick distances.
    static void AlignToTick();

    static int Pixel(int x, int y);
    // Palette indices of the visible page, for before-and-after comparisons.
    static std::vector<uint8_t> Screen();
    // "" when both screens are equal, else the first differing pixel.
    static std::string Difference(const std::vector<uint8_t>& expected,
                                  const std::vector<uint8_t>& actual);
    // Whether any pixel of the rectangle has the colour.
    static bool Contains(int x1, int y1, int x2, int y2, int colour);
    // First and last row of the rectangle holding the colour, or -1.
    static std::pair<int, int> RowsWith(int x1, int y1, int x2, int y2, int colour);
};

} // namespace toolkit::testing
