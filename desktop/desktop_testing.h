#pragma once
// Test support for the desktop: a fresh machine with C:\KARVEL current, the
// desktop's state at program start, and an end of process that returns.

#include "platform/machine/testing.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>

namespace desktop {

class DesktopTest : public ::testing::Test {
protected:
    explicit DesktopTest(const machine::Options& options = {});
    ~DesktopTest() override;

    // Copies files of the built disk into C:\KARVEL; fails the test when one
    // is missing.
    void CopyDisk(std::initializer_list<std::string_view> names);
    // Copies every file of the built disk into C:\KARVEL.
    void InstallDisk();
    // The graphics driver and fonts copied, graphics open as the desktop
    // opens it, the field limits as start-up sets them without a menu.
    void OpenGraphics();
    void Script(std::string_view lines);
    // A pixel of the visible graphics page.
    int Pixel(int x, int y) const;
    // A file below C:\KARVEL.
    void Write(std::string_view name, std::string_view text_with_lf) const;
    std::string Read(std::string_view name) const;

    machine::TestMachine machine;
    int end_calls = 0;
};

} // namespace desktop
