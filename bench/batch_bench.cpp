// A batch loop of SET, IF and GOTO in a headless session, as `name: value`
// lines: 10,000 rounds of an inner loop inside an outer one (20,403 lines
// read), less an empty session (the same host with REM) of the same round.
//   batch_loop_ms_min, _median    the loop's own milliseconds
//   batch_line_us_min, _median    the same per line read
//   batch_lines                   the lines the loop reads
//
//   batch_bench [RUNS]   (default 7)

#include "bench/session_timing.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr int kRounds = 100; // of each loop: 100 x 100 inner rounds
// Two lines before the outer label, the label once, then per outer round
// SET A, SET B, the inner label and the closing IF, and two lines a round
// of the inner loop.
constexpr int kLines = 2 + 1 + kRounds * (4 + 2 * kRounds);

std::string LoopBatch() {
    std::string marks(kRounds, 'x');
    return "@ECHO OFF\r\nSET A=\r\n:OUTER\r\nSET A=%A%x\r\nSET B=\r\n:INNER\r\nSET B=%B%x\r\n"
           "IF NOT \"%B%\"==\"" +
           marks + "\" GOTO INNER\r\nIF NOT \"%A%\"==\"" + marks + "\" GOTO OUTER\r\n";
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
    fs::path dir = fs::temp_directory_path() / ("karvel-batch-bench-" + std::to_string(getpid()));
    fs::path c = dir / "c";
    fs::create_directories(c);
    std::ofstream(c / "LOOP.BAT", std::ios::binary) << LoopBatch();
    // As a batch file that was not written a moment ago: one changed within
    // the last three seconds is read again at every line, in case its time
    // stamps are too coarse to show a further change.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                    "XDG_CONFIG_HOME=" + (dir / "config").string()};
    auto session = [&](const std::string& command) {
        return bench::TimedRun({KARVEL_BENCH_HOST, "--headless", "--drive", "C=" + c.string(),
                                "--drive", "A=" + c.string(), command},
                               env);
    };
    std::vector<double> loop, per_line;
    for (int i = 0; i < runs; ++i) {
        double empty = session("REM");
        double full = session("LOOP");
        loop.push_back(empty < 0 || full < 0 ? -1 : full - empty);
        per_line.push_back(loop.back() < 0 ? -1 : loop.back() * 1000 / kLines);
    }
    fs::remove_all(dir);
    if (!bench::AllRan(loop)) {
        std::fprintf(stderr, "batch_bench: a run failed\n");
        return 1;
    }
    std::printf("batch_loop_ms_min: %.2f\nbatch_loop_ms_median: %.2f\n", bench::Minimum(loop),
                bench::Median(loop));
    std::printf("batch_line_us_min: %.2f\nbatch_line_us_median: %.2f\n", bench::Minimum(per_line),
                bench::Median(per_line));
    std::printf("batch_lines: %d\n", kLines);
    return 0;
}
