// Figures of the desktop, as `name: value` lines:
//   start_to_first_frame_ms  KARVEL2's start-up on an installed drive, to its
//                            complete first frame (median of several runs)
//   launch_round_trip_ms     a double click on an item whose program ends at
//                            once, through PROGRAM.BAT and KARVEL.BAT, to the
//                            desktop drawn again by the next KARVEL2: whole
//                            sessions of the headless host with real processes,
//                            one with the launch less one without
//   launch_round_trip_in_process_ms  the same cycle's own work in this process
//                            (the interpreter's run of the batch files, the
//                            desktop's end and start), without process starts
//   peak_heap_kb             the most heap KARVEL2 holds with a 100-icon group
// In this process the desktop runs on a machine with virtual time, so those
// figures are the work itself, not the loading of programs.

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
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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
    toolkit::ToolkitReset();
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

// Wall time of one headless session on a drive C: laid out by the
// preparation script, with the launchable item added.
double HostSession(const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> args = {KARVEL_BENCH_HOST, "--headless",
                                     "--drive",         "C=" + (dir / "c").string(),
                                     "--script",        (dir / "script.txt").string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    return Ms(Clock::now() - start);
}

double LaunchRoundTripWithProcesses() {
    fs::path dir = fs::temp_directory_path() / ("karvel-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "c");
    std::string prepare = std::string(KARVEL_BENCH_SOURCE_DIR) + "/scripts/prepare-drive-c " +
                          KARVEL_BENCH_DISK_DIR + " " + (dir / "c").string() + " >/dev/null";
    if (std::system(prepare.c_str()) != 0)
        return -1;
    auto write = [&dir](const std::string& name, const std::string& text) {
        std::ofstream out(dir / "c" / "KARVEL" / name, std::ios::binary);
        for (char c : text)
            out << (c == '\n' ? "\r\n" : std::string(1, c));
    };
    write("QUICK.BAT", "@ECHO OFF\n");
    write("QUICK.PGM", "Quick\nDEFAULT.ICN\n319 239\nQUICK.BAT\n");
    write("KVMAIN.GRP", "[PROGRAMS]\nQUICK.PGM 100 100\n*\n*END*\n");
    // Both sessions end the same way, with a desktop that has drawn itself
    // and waited a while; one of them launched the item on the way.
    const std::string plain = "wait-for graphics\nwait 1000\n";
    const std::string launch = "wait-for graphics\ndblclick 110 110\nwait 1000\n";
    std::vector<double> with, without;
    for (int i = 0; i < 9; ++i) {
        without.push_back(HostSession(dir, plain));
        with.push_back(HostSession(dir, launch));
    }
    fs::remove_all(dir);
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    return with[with.size() / 2] - without[without.size() / 2];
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
    std::printf("launch_round_trip_ms: %.2f\n", LaunchRoundTripWithProcesses());
    std::printf("launch_round_trip_in_process_ms: %.2f\n", LaunchRoundTrip());
    std::printf("peak_heap_kb: %ld\n", PeakHeapWithHundredIcons());
    return 0;
}
