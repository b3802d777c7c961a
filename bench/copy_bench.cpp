// COPY of the whole distribution disk against the host's `cp -r`, in one
// run, as `name: value` lines (milliseconds; minimum and median of the runs):
//   copy_disk_ms_min, _median     a headless session running
//                                 COPY A:\*.* C:\DISK, less an empty session
//                                 (the same host with REM) of the same round
//   cp_disk_ms_min, _median       cp -r of the same folder
//   copy_to_cp_ratio              the two medians
//   cp_sync_disk_ms_min, _median  cp -r followed by `sync -f` of the copy: the
//                                 anchor with the durability COPY gives (it
//                                 syncs its files once, at its end)
//   copy_to_cp_sync_ratio         COPY against that
//   copy_files                    the files copied
// Each round copies into a fresh folder, so no run replaces what an earlier
// one left.
//
//   copy_bench [RUNS]   (default 7)

#include "bench/session_timing.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
    fs::path dir = fs::temp_directory_path() / ("karvel-copy-bench-" + std::to_string(getpid()));
    fs::path c = dir / "c";
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                    "XDG_CONFIG_HOME=" + (dir / "config").string()};
    auto session = [&](const std::string& command) {
        fs::remove_all(c);
        fs::create_directories(c / "DISK");
        return bench::TimedRun({KARVEL_BENCH_HOST, "--headless", "--drive",
                                std::string("A=") + KARVEL_BENCH_DISK_DIR, "--drive",
                                "C=" + c.string(), command},
                               env);
    };
    std::vector<double> copy, cp, cp_sync;
    int files = 0;
    for (int i = 0; i < runs; ++i) {
        double empty = session("REM");
        double full = session("COPY A:\\*.* C:\\DISK");
        if (i == 0)
            for (const auto& entry : fs::directory_iterator(c / "DISK"))
                files += entry.is_regular_file() ? 1 : 0;
        fs::remove_all(dir / "cp");
        double host =
            bench::TimedRun({"/bin/cp", "-r", KARVEL_BENCH_DISK_DIR, (dir / "cp").string()});
        fs::remove_all(dir / "cp");
        double synced =
            bench::TimedRun({"/bin/sh", "-c",
                             std::string("cp -r ") + KARVEL_BENCH_DISK_DIR + " " +
                                 (dir / "cp").string() + " && sync -f " + (dir / "cp").string()});
        copy.push_back(empty < 0 || full < 0 ? -1 : full - empty);
        cp.push_back(host);
        cp_sync.push_back(synced);
    }
    fs::remove_all(dir);
    if (!bench::AllRan(copy) || !bench::AllRan(cp) || !bench::AllRan(cp_sync)) {
        std::fprintf(stderr, "copy_bench: a run failed\n");
        return 1;
    }
    std::printf("copy_disk_ms_min: %.2f\ncopy_disk_ms_median: %.2f\n", bench::Minimum(copy),
                bench::Median(copy));
    std::printf("cp_disk_ms_min: %.2f\ncp_disk_ms_median: %.2f\n", bench::Minimum(cp),
                bench::Median(cp));
    std::printf("copy_to_cp_ratio: %.2f\n", bench::Median(copy) / bench::Median(cp));
    std::printf("cp_sync_disk_ms_min: %.2f\ncp_sync_disk_ms_median: %.2f\n",
                bench::Minimum(cp_sync), bench::Median(cp_sync));
    std::printf("copy_to_cp_sync_ratio: %.2f\n", bench::Median(copy) / bench::Median(cp_sync));
    std::printf("copy_files: %d\n", files);
    return 0;
}
