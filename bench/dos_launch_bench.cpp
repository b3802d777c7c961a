// The launch round trip of an MS-DOS program, as `name: value` lines:
//   dos_launch_round_trip_ms  a double click on a desktop item whose program
//                             is an MS-DOS .COM that ends at once (ARGS.COM),
//                             through PROGRAM.BAT and DOSBox, to the desktop
//                             drawn again: whole headless sessions, one with
//                             the launch less one without (medians)
//   dosbox_run_ms             DOSBox alone running the same program with the
//                             same kind of configuration, from its start to
//                             its end: what of the round trip is DOSBox's
//   dosbox_share_percent      the second as a part of the first
// Each session is killed when it outlives its limit and tried again, up to
// three times, so that a stuck session costs time but never the figure.

#include "host/testing.h"
#include "platform/command/dos_programs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr int kLimitMs = 20000;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Wall time of one run of argv with `extra` added to the environment; -1 when
// it failed or was killed at the limit.
double Timed(std::vector<std::string> args, const std::vector<std::string>& extra) {
    host::RunOptions options;
    options.environment = extra;
    for (char** e = environ; *e; ++e)
        options.environment.emplace_back(*e);
    options.limit_ms = kLimitMs;
    options.output_file = "/dev/null";
    std::string program = args[0];
    Clock::time_point start = Clock::now();
    host::HostRun run = host::RunCommand(std::move(args), "/dev/null", options);
    if (run.timed_out || run.status != 0) {
        std::fprintf(stderr, "%s ended with status %d%s\n", program.c_str(), run.status,
                     run.timed_out ? " at its time limit" : "");
        return -1;
    }
    return Ms(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void WriteDos(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    for (char c : text)
        out << (c == '\n' ? "\r\n" : std::string(1, c));
}

} // namespace

int main() {
    fs::path dir = fs::temp_directory_path() / ("karvel-dos-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "c");
    std::string prepare = std::string(KARVEL_BENCH_SOURCE_DIR) + "/scripts/prepare-drive-c " +
                          KARVEL_BENCH_DISK_DIR + " " + (dir / "c").string() + " >/dev/null";
    if (std::system(prepare.c_str()) != 0)
        return 1;
    fs::path karvel = dir / "c" / "KARVEL";
    fs::copy_file(KARVEL_BENCH_ARGS_COM, karvel / "QUICK.COM");
    WriteDos(karvel / "QUICK.PGM", "Quick\nDEFAULT.ICN\n319 239\nQUICK.COM\n");
    WriteDos(karvel / "KVMAIN.GRP", "[PROGRAMS]\nQUICK.PGM 100 100\n*\n*END*\n");
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                    "XDG_CONFIG_HOME=" + (dir / "config").string()};
    auto session = [&](const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        double ms = -1;
        for (int attempt = 0; attempt < 3 && ms < 0; ++attempt)
            ms = Timed({KARVEL_BENCH_HOST, "--headless", "--drive", "C=" + (dir / "c").string(),
                        "--script", (dir / "script.txt").string()},
                       env);
        return ms;
    };
    std::vector<double> with, without, alone;
    for (int i = 0; i < kRuns; ++i) {
        without.push_back(session("wait-for graphics\nwait 1000\n"));
        with.push_back(session("wait-for graphics\ndblclick 110 110\nwait 1000\n"));
    }
    // DOSBox by itself, with the configuration the interpreter would write.
    command::DosRun run;
    run.drives = {{'C', (dir / "c").string(), "KARVEL"}};
    run.program = "C:\\KARVEL\\QUICK.COM";
    run.variables = {{"PATH", "C:\\KARVEL"}};
    fs::path conf = dir / "alone.conf";
    std::ofstream(conf) << command::DosBoxConfiguration(run);
    for (int i = 0; i < kRuns; ++i)
        alone.push_back(Timed({"/usr/bin/dosbox", "-conf", conf.string()},
                              {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
    fs::remove_all(dir);
    for (const std::vector<double>* v : {&with, &without, &alone})
        if (std::find(v->begin(), v->end(), -1.0) != v->end()) {
            std::fprintf(stderr, "a run did not start or outlived its limit\n");
            return 1;
        }
    double round_trip = Median(with) - Median(without);
    double dosbox = Median(alone);
    std::printf("dos_launch_round_trip_ms: %.2f\n", round_trip);
    std::printf("dosbox_run_ms: %.2f\n", dosbox);
    std::printf("dosbox_share_percent: %.1f\n", 100.0 * dosbox / round_trip);
    return 0;
}
