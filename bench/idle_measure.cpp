// idle_measure: what an idle program costs and how fast input reaches it.
// Runs idle_probe under the karvel host with its window (on the X display in
// DISPLAY, else on a virtual X server of its own), lets it wait 10 s with no
// input, and prints the CPU time of the host and its programs as
// idle_cpu_percent (of one core). Then a script types keys and the probe's
// figures follow: input_latency_us (median, from the machine delivering a key
// to the program reading it) and input_latency_max_us.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kSettle = 2500ms;
constexpr auto kMeasured = 10s;

pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Nanoseconds on the CPU of a process and all its descendants, every thread
// counted (schedstat is finer than the clock ticks of stat).
int64_t TreeCpuNs(pid_t root) {
    std::map<pid_t, pid_t> parent;
    std::map<pid_t, int64_t> cpu_ns;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(e.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long ppid = 0;
        fields >> state >> ppid;
        pid_t pid = std::stoi(name);
        parent[pid] = static_cast<pid_t>(ppid);
        std::error_code ec;
        for (const fs::directory_entry& task : fs::directory_iterator(e.path() / "task", ec)) {
            std::ifstream stat(task.path() / "schedstat");
            int64_t ns = 0;
            if (stat >> ns)
                cpu_ns[pid] += ns;
        }
    }
    int64_t total = 0;
    for (const auto& [pid, ns] : cpu_ns)
        for (pid_t p = pid; p > 1; p = parent.count(p) ? parent[p] : 0)
            if (p == root) {
                total += ns;
                break;
            }
    return total;
}

// A virtual X server when there is no display; its pid, or 0.
pid_t StartDisplay() {
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        return 0;
    for (int n = 90; n < 120; ++n) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        std::string display = ":" + std::to_string(n);
        pid_t pid = Spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (pid < 0)
            break;
        for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
            std::this_thread::sleep_for(50ms);
        setenv("DISPLAY", display.c_str(), 1);
        return pid;
    }
    std::fprintf(stderr,
                 "idle_measure: no DISPLAY and no Xvfb (KARVEL_DEPS_X=1 scripts/install-deps)\n");
    std::exit(2);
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
    pid_t host = Spawn({KARVEL_HOST, "--drive", "C=" + (dir / "c").string(), "--scale", "1",
                        "--script", (dir / "script.txt").string(), "IDLE"});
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
