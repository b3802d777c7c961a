// Figures of the desktop, as `name: value` lines:
//   start_to_first_frame_ms  KARVEL2's start-up on an installed drive, to its
//                            complete first frame (median of several runs)
//   launch_round_trip_ms     a double click on an item whose program ends at
//                            once, through PROGRAM.BAT and KARVEL.BAT, to the
//                            desktop drawn again by the next start
//   peak_heap_kb             the most heap KARVEL2 holds with a 100-icon group
// The desktop runs in this process on a machine with virtual time, so the
// figures are the work itself: the program's loading by the host is not in
// them.

#include "desktop/desktop.h"
#include "platform/command/command.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/testing.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

// Heap use of everything allocated through operator new.
std::atomic<long> heap_now{0};
std::atomic<long> heap_peak{0};

void Count(long bytes) {
    long now = heap_now += bytes;
    long peak = heap_peak.load();
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now))
        ;
}

} // namespace

void* operator new(size_t size) {
    void* block = std::malloc(size + sizeof(max_align_t));
    if (!block)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    Count(static_cast<long>(size));
    return static_cast<char*>(block) + sizeof(max_align_t);
}
void operator delete(void* block) noexcept {
    if (!block)
        return;
    char* start = static_cast<char*>(block) - sizeof(max_align_t);
    Count(-static_cast<long>(*reinterpret_cast<size_t*>(start)));
    std::free(start);
}
void operator delete(void* block, size_t) noexcept {
    operator delete(block);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Write(const machine::TestMachine& m, const std::string& name, const std::string& text) {
    std::string bytes;
    for (char c : text)
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    m.WriteFile("KARVEL/" + name, bytes);
}

// A machine with the disk installed in C:\KARVEL as the installer leaves it.
void Install(const machine::TestMachine& m) {
    std::string disk = machine::DiskDirectory();
    fs::create_directories(m.HostPath("KARVEL"));
    for (const fs::directory_entry& e : fs::directory_iterator(disk))
        if (e.is_regular_file())
            fs::copy_file(e.path(), fs::path(m.HostPath("KARVEL")) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
    Write(m, "KARVEL.BAT", "@ECHO OFF \nC: \nCD \\karvel \nEXIT \nKARVEL2 \nPROGRAM \n");
    dos::chdir("C:\\KARVEL");
}

// A fresh run of KARVEL2 up to its first complete frame.
void StartDesktop() {
    toolkit::ScreenReset();
    toolkit::SchemeReset();
    toolkit::WindowStackReset();
    toolkit::DialogReset();
    toolkit::StandardDialogsReset();
    desktop::DesktopReset();
    desktop::Desk().hooks.end_process = [](int) {};
    desktop::DesktopStart();
    desktop::MainLoopPass();
}

double StartToFirstFrame() {
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
        machine::TestMachine m;
        Install(m);
        Clock::time_point start = Clock::now();
        StartDesktop();
        runs.push_back(Ms(Clock::now() - start));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double LaunchRoundTrip() {
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
        machine::TestMachine m;
        Install(m);
        Write(m, "QUICK.BAT", "@ECHO OFF\n");
        Write(m, "QUICK.PGM", "Quick\nDEFAULT.ICN\n319 239\nQUICK.BAT\n");
        Write(m, "KVMAIN.GRP", "[PROGRAMS]\nQUICK.PGM 100 100\n*\n*END*\n");
        StartDesktop();
        machine::Script("dblclick 110 110\n");
        Clock::time_point start = Clock::now();
        while (!desktop::Desk().ended)
            desktop::MainLoopPass();
        // The wrapper's run of PROGRAM.BAT; its last line starts KARVEL.BAT
        // again, whose EXIT ends this secondary shell before KARVEL2.
        command::RunLine("PROGRAM");
        StartDesktop();
        runs.push_back(Ms(Clock::now() - start));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

long PeakHeapWithHundredIcons() {
    machine::TestMachine m;
    Install(m);
    std::string group = "[PROGRAMS]\n";
    for (int i = 0; i < 100; ++i)
        group += "CALC.PGM " + std::to_string(20 + i % 10 * 60) + " " +
                 std::to_string(40 + i / 10 * 44) + "\n";
    Write(m, "KVMAIN.GRP", group + "*\n*END*\n");
    heap_peak = heap_now.load();
    long base = heap_now.load();
    StartDesktop();
    if (desktop::Desk().group.EntryCount() != 100)
        std::fprintf(stderr, "the group holds %d icons, not 100\n",
                     desktop::Desk().group.EntryCount());
    return (heap_peak.load() - base + 1023) / 1024;
}

} // namespace

int main() {
    // The disk of the build this program belongs to, unless told otherwise.
    setenv("KARVEL_DISK_DIR", KARVEL_BENCH_DISK_DIR, 0);
    std::printf("start_to_first_frame_ms: %.2f\n", StartToFirstFrame());
    std::printf("launch_round_trip_ms: %.2f\n", LaunchRoundTrip());
    std::printf("peak_heap_kb: %ld\n", PeakHeapWithHundredIcons());
    return 0;
}
