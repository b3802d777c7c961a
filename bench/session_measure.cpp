// session_measure: what whole windowed sessions cost, on the X display in
// DISPLAY or a virtual X server of its own, from the processes' own CPU
// counters. Runs (KARVEL_BENCH_RUNS, default 3) of:
//   the installed desktop idle (KARVEL_BENCH_SECONDS, default 30 s):
//     idle_desktop_cpu_percent (host with all its threads, shell, desktop),
//     session_rss_kb and session_pss_kb (that whole tree's memory: resident
//     pages summed, and the proportional share of pages they share),
//     host_rss_kb (the host alone), window_start_to_desktop_ms (to the
//     picture that completes the desktop: the last large one before only
//     the title clock changes) beside window_start_to_first_frame_ms (the
//     text console's first picture), and the host's frames while only the
//     title clock changes: host_frame_us_clock_scaleN
//   the text console idle at the interpreter's prompt: idle_text_console_cpu_percent
//   a program redrawing the whole screen as fast as it may:
//     animation_cpu_percent (the whole tree: host, shell, the program, and
//     the X server) beside animation_host_cpu_percent (the host process
//     alone), and per full-screen picture: frame_us_full_scaleN (the whole
//     host, every thread, plus the X server), split into
//     frame_us_full_host_scaleN and frame_us_full_x_scaleN, beside
//     host_frame_us_full_scaleN (the window thread inside its present)
//   at scales 2 and 3 the same frame figures, over shorter runs, and the
//     session's memory at scale 3: session_rss_kb_scale3, session_pss_kb_scale3
//   DOSBox at its prompt when it is installed: dosbox_prompt_idle_cpu_percent
// and prints each figure's minimum and median over the runs. Host frame
// figures come from KARVEL_FRAME_STATS; the X server's share is its CPU over
// the same seconds divided by the pictures sent (none when no X server
// process is found for DISPLAY). KARVEL_BENCH_ONLY=frames runs the
// full-screen pictures alone.

#include "bench/process_tree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
    int64_t desktop_unix_ns = 0;           // the last large picture of the start
    std::vector<double> clock_us, full_us; // host CPU per picture
};

// `start_window_ns`: the seconds after the start in which the desktop is
// drawn; a large picture after them (a screen saver) is not the desktop's.
Frames ReadFrames(const fs::path& file, int64_t start_window_end_ns = 0) {
    Frames f;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "first_frame_unix_ns") {
            words >> f.first_unix_ns;
        } else if (word == "frame") {
            long wall = 0, cpu = 0, pixels = 0;
            int64_t unix_ns = 0;
            words >> wall >> cpu >> pixels >> unix_ns;
            if (pixels > 0 && pixels < kClockChangePixels)
                f.clock_us.push_back(static_cast<double>(cpu));
            else if (pixels >= kFullScreenPixels)
                f.full_us.push_back(static_cast<double>(cpu));
            if (pixels >= kClockChangePixels && unix_ns < start_window_end_ns)
                f.desktop_unix_ns = unix_ns;
        }
    }
    return f;
}

pid_t x_server = -1;

int64_t XServerCpuNs() {
    return x_server > 0 ? bench::ProcessCpuNs(x_server) : 0;
}

struct Animation {
    double seconds = 0, frames = 0;
    int64_t host_ns = 0, tree_ns = 0, x_ns = 0;
};

// The CPU of an animating session over `seconds` after the settling time,
// and the full-screen pictures the host sent meanwhile.
Animation MeasureAnimation(const Session& s, int seconds) {
    std::this_thread::sleep_for(kSettle);
    auto sample = [&](Animation& a) {
        a.host_ns = bench::ProcessCpuNs(s.host);
        a.tree_ns = bench::TreeCpuNs(s.host);
        a.x_ns = XServerCpuNs();
        a.frames = static_cast<double>(ReadFrames(s.dir / "frames.txt").full_us.size());
    };
    Animation before, after;
    sample(before);
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    sample(after);
    Animation d;
    d.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    d.frames = after.frames - before.frames;
    d.host_ns = after.host_ns - before.host_ns;
    d.tree_ns = after.tree_ns - before.tree_ns;
    d.x_ns = after.x_ns - before.x_ns;
    return d;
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

void NoteFrames(const Animation& a, const std::string& scale) {
    if (a.frames <= 0)
        return;
    double host_us = static_cast<double>(a.host_ns) / 1000 / a.frames;
    Note("frame_us_full_host_scale" + scale, host_us);
    if (x_server > 0) {
        double x_us = static_cast<double>(a.x_ns) / 1000 / a.frames;
        Note("frame_us_full_x_scale" + scale, x_us);
        Note("frame_us_full_scale" + scale, host_us + x_us);
    }
}

void Animations(const fs::path& dir, int seconds) {
    Session s = StartHost(dir, 1, "ANIMATE");
    Animation a = MeasureAnimation(s, std::max(5, seconds / 3));
    bench::EndGroup(s.host);
    Note("animation_host_cpu_percent", 100.0 * static_cast<double>(a.host_ns) / 1e9 / a.seconds);
    if (x_server > 0)
        Note("animation_cpu_percent",
             100.0 * static_cast<double>(a.tree_ns + a.x_ns) / 1e9 / a.seconds);
    NoteFrames(a, "1");
    Note("host_frame_us_full_scale1", Median(ReadFrames(dir / "frames.txt").full_us));
    for (int scale : {2, 3}) {
        std::string n = std::to_string(scale);
        s = StartHost(dir, scale, "ANIMATE");
        NoteFrames(MeasureAnimation(s, 3), n);
        bench::EndGroup(s.host);
        Note("host_frame_us_full_scale" + n, Median(ReadFrames(dir / "frames.txt").full_us));
    }
}

void OneRun(const fs::path& dir, int seconds) {
    // The idle desktop at scale 1.
    Session s = StartHost(dir, 1, "");
    Note("idle_desktop_cpu_percent", CpuPercent(s.host, seconds, true));
    Note("host_rss_kb", static_cast<double>(bench::ResidentKb(s.host)));
    Note("session_rss_kb", static_cast<double>(bench::TreeResidentKb(s.host)));
    Note("session_pss_kb", static_cast<double>(bench::TreeProportionalKb(s.host)));
    bench::EndGroup(s.host);
    Frames idle = ReadFrames(dir / "frames.txt", s.spawned_unix_ns + int64_t{10'000'000'000});
    if (idle.first_unix_ns > 0)
        Note("window_start_to_first_frame_ms",
             static_cast<double>(idle.first_unix_ns - s.spawned_unix_ns) / 1e6);
    if (idle.desktop_unix_ns > 0)
        Note("window_start_to_desktop_ms",
             static_cast<double>(idle.desktop_unix_ns - s.spawned_unix_ns) / 1e6);
    Note("host_frame_us_clock_scale1", Median(idle.clock_us));

    s = StartHost(dir, 1, "COMMAND");
    Note("idle_text_console_cpu_percent", CpuPercent(s.host, seconds, true));
    bench::EndGroup(s.host);

    Animations(dir, seconds);

    for (int scale : {2, 3}) {
        std::string n = std::to_string(scale);
        s = StartHost(dir, scale, "");
        std::this_thread::sleep_for(kSettle + 5s);
        if (scale == 3) {
            Note("session_rss_kb_scale3", static_cast<double>(bench::TreeResidentKb(s.host)));
            Note("session_pss_kb_scale3", static_cast<double>(bench::TreeProportionalKb(s.host)));
        }
        bench::EndGroup(s.host);
        Note("host_frame_us_clock_scale" + n, Median(ReadFrames(dir / "frames.txt").clock_us));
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
    x_server = bench::XServerPid(display);
    if (x_server <= 0)
        std::fprintf(stderr, "session_measure: no X server process found for DISPLAY; the "
                             "figures with its share are left out\n");
    const char* only = std::getenv("KARVEL_BENCH_ONLY");
    for (int r = 0; r < runs; ++r) {
        if (only && std::string(only) == "frames")
            Animations(dir, seconds);
        else
            OneRun(dir, seconds);
    }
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
