// Speed of the icon editor's grid, one "name: value" line each (the best of
// several rounds): the whole grid rebuilt from the image (1024 pixel reads
// and 1024 bars of 5 x 5, after every tool but the pencil), and the single
// cell the pencil paints, on the distribution disk's icon2.win.
//
//   icon_editor_bench [DISK_DIR]   (default: the build tree's distribution disk)

#include "accessories/icon_editor.h"
#include "bench/measure.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

#include <cstdio>

int main(int argc, char** argv) {
    machine::StartInProcess();
    if (!machine::MapDrive(0, argc > 1 ? argv[1] : KARVEL_BENCH_DISK_DIR)) {
        std::fprintf(stderr, "icon_editor_bench: no distribution disk\n");
        return 1;
    }
    machine::SetCurrentDrive(0);
    toolkit::GraphicsOpen(0, 0, 1);
    toolkit::SchemeLoad("BLUE2-3D.CLR");
    toolkit::Window* w =
        toolkit::WindowOpen("ICON2.WIN", "Icon Editor - Untitled", accessories::IconEditorLayout());
    if (!w) {
        std::fprintf(stderr, "icon_editor_bench: ICON2.WIN is missing\n");
        return 1;
    }
    const toolkit::Control& grid = *toolkit::Kit().ControlList[accessories::kGridControl];
    const toolkit::Control& image = *toolkit::Kit().ControlList[accessories::kImageControl];
    int colour = 0;
    for (int q = 0; q < accessories::kIconSide; ++q)
        for (int p = 0; p < accessories::kIconSide; ++p)
            accessories::PaintPixel(grid, image, p, q, (colour++) & 15);
    double repaint_us = bench::Measure(200, [&] { accessories::RepaintMagnified(grid, image); });
    bench::Report("repaint_magnified_us", repaint_us);
    bench::Report("repaint_magnified_per_cell_ns", repaint_us * 1000.0 / 1024.0);
    int cell = 0;
    bench::Report("pencil_cell_us", bench::Measure(5000, [&] {
                      accessories::PaintPixel(grid, image, cell % 32, cell / 32 % 32, cell & 15);
                      ++cell;
                  }));
    accessories::ScreenViewport();
    toolkit::WindowClose(w);
    toolkit::GraphicsClose();
    return 0;
}
