#pragma once
// What the session benchmarks share: starting programs in a process group of
// their own, the CPU time of a process (with or without its descendants,
// every thread counted), its resident memory, and a virtual X server.

#include <algorithm>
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

namespace bench {

// Starts a program in a process group of its own, so that it ends with all
// it started; its pid, or -1.
inline pid_t SpawnGroup(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

// Ends a group started by SpawnGroup and reaps its leader.
// Whether a spawned process is still running (it is not reaped here).
inline bool StillRunning(pid_t pid) {
    siginfo_t info{};
    return pid > 0 &&
           waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

inline void EndGroup(pid_t pid) {
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            kill(-pid, SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Nanoseconds on the CPU of one process, every thread counted (schedstat is
// finer than the clock ticks of stat).
inline int64_t ProcessCpuNs(pid_t pid) {
    namespace fs = std::filesystem;
    int64_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream stat(task.path() / "schedstat");
        int64_t ns = 0;
        if (stat >> ns)
            total += ns;
    }
    return total;
}

// A process and all its descendants.
inline std::vector<pid_t> TreePids(pid_t root) {
    namespace fs = std::filesystem;
    std::map<pid_t, pid_t> parent;
    std::vector<pid_t> pids, tree;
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
        pids.push_back(pid);
    }
    for (pid_t pid : pids)
        for (pid_t p = pid; p > 1; p = parent.count(p) ? parent[p] : 0)
            if (p == root) {
                tree.push_back(pid);
                break;
            }
    return tree;
}

// The CPU of a process and all its descendants.
inline int64_t TreeCpuNs(pid_t root) {
    int64_t total = 0;
    for (pid_t pid : TreePids(root))
        total += ProcessCpuNs(pid);
    return total;
}

// A "Name:   N kB" line of a /proc file of the process, or -1.
inline long ProcKb(pid_t pid, const char* file, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Memory of a process and its descendants: resident pages summed (a page
// that several of them share counts for each), and the proportional share
// (a shared page divided among those that map it), in kilobytes.
inline long TreeResidentKb(pid_t root) {
    long total = 0;
    for (pid_t pid : TreePids(root))
        total += std::max(0L, ProcKb(pid, "status", "VmRSS"));
    return total;
}
inline long TreeProportionalKb(pid_t root) {
    long total = 0;
    for (pid_t pid : TreePids(root))
        total += std::max(0L, ProcKb(pid, "smaps_rollup", "Pss"));
    return total;
}

// The X server of DISPLAY: the one we started, or a process of that name
// serving that display; -1 when none is found.
inline pid_t XServerPid(pid_t started) {
    namespace fs = std::filesystem;
    if (started > 0)
        return started;
    const char* display = std::getenv("DISPLAY");
    std::string wanted = display ? display : "";
    wanted = wanted.substr(0, wanted.find('.'));
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(e.path() / "cmdline");
        std::vector<std::string> args;
        for (std::string arg; std::getline(in, arg, '\0');)
            args.push_back(arg);
        if (args.empty())
            continue;
        std::string program = fs::path(args[0]).filename().string();
        if (program != "Xvfb" && program != "Xorg" && program != "X" && program != "Xwayland")
            continue;
        bool serves = std::find(args.begin(), args.end(), wanted) != args.end();
        if (serves || wanted == ":0")
            return std::stoi(name);
    }
    return -1;
}

// Resident memory of a process in kilobytes, or -1.
inline long ResidentKb(pid_t pid) {
    return ProcKb(pid, "status", "VmRSS");
}

// A virtual X server when there is no display; its pid, or 0.
inline pid_t StartDisplay(const char* who) {
    namespace fs = std::filesystem;
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        return 0;
    for (int n = 90; n < 120; ++n) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        std::string display = ":" + std::to_string(n);
        pid_t pid = SpawnGroup(
            {"Xvfb", display, "-screen", "0", "2048x1536x24", "-nolisten", "tcp", "-noreset"});
        if (pid < 0)
            break;
        for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", display.c_str(), 1);
        return pid;
    }
    std::fprintf(stderr, "%s: no DISPLAY and no Xvfb (KARVEL_DEPS_X=1 scripts/install-deps)\n",
                 who);
    std::exit(2);
}

} // namespace bench
