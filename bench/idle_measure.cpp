// idle_measure: what an idle program costs and how fast input reaches it.
// Runs idle_probe under the karvel host with its window (on the X display in
// DISPLAY, else on a virtual X server of its own), lets it wait 10 s with no
// input, and prints the CPU time of the host and its programs as
// idle_cpu_percent (of one core). Then a script types keys and the probe's
// figures follow: input_latency_us (median, from the machine delivering a key
// to the program reading it) and input_latency_max_us.

#include "bench/process_tree.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bench::TreeCpuNs;

constexpr auto kSettle = 2500ms;
constexpr auto kMeasured = 10s;

pid_t Spawn(std::vector<std::string> args) {
    return bench::SpawnGroup(std::move(args));
}

pid_t StartDisplay() {
    return bench::StartDisplay("idle_measure");
}

} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "karvel-idle-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    fs::path dir = pattern;
    fs::create_directories(dir / "c");
    fs::copy_file(KARVEL_IDLE_PROBE, dir / "c" / "IDLE.EXE");
    std::ofstream script(dir / "script.txt");
    script << "wait-for graphics\nwait "
           << std::chrono::milliseconds(kSettle + kMeasured + 2s).count() << "\n";
    for (int i = 0; i < 21; ++i)
        script << "key x\nwait 100\n";
    script << "key ESC\nwait-exit 5000\ndump-text " << (dir / "screen.txt").string() << "\n";
    script.close();

    pid_t display = StartDisplay();
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // The probe is a host program of ours, not one of the disk's: trusted by hand.
    pid_t host =
        Spawn({KARVEL_HOST, "--drive", "C=" + (dir / "c").string(), "--scale", "1", "--trust",
               KARVEL_IDLE_PROBE, "--script", (dir / "script.txt").string(), "IDLE"});
    std::this_thread::sleep_for(kSettle);
    int64_t before = TreeCpuNs(host);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    int64_t after = TreeCpuNs(host);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    waitpid(host, &status, 0);
    if (display > 0)
        kill(display, SIGTERM);

    std::printf("idle_cpu_percent: %.2f\n",
                100.0 * static_cast<double>(after - before) / 1e9 / seconds);
    std::ifstream screen(dir / "screen.txt");
    bool found = false;
    for (std::string line; std::getline(screen, line);)
        if (line.rfind("input_latency", 0) == 0) {
            std::printf("%s\n", line.c_str());
            found = true;
        }
    fs::remove_all(dir);
    if (!found || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "idle_measure: the probe's run did not end as it should (status %d)\n",
                     status);
        return 1;
    }
    return 0;
}
