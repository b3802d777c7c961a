// window_sheet: pictures of every window file of the distribution disk as the
// toolkit opens it, on the 480-line VGA screen and on the 350-line EGA screen
// (where the loader moves it up), side by side: NAME.png in the output
// directory. Message boxes and questions get sample lines where their callers
// write them, so the fit of the text shows too.
//
//   window_sheet DISK_DIRECTORY OUTPUT_DIRECTORY

#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "platform/machine/testing.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Lines {
    std::string file;
    int count, offset; // lines and the first line's distance above the centre
};

// How the message boxes and questions place their lines, with a title.
const std::vector<Lines> kLines = {
    {"MESSAGE.WIN", 4, 20}, {"MESSAGE2.WIN", 6, 60}, {"MESSAGE0.WIN", 4, 35},
    {"YES-NO.WIN", 4, 20},  {"YN-CNCL.WIN", 4, 20},
};

void SampleLines(const toolkit::Window& w, const Lines& lines) {
    const std::string samples[] = {"C:\\KARVEL\\LONG\\PATH\\TO\\A\\FILE\\MESSAGE2.WIN",
                                   "",
                                   "This file already exists!",
                                   "Do you want to overwrite file?",
                                   "SET PATH = C:\\karvel;%PATH%",
                                   "KARVEL"};
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    gfx::setcolor(toolkit::Kit().ColourScheme.WindowText);
    int cx = (w.x1 + w.x2) / 2, cy = (w.y1 + w.y2) / 2;
    for (int i = 0; i < lines.count; ++i) {
        gfx::outtextxy(cx, cy - lines.offset + 12 * i, samples[i % 6].c_str());
    }
}

// The screen with the window open, on the desktop's white below a blue bar
// where the title bar and menu bar stand.
gfx::IndexedPicture Shot(machine::Adapter adapter, const fs::path& disk, const std::string& name) {
    machine::Options options;
    options.adapter = adapter;
    machine::TestMachine m(options);
    for (const auto& entry : fs::directory_iterator(disk)) {
        fs::copy_file(entry.path(), fs::path(m.c_root) / entry.path().filename());
    }
    toolkit::GraphicsOpen(0, 0, 1);
    toolkit::MouseHide();
    toolkit::SchemeLoad("blue-yel.clr");
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::WHITE);
    gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLUE);
    gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, 19);
    toolkit::Window* w = toolkit::WindowOpen(name, name);
    if (w == nullptr) {
        std::cerr << name << ": the toolkit does not open it\n";
    } else {
        for (const Lines& lines : kLines) {
            if (lines.file == name) {
                SampleLines(*w, lines);
            }
        }
    }
    gfx::IndexedPicture picture = gfx::PictureOfVideo(machine::VideoMemory());
    toolkit::WindowClose(w);
    toolkit::GraphicsClose();
    toolkit::ToolkitReset();
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: window_sheet DISK_DIRECTORY OUTPUT_DIRECTORY\n";
        return 2;
    }
    fs::path disk = argv[1], out = argv[2];
    fs::create_directories(out);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk)) {
        if (entry.path().extension() == ".WIN") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    int status = 0;
    for (const std::string& name : names) {
        gfx::IndexedPicture vga = Shot(machine::Adapter::Vga, disk, name);
        gfx::IndexedPicture ega = Shot(machine::Adapter::Ega, disk, name);
        gfx::IndexedPicture both = vga;
        both.width = vga.width + 8 + ega.width;
        both.pixels.assign(static_cast<size_t>(both.width * both.height), 8);
        for (int y = 0; y < both.height; ++y) {
            for (int x = 0; x < vga.width; ++x) {
                both.pixels[static_cast<size_t>(y * both.width + x)] =
                    vga.pixels[static_cast<size_t>(y * vga.width + x)];
            }
            for (int x = 0; x < ega.width && y < ega.height; ++x) {
                both.pixels[static_cast<size_t>(y * both.width + vga.width + 8 + x)] =
                    ega.pixels[static_cast<size_t>(y * ega.width + x)];
            }
        }
        std::string error;
        if (!gfx::WritePng((out / (name + ".png")).string(), both, &error)) {
            std::cerr << name << ": " << error << "\n";
            status = 1;
        }
    }
    return status;
}
