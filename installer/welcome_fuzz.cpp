// libFuzzer target for the welcome screen's readers: the input is loaded as
// the palette (F.PAL) and drawn as a picture (F.TCI) in both layouts, with
// graphics open as the installer has them. Any bytes set the 16 palette
// entries to themselves, and a single-image picture changes no pixel outside
// the rectangle its own header names; never a read past the input.
//
//   scripts/fuzz --only installer_welcome_fuzz

#include "installer/installer.h"
#include "platform/base/little_endian.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/testing.h"
#include "platform/machine/video.h"
#include "toolkit/dialog.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

constexpr int kBackground = 3;

machine::TestMachine& Machine() {
    static machine::TestMachine machine;
    static bool ready = [] {
        Check(machine.CopyFromDisk({"EGAVGA.BGI"}));
        gfx::ResetLibrary();
        toolkit::ToolkitReset();
        toolkit::GraphicsOpen(0, 0, 1);
        return true;
    }();
    (void)ready;
    return machine;
}

void Clear() {
    gfx::setfillstyle(gfx::SOLID_FILL, kBackground);
    gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
}

// Every pixel of the visible page outside [x1, x2] x [y1, y2] is still the
// background.
void CheckOutside(int x1, int y1, int x2, int y2) {
    machine::Video& video = machine::VideoMemory();
    for (int y = 0; y < video.height; ++y) {
        const uint8_t* row = machine::VideoRow(video, video.visual_page, y);
        for (int x = 0; x < video.width; ++x)
            if (x < x1 || x > x2 || y < y1 || y > y2)
                Check(row[x] == kBackground);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    machine::TestMachine& machine = Machine();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    machine.WriteFile("F.PAL", bytes);
    machine.WriteFile("F.TCI", bytes);

    installer::PaletteLoad("F.PAL");
    const machine::Video& video = machine::VideoMemory();
    for (int i = 0; i < 16; ++i)
        Check(video.palette[i] == i);

    // The single image at the welcome window's place and at the screen's
    // corner, where most of it is off the screen: the block's header (after
    // the size word) says how wide and high it is.
    for (auto [x, y] : {std::pair{175, 120}, std::pair{600, 440}}) {
        Clear();
        Check(installer::PictureLoad("F.TCI", 1, x, y) == 1);
        if (size >= 6) {
            int width = base::Get16(data + 2) + 1;
            int height = base::Get16(data + 4) + 1;
            CheckOutside(x, y, x + width - 1, y + height - 1);
        }
    }
    // The quadrant layout, centred and at a corner.
    Check(installer::PictureLoad("F.TCI", 0, -1, -1) == 1);
    Check(installer::PictureLoad("F.TCI", 0, 10, 10) == 1);
    return 0;
}
