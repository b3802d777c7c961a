/*
 * Gives each test a new simulated machine and a desktop in its initial state, and turns the end of
 * the program into a count that the test can read. The constructor makes and enters the directory,
 * resets toolkit and desktop, then sets the hook; the file helpers work in that same directory.
 */
#include "desktop/desktop_testing.h"

#include "desktop/desktop.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"
#include "toolkit/dialog.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace {

// The desktop's own ends go through its hook, but a layer below may still end
// the program (graphics that cannot be opened end it with exit code 0, as on
// DOS); inside a test that must not pass for success.
bool inside_test = false;
// Runs at process exit. _Exit sets a failing code whatever code exit was given.
void ExitGuard() {
    if (inside_test) {
        std::fputs("the program ended inside a test\n", stderr);
        std::_Exit(1);
    }
}

} // namespace

DesktopTest::DesktopTest(const machine::Options& options) : machine(options) {
    // A function-local static registers the guard once, however many fixtures are built.
    static const bool guarded = std::atexit(ExitGuard) == 0;
    (void)guarded;
    inside_test = true;
    dos::mkdir("C:\\KARVEL");
    dos::chdir("C:\\KARVEL");
    toolkit::ToolkitReset();
    DesktopReset();
    // Comes after DesktopReset, which would clear the hook.
    Desk().hooks.end_process = [this](int) { ++end_calls; };
}

DesktopTest::~DesktopTest() {
    // Drops the hook, which holds a pointer to this fixture.
    DesktopReset();
    inside_test = false;
}

void DesktopTest::CopyDisk(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        ASSERT_TRUE(machine.CopyFromDisk({name}, "KARVEL")) << name << " is not on the disk";
}

void DesktopTest::InstallDisk() {
    namespace fs = std::filesystem;
    std::string disk = machine::DiskDirectory();
    ASSERT_FALSE(disk.empty());
    for (const fs::directory_entry& e : fs::directory_iterator(disk))
        if (e.is_regular_file())
            fs::copy_file(e.path(), fs::path(machine.HostPath("KARVEL")) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
}

void DesktopTest::OpenGraphics() {
    CopyDisk({"EGAVGA.BGI", "LITT.CHR"});
    // A failed ASSERT leaves only CopyDisk, so it is checked here before graphics open.
    if (HasFatalFailure())
        return;
    toolkit::GraphicsOpen(0, 0, 1);
    Desk().field.FieldTop = 1;
}

void DesktopTest::Script(std::string_view lines) {
    std::string error;
    ASSERT_TRUE(machine::Script(lines, &error)) << error;
}

int DesktopTest::Pixel(int x, int y) const {
    machine::Video& v = machine::VideoMemory();
    return machine::VideoRow(v, v.visual_page, y)[x];
}

void DesktopTest::Write(std::string_view name, std::string_view text) const {
    // LF becomes CR LF, while Read returns the bytes unchanged: text written as "a\n" reads back
    // as "a\r\n".
    std::string bytes;
    for (char c : text)
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    machine.WriteFile("KARVEL/" + std::string(name), bytes);
}

std::string DesktopTest::Read(std::string_view name) const {
    return machine.ReadFile("KARVEL/" + std::string(name));
}

} // namespace desktop
