// Whole headless sessions under stress: many launch cycles beside busy loops,
// many sessions at once, and participants killed at random moments. Machine
// time is virtual, so a session whose participants all sleep never ends on
// its own; each run here has a generous real-time guard that only a hang
// reaches, and the guard is the failure.
//
// KARVEL_STRESS_CYCLES, KARVEL_DESKTOP_CYCLES and KARVEL_STRESS_SESSIONS make
// the runs larger by hand; KARVEL_KILL_SEED repeats one series of kill moments; KARVEL_GUARD_MS
// sets the guard.

#include "host/testing.h"
#include "platform/graphics/png.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>


namespace {
namespace fs = std::filesystem;

int EnvOr(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Real milliseconds a session may take before it counts as hung.
const int kGuardMs = EnvOr("KARVEL_GUARD_MS", 180'000);

struct Started {
    pid_t pid = -1;
    int pidfd = -1;
};

Started Spawn(std::vector<std::string> words, const std::string& errors_file) {
    Started started;
    started.pid = host::StartProgram(std::move(words), {}, errors_file);
    if (started.pid > 0)
        started.pidfd = static_cast<int>(syscall(SYS_pidfd_open, started.pid, 0));
    return started;
}

// True when the process ended within timeout_ms.
bool EndsWithin(const Started& run, int timeout_ms) {
    pollfd p{run.pidfd, POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

// The exit status, or -1 when the guard had to end a hung session.
int Finish(Started& run, int timeout_ms) {
    if (!EndsWithin(run, timeout_ms))
        kill(run.pid, SIGKILL);
    int status = 0;
    waitpid(run.pid, &status, 0);
    close(run.pidfd);
    bool hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return hung ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The direct children of a process, over all its threads.
std::vector<pid_t> Children(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "children");
        for (pid_t child; in >> child;)
            found.push_back(child);
    }
    return found;
}

// The words of a process's command line.
std::vector<std::string> CommandLine(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word, '\0');)
        words.push_back(word);
    return words;
}

// A participant `depth` generations below `root`, or -1: the permanent shell
// (1), a program of the batch file (2), or that program's child (3). Told
// apart by their command lines, for a sanitizer's helper processes are
// children too (and killing those is not what this is about).
pid_t Participant(pid_t root, int depth) {
    std::vector<pid_t> level = {root};
    for (int d = 0; d < depth && !level.empty(); ++d) {
        std::vector<pid_t> next;
        for (pid_t p : level)
            for (pid_t c : Children(p))
                next.push_back(c);
        level = next;
    }
    for (pid_t p : level) {
        std::vector<std::string> words = CommandLine(p);
        if (words.size() < 2)
            continue;
        bool shell = words[0].ends_with("karvel-shell");
        if ((depth == 1 && shell) || (depth == 2 && words[1] == "delay:30") ||
            (depth == 3 && words[1] == "poll:20"))
            return p;
    }
    return -1;
}

// Threads that keep every core busy while the sessions run.
struct BusyLoops {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit BusyLoops(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            threads.emplace_back([this] {
                volatile unsigned sum = 0;
                while (!stop.load(std::memory_order_relaxed))
                    sum = sum + 1;
            });
    }
    ~BusyLoops() {
        stop = true;
        for (std::thread& t : threads)
            t.join();
    }
};

struct Sessions : testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-sessions-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A drive C: for session `n` whose AUTOEXEC.BAT runs `cycles` programs,
    // each starting a child of its own, and then writes DONE.TXT.
    fs::path Drive(int n, int cycles) const {
        fs::path c = dir / ("c" + std::to_string(n));
        fs::create_directories(c);
        fs::copy_file(KARVEL_TEST_CHILD, c / "CHILD.EXE");
        std::ofstream bat(c / "AUTOEXEC.BAT", std::ios::binary);
        bat << "@ECHO OFF\r\n";
        for (int i = 0; i < cycles; ++i)
            bat << "CHILD delay:30 poll:20 run:poll:20,delay:20,spin:20 poll:10\r\n";
        bat << "ECHO done > DONE.TXT\r\n";
        std::ofstream(dir / "script.txt") << "wait-exit 100000000\n";
        return c;
    }

    Started Start(int n, const fs::path& c) const {
        return Spawn({host::HostProgram(), "--headless", "--trust", KARVEL_TEST_CHILD, "--drive",
                      "C=" + c.string(), "--drive", "A=" + c.string(), "--script",
                      (dir / "script.txt").string()},
                     (dir / ("errors" + std::to_string(n) + ".txt")).string());
    }

    std::string Errors(int n) const {
        std::ifstream in(dir / ("errors" + std::to_string(n) + ".txt"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Sessions, LaunchCyclesBesideBusyLoopsNeverHang) {
    int cycles = EnvOr("KARVEL_STRESS_CYCLES", 200);
    fs::path c = Drive(0, cycles);
    BusyLoops busy(std::max(2u, std::thread::hardware_concurrency() / 2));
    Started run = Start(0, c);
    ASSERT_GT(run.pid, 0);
    EXPECT_EQ(Finish(run, kGuardMs), 0) << Errors(0);
    EXPECT_TRUE(fs::exists(c / "DONE.TXT"));
}

TEST_F(Sessions, SixteenSessionsAtOnceNeverHang) {
    int sessions = EnvOr("KARVEL_STRESS_SESSIONS", 16);
    int cycles = EnvOr("KARVEL_STRESS_CYCLES", 200) / 10;
    std::vector<fs::path> drives;
    std::vector<Started> runs;
    for (int n = 0; n < sessions; ++n)
        drives.push_back(Drive(n, cycles));
    for (int n = 0; n < sessions; ++n)
        runs.push_back(Start(n, drives[n]));
    for (int n = 0; n < sessions; ++n) {
        EXPECT_EQ(Finish(runs[n], kGuardMs), 0) << "session " << n << ": " << Errors(n);
        EXPECT_TRUE(fs::exists(drives[n] / "DONE.TXT")) << "session " << n;
    }
}

// The real desktop's launch cycle in many sessions at once, beside busy
// loops: each session starts the Calculator and returns from it again and
// again, and every session's last picture is the desktop as its first return
// showed it (below the title bar, whose clock runs on). A desktop that started
// and never drew, or input lost on the way, leaves another picture or a
// failed script. KARVEL_STRESS_SESSIONS and KARVEL_DESKTOP_CYCLES (16 and 200
// by hand) make it larger.
TEST_F(Sessions, DesktopLaunchCyclesInManySessionsBesideBusyLoopsLoseNothing) {
    int sessions = EnvOr("KARVEL_STRESS_SESSIONS", 4);
    int cycles = EnvOr("KARVEL_DESKTOP_CYCLES", 10);
    std::string script = "wait-for graphics\nwait 1000\n";
    for (int i = 0; i < cycles; ++i) {
        script += "dblclick 55 75\nwait 2000\nkey ESC\nwait 3000\n";
        if (i == 0)
            script += "shot first.png\n";
    }
    script += "shot last.png\n";
    std::vector<fs::path> drives;
    std::vector<Started> runs;
    for (int n = 0; n < sessions; ++n) {
        fs::path c = dir / ("c" + std::to_string(n)), shots = dir / ("shots" + std::to_string(n));
        fs::create_directories(shots);
        std::string lay_out = std::string(std::getenv("KARVEL_SOURCE_DIR")) +
                              "/scripts/prepare-drive-c " + std::getenv("KARVEL_DISK_DIR") + " " +
                              c.string() + " > /dev/null";
        ASSERT_EQ(std::system(lay_out.c_str()), 0);
        std::ofstream(shots / "script.txt") << script;
        drives.push_back(c);
    }
    BusyLoops busy(std::max(2u, std::thread::hardware_concurrency() / 2));
    for (int n = 0; n < sessions; ++n) {
        fs::path shots = dir / ("shots" + std::to_string(n));
        runs.push_back(Spawn({host::HostProgram(), "--headless", "--clock", "1994-06-15 09:30:00",
                              "--drive", "C=" + drives[n].string(), "--shot-dir", shots.string(),
                              "--script", (shots / "script.txt").string()},
                             (dir / ("errors" + std::to_string(n) + ".txt")).string()));
    }
    for (int n = 0; n < sessions; ++n) {
        SCOPED_TRACE("session " + std::to_string(n));
        EXPECT_EQ(Finish(runs[n], kGuardMs), 0) << Errors(n);
        fs::path shots = dir / ("shots" + std::to_string(n));
        std::optional<gfx::IndexedPicture> first = gfx::ReadPng((shots / "first.png").string());
        std::optional<gfx::IndexedPicture> last = gfx::ReadPng((shots / "last.png").string());
        ASSERT_TRUE(first && last);
        ASSERT_EQ(first->pixels.size(), last->pixels.size());
        size_t differing = 0;
        for (size_t i = static_cast<size_t>(20 * first->width); i < first->pixels.size(); ++i)
            differing += first->pixels[i] != last->pixels[i];
        EXPECT_EQ(differing, 0u) << "the last picture is not the desktop";
    }
}

// Each kind of participant killed at a random moment: the permanent shell
// (the session's start command ends), a program the shell runs, and that
// program's own child (the batch file goes on). The session always ends.
TEST_F(Sessions, AParticipantKilledAtAnyMomentDoesNotStopTime) {
    unsigned seed = static_cast<unsigned>(EnvOr("KARVEL_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    int trial = 0;
    for (int depth : {1, 2, 3}) {
        for (int round = 0; round < 4; ++round, ++trial) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", depth " + std::to_string(depth) +
                         ", round " + std::to_string(round));
            fs::path c = Drive(trial, 12);
            Started run = Start(trial, c);
            ASSERT_GT(run.pid, 0);
            // A random moment, then the first process of that kind to be seen.
            EndsWithin(run, static_cast<int>(random() % 400));
            pid_t victim = -1;
            for (int look = 0; look < 400 && victim < 0 && !EndsWithin(run, 5); ++look)
                victim = Participant(run.pid, depth);
            if (victim > 0)
                kill(victim, SIGKILL);
            EXPECT_EQ(Finish(run, kGuardMs), 0) << Errors(trial);
            if (depth > 1) {
                EXPECT_TRUE(fs::exists(c / "DONE.TXT")) << Errors(trial);
            }
        }
    }
}

} // namespace
