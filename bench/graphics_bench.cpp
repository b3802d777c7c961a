// Speed of the graphics library's hot paths, one "name: value" line each
// (microseconds per operation, the best of several rounds).
//
//   graphics_bench [DISK_DIR]   (default: the build tree's distribution disk)

#include "bench/measure.h"
#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using bench::Measure;
using bench::Report;

// The desktop's two-colour dither: a solid bar, then one line a row with the
// pattern chosen by the row's parity.
void DitherFill(int x1, int y1, int x2, int y2) {
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLUE);
    gfx::bar(x1, y1, x2, y2);
    gfx::setcolor(gfx::LIGHTBLUE);
    for (int y = y1; y <= y2; ++y) {
        // The two masks are complements, so neighbouring rows light opposite pixels. With x1 = 0
        // even rows take 0x5555 and odd rows 0xAAAA; an odd x1 swaps them.
        gfx::setlinestyle(gfx::USERBIT_LINE, (y % 2 == 0) == (x1 % 2 == 0) ? 0x5555 : 0xAAAA,
                          gfx::NORM_WIDTH);
        gfx::line(x1, y, x2, y);
    }
    // The line style is state of the whole library, so the dither pattern must not stay behind for
    // later drawing.
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
}

} // namespace

int main(int argc, char** argv) {
    machine::StartInProcess();
    machine::MapDrive(0, argc > 1 ? argv[1] : KARVEL_BENCH_DISK_DIR);
    machine::SetCurrentDrive(0);
    gfx::registerbgidriver(gfx::kBuiltinDriver);
    int driver = gfx::VGA, mode = gfx::VGAHI;
    gfx::initgraph(&driver, &mode, "");
    // Reading graphresult also resets it, so the code is kept in a variable for the message.
    if (int error = gfx::graphresult(); error != gfx::grOk) {
        std::fprintf(stderr, "graphics_bench: %s\n", gfx::grapherrormsg(error).c_str());
        return 1;
    }
    machine::Video& video = machine::VideoMemory();

    // Bar and memset take turns, round by round, so that a busy machine
    // slows both alike; the best round of each counts.
    int colour = 0;
    // Larger than any real time, so the first round always replaces it.
    double bar_us = 1e30, memset_us = 1e30;
    for (int round = 0; round < 15; ++round) {
        bar_us = std::min(bar_us, Measure(
                                      500,
                                      [&] {
                                          gfx::setfillstyle(gfx::SOLID_FILL, ++colour & 15);
                                          // The corners are inclusive, so this covers 640 x 480 =
                                          // 307200 pixels, as many as the memset writes; the ratio
                                          // rests on the two being equal.
                                          gfx::bar(0, 0, 639, 479);
                                      },
                                      1));
        memset_us = std::min(
            memset_us,
            Measure(
                500,
                [&] {
                    std::memset(video.pixels[0], ++colour & 15, 640 * 480);
                    asm volatile("" : : "r"(video.pixels[0]) : "memory"); // keep the stores
                },
                1));
    }
    Report("bar_fullscreen_us", bar_us);
    Report("memset_fullscreen_us", memset_us);
    Report("bar_to_memset_ratio", bar_us / memset_us);

    // imagesize takes inclusive corners: 0 to 31 is 32 pixels, 0 to 399 is 400. The buffers are
    // allocated here, outside the timed code.
    std::vector<uint8_t> small(gfx::imagesize(0, 0, 31, 31)), large(gfx::imagesize(0, 0, 399, 299));
    Report("getimage_putimage_32x32_us", Measure(20000, [&] {
               gfx::getimage(100, 100, 131, 131, small.data());
               gfx::putimage(300, 200, small.data(), gfx::COPY_PUT);
           }));
    Report("getimage_putimage_400x300_us", Measure(200, [&] {
               gfx::getimage(0, 0, 399, 299, large.data());
               // The target spans 200 to 599 by 150 to 449, which fits the screen but overlaps the
               // source; copying through the buffer keeps the overlap harmless.
               gfx::putimage(200, 150, large.data(), gfx::COPY_PUT);
           }));

    // Rows 35 to 479 make 445, so one pass is a bar and 445 patterned lines.
    Report("dither_fill_640x445_us", Measure(200, [] { DitherFill(0, 35, 639, 479); }));

    Report("floodfill_circle_r60_us", Measure(500, [] {
               gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLACK);
               // Wipes the disc filled by the pass before, so every fill starts from black; the
               // square holds the whole circle, which spans 210 to 330 by 110 to 230. The figure
               // includes this bar and the circle.
               gfx::bar(200, 100, 340, 240);
               gfx::setcolor(gfx::WHITE);
               gfx::circle(270, 170, 60);
               gfx::setfillstyle(gfx::SOLID_FILL, gfx::RED);
               // The fill spreads from the centre until it meets white, so this border colour must
               // match the circle's.
               gfx::floodfill(270, 170, gfx::WHITE);
           }));

    char line80[81];
    for (int i = 0; i < 80; ++i)
        line80[i] = static_cast<char>('!' + i);
    line80[80] = 0;
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    Report("text_font0_80_chars_us", Measure(5000, [&] { gfx::outtextxy(0, 400, line80); }));

    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 5);
    if (gfx::graphresult() != gfx::grOk)
        std::fprintf(stderr, "graphics_bench: LITT.CHR not found; font 0 measured instead\n");
    // Set only now, because the 80-character line above counts on x = 0 being its left edge. From
    // here the coordinates name the middle of the text.
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    Report("text_litt_size5_20_chars_us",
           Measure(5000, [] { gfx::outtextxy(319, 9, "Karvel Desktop 1994."); }));
    gfx::closegraph();
    return 0;
}
