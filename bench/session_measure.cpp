// session_measure: what whole windowed sessions cost, on the X display in
// DISPLAY or a virtual X server of its own, from the process tree's own CPU
// counters. Runs (KARVEL_BENCH_RUNS, default 3) of:
//   the installed desktop idle (KARVEL_BENCH_SECONDS, default 30 s):
//     idle_desktop_cpu_percent (host with all its threads, shell, desktop),
//     host_rss_kb, window_start_to_first_frame_ms, and the host's frames
//     while only the title clock changes: host_frame_us_clock_scaleN
//   the text console idle at the interpreter's prompt: idle_text_console_cpu_percent
//   a program redrawing the whole screen as fast as it may:
//     animation_host_cpu_percent (the host process alone) and
//     host_frame_us_full_scaleN
//   at scales 2 and 3 the same two frame figures, over shorter runs
//   DOSBox at its prompt when it is installed: dosbox_prompt_idle_cpu_percent
// and prints each figure's minimum and median over the runs. Frame figures
// are the host's CPU microseconds per picture (KARVEL_FRAME_STATS).

#include "bench/process_tree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = 3000ms;
constexpr long kClockChangePixels = 20000; // more than the title clock, less than a screen
constexpr long kFullScreenPixels = 640 * 440;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

int64_t UnixNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Session {
    fs::path dir;
    pid_t host = -1;
    int64_t spawned_unix_ns = 0;
};

// The host on the installed drive, windowed at `scale`, running `command`
// (empty: the default start, which brings up the desktop).
Session StartHost(const fs::path& dir, int scale, const std::string& command) {
    Session s;
    s.dir = dir;
    fs::remove(dir / "frames.txt");
    setenv("KARVEL_FRAME_STATS", (dir / "frames.txt").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // The probe is a host program of ours, not one of the disk's: trusted by hand.
    std::vector<std::string> args = {
        KARVEL_HOST,           "--drive", "C=" + (dir / "c").string(), "--scale",
        std::to_string(scale), "--trust", KARVEL_ANIMATE_PROBE};
    if (!command.empty())
        args.push_back(command);
    s.spawned_unix_ns = UnixNs();
    s.host = bench::SpawnGroup(args);
    unsetenv("KARVEL_FRAME_STATS");
    return s;
}

// CPU percent of one core over `seconds` after the settling time.
double CpuPercent(pid_t pid, int seconds, bool tree) {
    std::this_thread::sleep_for(kSettle);
    int64_t before = tree ? bench::TreeCpuNs(pid) : bench::ProcessCpuNs(pid);
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    int64_t after = tree ? bench::TreeCpuNs(pid) : bench::ProcessCpuNs(pid);
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * static_cast<double>(after - before) / 1e9 / took;
}

struct Frames {
    int64_t first_unix_ns = 0;
    std::vector<double> clock_us, full_us; // host CPU per picture
};

Frames ReadFrames(const fs::path& file) {
    Frames f;
    std::ifstream in(file);
    for (std::string word; in >> word;) {
        if (word == "first_frame_unix_ns") {
            in >> f.first_unix_ns;
        } else if (word == "frame") {
            long wall = 0, cpu = 0, pixels = 0;
            in >> wall >> cpu >> pixels;
            if (pixels > 0 && pixels < kClockChangePixels)
                f.clock_us.push_back(static_cast<double>(cpu));
            else if (pixels >= kFullScreenPixels)
                f.full_us.push_back(static_cast<double>(cpu));
        }
    }
    return f;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::map<std::string, std::vector<double>> figures;

void Note(const std::string& name, double value) {
    if (value >= 0)
        figures[name].push_back(value);
}

void OneRun(const fs::path& dir, int seconds) {
    // The idle desktop at scale 1.
    Session s = StartHost(dir, 1, "");
    Note("idle_desktop_cpu_percent", CpuPercent(s.host, seconds, true));
    Note("host_rss_kb", static_cast<double>(bench::ResidentKb(s.host)));
    bench::EndGroup(s.host);
    Frames idle = ReadFrames(dir / "frames.txt");
    if (idle.first_unix_ns > 0)
        Note("window_start_to_first_frame_ms",
             static_cast<double>(idle.first_unix_ns - s.spawned_unix_ns) / 1e6);
    Note("host_frame_us_clock_scale1", Median(idle.clock_us));

    s = StartHost(dir, 1, "COMMAND");
    Note("idle_text_console_cpu_percent", CpuPercent(s.host, seconds, true));
    bench::EndGroup(s.host);

    s = StartHost(dir, 1, "ANIMATE");
    Note("animation_host_cpu_percent", CpuPercent(s.host, std::max(5, seconds / 3), false));
    bench::EndGroup(s.host);
    Note("host_frame_us_full_scale1", Median(ReadFrames(dir / "frames.txt").full_us));

    for (int scale : {2, 3}) {
        std::string n = std::to_string(scale);
        s = StartHost(dir, scale, "");
        std::this_thread::sleep_for(kSettle + 5s);
        bench::EndGroup(s.host);
        Note("host_frame_us_clock_scale" + n, Median(ReadFrames(dir / "frames.txt").clock_us));
        s = StartHost(dir, scale, "ANIMATE");
        std::this_thread::sleep_for(kSettle + 3s);
        bench::EndGroup(s.host);
        Note("host_frame_us_full_scale" + n, Median(ReadFrames(dir / "frames.txt").full_us));
    }

    if (std::system("command -v dosbox >/dev/null 2>&1") == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        pid_t dosbox = bench::SpawnGroup({"dosbox"});
        double percent = CpuPercent(dosbox, seconds, true);
        // A DOSBox that could not start would count as free.
        if (bench::StillRunning(dosbox))
            Note("dosbox_prompt_idle_cpu_percent", percent);
        else
            std::fprintf(stderr, "session_measure: DOSBox ended before it was measured\n");
        bench::EndGroup(dosbox);
        unsetenv("SDL_AUDIODRIVER");
    }
}

} // namespace

int main() {
    int runs = EnvInt("KARVEL_BENCH_RUNS", 3), seconds = EnvInt("KARVEL_BENCH_SECONDS", 30);
    std::string pattern = (fs::temp_directory_path() / "karvel-session-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    fs::path dir = pattern;
    std::string prepare = std::string("'") + KARVEL_SOURCE_DIR + "/scripts/prepare-drive-c' '" +
                          KARVEL_DISK_DIR + "' '" + (dir / "c").string() + "' >/dev/null";
    if (std::system(prepare.c_str()) != 0) {
        std::fprintf(stderr, "session_measure: cannot lay out drive C:\n");
        return 2;
    }
    fs::copy_file(KARVEL_ANIMATE_PROBE, dir / "c" / "ANIMATE.EXE");
    pid_t display = bench::StartDisplay("session_measure");
    for (int r = 0; r < runs; ++r)
        OneRun(dir, seconds);
    bench::EndGroup(display);
    fs::remove_all(dir);
    for (auto& [name, values] : figures) {
        std::sort(values.begin(), values.end());
        std::printf("%s_min: %.2f\n%s_median: %.2f\n", name.c_str(), values.front(), name.c_str(),
                    values[values.size() / 2]);
    }
    auto ours = figures.find("idle_desktop_cpu_percent");
    auto peer = figures.find("dosbox_prompt_idle_cpu_percent");
    if (ours != figures.end() && peer != figures.end() && ours->second[ours->second.size() / 2] > 0)
        std::printf("dosbox_to_desktop_idle_ratio: %.1f\n",
                    peer->second[peer->second.size() / 2] / ours->second[ours->second.size() / 2]);
    return 0;
}
