// Speed of the window toolkit's drawing paths, one "name: value" line each
// (microseconds per operation, the best of several rounds), with the window
// files of the distribution disk.
//
//   toolkit_bench [DISK_DIR]   (default: the build tree's distribution disk)

#include "bench/measure.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::Measure;
using bench::Report;

} // namespace

int main(int argc, char** argv) {
    machine::StartInProcess();
    if (!machine::MapDrive(0, argc > 1 ? argv[1] : KARVEL_BENCH_DISK_DIR)) {
        std::fprintf(stderr, "toolkit_bench: no distribution disk\n");
        return 1;
    }
    machine::SetCurrentDrive(0);
    toolkit::GraphicsOpen(0, 0, 1);
    toolkit::SchemeLoad("BLUE2-3D.CLR");
    Report("window_open_close_file2_us",
           Measure(200, [] { toolkit::WindowClose(toolkit::WindowOpen("FILE2.WIN", "CHOOSE")); }));
    Report("window_open_close_message_us",
           Measure(200, [] { toolkit::WindowClose(toolkit::WindowOpen("MESSAGE.WIN", "ERROR")); }));
    toolkit::Window* w = toolkit::WindowOpen("FILE2.WIN", "CHOOSE");
    std::vector<std::string> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back("file" + std::to_string(i) + ".icn");
    const toolkit::Control& list = *toolkit::Kit().ControlList[11];
    int first = 0;
    Report("list_draw_us", Measure(1000, [&] {
               toolkit::ListDraw(list, first, 400, first + 2, rows);
               first = (first + 1) % 390;
           }));
    int step = 1;
    Report("window_move_file2_us", Measure(200, [&] {
               toolkit::WindowMove(w, step, 0);
               step = -step;
           }));
    toolkit::WindowClose(w);
    toolkit::GraphicsClose();
    return 0;
}
