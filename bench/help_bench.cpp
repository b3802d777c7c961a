// Speed of the help viewer's page drawing on the shipped help file, one
// "name: value" line each (microseconds per page, the best of several
// rounds): a full page cleared first, the same page drawn over itself with
// only the bands cleared, and one scroll step of the buttons (45 pixels,
// not cleared), all on topic 1, which fills the text area. Then Help >
// Print of the Contents topic: help_print_contents_machine_ms is the machine
// time it takes (the progress window polls the mouse between characters; a
// program that works is not put to sleep as an idle one), and
// help_print_contents_us its real time.
//
//   help_bench [DISK_DIR]   (default: the build tree's distribution disk)

#include "accessories/help.h"
#include "bench/measure.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "platform/machine/session.h"
#include "toolkit/toolkit.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

int main(int argc, char** argv) {
    machine::StartInProcess();
    if (!machine::MapDrive(0, argc > 1 ? argv[1] : KARVEL_BENCH_DISK_DIR)) {
        std::fprintf(stderr, "help_bench: no distribution disk\n");
        return 1;
    }
    machine::SetCurrentDrive(0);
    toolkit::GraphicsOpen(0, 0, 1);
    constexpr toolkit::ControlSlot kTextArea[] = {{3, toolkit::ControlType::ListBox}};
    toolkit::Window* window = toolkit::WindowOpen("HELP1.WIN", "Help", kTextArea);
    if (window == nullptr || accessories::HelpLoadTopic("HELP1.DOC", 1) == 0) {
        std::fprintf(stderr, "help_bench: the help window or topic 1 is missing\n");
        return 1;
    }
    const toolkit::Control& area = *toolkit::Kit().ControlList[3];
    bench::Report("help_page_clear_us",
                  bench::Measure(200, [&] { accessories::HelpDrawPage(area, 0, 1); }));
    bench::Report("help_page_not_clear_us",
                  bench::Measure(200, [&] { accessories::HelpDrawPage(area, 0, 0); }));
    int scroll = 0;
    bench::Report("help_scroll_step_us", bench::Measure(200, [&] {
                      scroll = scroll == 0 ? 45 : 0;
                      accessories::HelpDrawPage(area, scroll, 0);
                  }));
    bench::Report("help_load_topic_us",
                  bench::Measure(50, [] { accessories::HelpLoadTopic("HELP1.DOC", 1); }));
    std::filesystem::path spool = std::filesystem::temp_directory_path() /
                                  ("karvel-help-bench-" + std::to_string(getpid()) + ".prn");
    machine::SetPrinterSpoolPath(spool.string());
    if (accessories::HelpLoadTopic("HELP1.DOC", 0) == 0) {
        std::fprintf(stderr, "help_bench: the Contents topic is missing\n");
        return 1;
    }
    int64_t machine_start = machine::MachineMilliseconds();
    auto real_start = std::chrono::steady_clock::now();
    accessories::HelpPrintTopic();
    std::chrono::duration<double, std::micro> real = std::chrono::steady_clock::now() - real_start;
    bench::Report("help_print_contents_machine_ms",
                  static_cast<double>(machine::MachineMilliseconds() - machine_start));
    bench::Report("help_print_contents_us", real.count());
    bench::Report("help_print_contents_bytes",
                  static_cast<double>(std::filesystem::file_size(spool)));
    std::filesystem::remove(spool);
    toolkit::WindowClose(window);
    toolkit::GraphicsClose();
    return 0;
}
