// The session's orphans: a program that ends, or is stopped, before the
// programs it started hands them to the host, which waits for every one of
// them before it ends itself. Nothing of a session is then left for the
// process above the host to reap, which in a container may reap nothing.

#include "platform/machine/session.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace machine {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// This process's children, zombies included, from the list of every thread
// (an orphan goes to any of them). Empty where the system keeps no lists.
std::vector<pid_t> Children() {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "children");
        for (pid_t child; in >> child;)
            found.push_back(child);
    }
    return found;
}

// Reaps every child that has ended until none is left (true) or the time is
// up (false).
bool ReapUntil(Clock::time_point deadline) {
    for (;;) {
        pid_t pid = waitpid(-1, nullptr, WNOHANG);
        if (pid > 0 || (pid < 0 && errno == EINTR))
            continue;
        if (pid < 0)
            return true; // no child at all
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

void AdoptOrphans() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void ReapChildren(int limit_ms) {
    if (ReapUntil(Clock::now() + std::chrono::milliseconds(limit_ms)))
        return;
    // Still running: a process that left its program's group, where the
    // session's end did not reach it. It ends with the session all the same.
    for (pid_t child : Children())
        kill(child, SIGKILL);
    ReapUntil(Clock::now() + std::chrono::milliseconds(limit_ms));
}

} // namespace machine
