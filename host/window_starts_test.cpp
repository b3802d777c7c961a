// The windowed host started again and again on a virtual X server of its
// own, without a session bus: every start must open the window and run the
// start command. The window's libraries may start helpers of their own at
// initialisation and wait for their pipes; a program spawned at that moment
// must not hold those pipes open. And a windowed session ended by SIGTERM
// leaves no process behind.
//
// KARVEL_WINDOW_STARTS sets how many starts (a few by default).

#include "host/testing.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Real milliseconds a start may take before it counts as hung.
constexpr int kGuardMs = 60'000;

using host::WaitWithin;

struct WindowStarts : testing::Test {
    fs::path dir;
    host::VirtualScreen screen;
    std::string display;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-window-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "no Xvfb";
    }
    void TearDown() override {
        StopServer();
        fs::remove_all(dir);
    }

    // A fresh X server for each start: the bus helper is started only by the
    // first program on a display that has none.
    bool StartServer(const std::string& geometry = "1024x768x24") {
        screen = host::StartVirtualScreen(geometry, kGuardMs);
        display = screen.display;
        return !display.empty();
    }
    void StopServer() { host::StopVirtualScreen(screen); }

    // One windowed start that must show the start command's output.
    int Start(const std::string& errors_file,
              const std::string& script = "wait-exit 20000\n"
                                          "expect-text \"the window is up\"\n") const {
        std::ofstream(dir / "script.txt") << script;
        pid_t pid =
            Launch({"--drive", "C=" + (dir / "c").string(), "--drive", "A=" + (dir / "c").string(),
                    "--script", (dir / "script.txt").string(), "ECHO the window is up"},
                   errors_file);
        return pid > 0 ? WaitWithin(pid, kGuardMs) : -2;
    }

    // Starts the host with `args` on the test's display; its process id.
    pid_t Launch(std::vector<std::string> args, const std::string& errors_file) const {
        std::vector<std::string> words = {host::HostProgram()};
        words.insert(words.end(), args.begin(), args.end());
        // The window system's libraries (the bus library, X modules loaded and
        // unloaded) leave allocations that are not ours; the headless tests
        // check the host's own code for leaks.
        return host::StartProgram(
            std::move(words),
            host::WindowEnvironment({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                     "XDG_DATA_HOME=" + (dir / "data").string(),
                                     "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                     "ASAN_OPTIONS=detect_leaks=0"}),
            errors_file);
    }

    std::string Errors(const std::string& errors_file) const {
        std::ifstream in(errors_file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(WindowStarts, EveryStartWithoutASessionBusOpensTheWindowAndRunsTheCommand) {
    const char* text = std::getenv("KARVEL_WINDOW_STARTS");
    int starts = text && *text ? std::atoi(text) : 5;
    std::string errors_file = (dir / "errors.txt").string();
    for (int n = 0; n < starts; ++n) {
        ASSERT_TRUE(StartServer()) << "Xvfb did not start";
        int status = Start(errors_file);
        StopServer();
        std::ifstream in(errors_file);
        std::ostringstream errors;
        errors << in.rdbuf();
        ASSERT_EQ(status, 0) << "start " << n << " of " << starts << ": " << errors.str();
    }
}

// The first window is the largest whole multiple of 640 x 480 that fits the
// screen with room for a frame: 1280 x 960 on 1600 x 1200.
TEST_F(WindowStarts, TheFirstWindowIsTheLargestWholeScaleThatFits) {
    if (std::system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "no xdotool";
    ASSERT_TRUE(StartServer("1600x1200x24")) << "Xvfb did not start";
    std::string errors_file = (dir / "errors.txt").string();
    std::string geometry;
    std::thread look([&] {
        std::string command = "DISPLAY=" + display +
                              " timeout 20 xdotool search --sync --name '^Karvel' "
                              "getwindowgeometry 2>/dev/null";
        if (FILE* out = popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, out))
                if (std::strstr(line, "Geometry:"))
                    geometry = line;
            pclose(out);
        }
    });
    int status = Start(errors_file, "wait 3000\n");
    look.join();
    StopServer();
    EXPECT_EQ(status, 0);
    EXPECT_NE(geometry.find("Geometry: 1280x960"), std::string::npos) << geometry;
}

// Ctrl+Break in the window stops a program that hangs, and the batch file
// that ran it goes on.
TEST_F(WindowStarts, CtrlBreakInTheWindowStopsAHungProgram) {
    if (std::system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "no xdotool";
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    fs::copy_file(KARVEL_TEST_CHILD, dir / "c" / "CHILD.EXE");
    std::ofstream(dir / "c" / "RUN.BAT", std::ios::binary)
        << "@echo off\r\nCHILD.EXE print:hangs delay:100000000\r\necho after> AFTER.TXT\r\n";
    std::string errors = (dir / "errors.txt").string();
    pid_t session = Launch(
        {"--trust", KARVEL_TEST_CHILD, "--drive", "C=" + (dir / "c").string(), "C:\\RUN.BAT"},
        errors);
    ASSERT_GT(session, 0);
    std::string press = "DISPLAY=" + display +
                        " timeout 20 xdotool search --sync --name '^Karvel' windowfocus "
                        "key ctrl+Pause > /dev/null 2>&1";
    usleep(1'000'000); // the program runs by then
    for (int tries = 0; tries < 100 && !fs::exists(dir / "c" / "AFTER.TXT"); ++tries) {
        if (tries % 20 == 0) {
            EXPECT_EQ(std::system(press.c_str()), 0);
        }
        usleep(100'000);
    }
    EXPECT_TRUE(fs::exists(dir / "c" / "AFTER.TXT")) << Errors(errors);
    kill(session, SIGTERM);
    EXPECT_EQ(WaitWithin(session, kGuardMs), 0) << Errors(errors);
}

// DOSBox opens where the Karvel window is when the MS-DOS program starts,
// not where the window first was.
TEST_F(WindowStarts, DosBoxOpensWhereTheWindowWasMovedTo) {
    if (std::system("command -v xdotool > /dev/null && command -v dosbox > /dev/null") != 0)
        GTEST_SKIP() << "no xdotool or no DOSBox";
    ASSERT_TRUE(StartServer("1600x1200x24")) << "Xvfb did not start";
    std::ofstream(dir / "c" / "KEY.COM", std::ios::binary)
        << std::string("\xB4\x00\xCD\x16\xC3", 5); // waits for a key
    std::ofstream(dir / "c" / "RUN.BAT", std::ios::binary) << "@echo off\r\npause\r\nKEY\r\n";
    std::string errors = (dir / "errors.txt").string();
    pid_t session =
        Launch({"--scale", "1", "--drive", "C=" + (dir / "c").string(), "C:\\RUN.BAT"}, errors);
    ASSERT_GT(session, 0);
    std::string x = "DISPLAY=" + display + " timeout 20 xdotool ";
    EXPECT_EQ(
        std::system(
            (x + "search --sync --name '^Karvel' windowmove 700 500 > /dev/null 2>&1").c_str()),
        0);
    usleep(500'000);
    EXPECT_EQ(std::system((x + "search --sync --name '^Karvel' windowfocus key space > /dev/null "
                               "2>&1")
                              .c_str()),
              0);
    std::string geometry;
    if (FILE* out =
            popen((x + "search --sync --name DOSBox getwindowgeometry 2>/dev/null").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out))
            if (std::strstr(line, "Position:"))
                geometry = line;
        pclose(out);
    }
    kill(session, SIGTERM);
    WaitWithin(session, kGuardMs);
    int left = -1, top = -1;
    std::sscanf(geometry.c_str(), " Position: %d,%d", &left, &top);
    EXPECT_NEAR(left, 700, 40) << geometry << Errors(errors);
    EXPECT_NEAR(top, 500, 40) << geometry << Errors(errors);
}

// A drive folder belongs to one session at a time: while a windowed session
// runs on drive C:, a second one on it, headless or windowed, is refused with
// the first one's process id before it writes anything; once the first is
// killed (kill -9, no chance to clean up) the next start takes the folder.
TEST_F(WindowStarts, ASecondSessionOnADriveIsRefusedUntilTheFirstHasDied) {
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    std::string drive = "C=" + (dir / "c").string();
    std::string first_errors = (dir / "first.txt").string(), errors = (dir / "errors.txt").string();
    pid_t first = Launch({"--drive", drive, "ECHO first"}, first_errors);
    ASSERT_GT(first, 0);
    std::ofstream(dir / "script.txt") << "wait-exit 5000\n";
    std::vector<std::string> headless = {"--headless",
                                         "--drive",
                                         drive,
                                         "--script",
                                         (dir / "script.txt").string(),
                                         "ECHO second> SECOND.TXT"};
    // The first session holds the folder once it is set up: the kernel's
    // list of locks shows it.
    auto holds = [first] {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("FLOCK") != std::string::npos &&
                line.find(" " + std::to_string(first) + " ") != std::string::npos)
                return true;
        return false;
    };
    for (int tries = 0; tries < 600 && !holds(); ++tries)
        usleep(50'000);
    ASSERT_TRUE(holds()) << Errors(first_errors);
    int status = WaitWithin(Launch(headless, errors), kGuardMs);
    ASSERT_EQ(status, 2) << Errors(errors) << Errors(first_errors);
    EXPECT_NE(Errors(errors).find("is in use by another Karvel session (process " +
                                  std::to_string(first) + ")"),
              std::string::npos)
        << Errors(errors);
    EXPECT_EQ(WaitWithin(Launch({"--drive", drive, "ECHO third"}, errors), kGuardMs), 2)
        << Errors(errors);
    EXPECT_NE(Errors(errors).find("is in use"), std::string::npos) << Errors(errors);
    EXPECT_FALSE(fs::exists(dir / "c" / "SECOND.TXT"));

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(WaitWithin(Launch(headless, errors), kGuardMs), 0) << Errors(errors);
    EXPECT_TRUE(fs::exists(dir / "c" / "SECOND.TXT"));
}

// The processes whose parent is `pid`, zombies included.
std::vector<pid_t> Children(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "children");
        for (pid_t child; in >> child;)
            found.push_back(child);
    }
    return found;
}

// "NAME (state)" of a process, from /proc/PID/stat; Z is a zombie.
std::string Described(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
        return std::to_string(pid) + " (gone)";
    return stat.substr(open + 1, close - open - 1) + " (" + stat[close + 2] + ")";
}

bool RunsBelow(pid_t pid, const std::string& name) {
    for (pid_t child : Children(pid))
        if (Described(child).rfind(name + " ", 0) == 0 || RunsBelow(child, name))
            return true;
    return false;
}

// A session ended by SIGTERM, as a service manager or a container's stop ends
// it, leaves nothing behind: every process of it has waited for its children,
// so none is left for the process above to reap. The test takes orphans as a
// subreaper, as a container's first process would, to see them.
TEST_F(WindowStarts, ASigtermedSessionLeavesNoProcessNotEvenAZombie) {
    if (!fs::exists("/proc/self/task/" + std::to_string(getpid()) + "/children"))
        GTEST_SKIP() << "no /proc/PID/task/TID/children";
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    host::HostRun prepared = host::RunCommand(
        {std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c",
         std::getenv("KARVEL_DISK_DIR"), (dir / "c").string()},
        (dir / "prepare.txt").string());
    ASSERT_EQ(prepared.status, 0) << prepared.errors;
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    std::string errors_file = (dir / "errors.txt").string();
    pid_t session = Launch({"--drive", "C=" + (dir / "c").string()}, errors_file);
    ASSERT_GT(session, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    while (!RunsBelow(session, "KARVEL2.EXE") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(RunsBelow(session, "KARVEL2.EXE")) << "the desktop did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // in its main loop
    kill(session, SIGTERM);
    int status = WaitWithin(session, kGuardMs);
    EXPECT_EQ(status, 0);
    std::vector<pid_t> left;
    auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    do {
        left.clear();
        for (pid_t child : Children(getpid()))
            if (child != screen.server)
                left.push_back(child);
    } while (!left.empty() && std::chrono::steady_clock::now() < limit);
    std::string described;
    for (pid_t child : left) {
        described += Described(child) + " ";
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_TRUE(left.empty()) << "left behind: " << described;
    EXPECT_EQ(Errors(errors_file).find("was stopped"), std::string::npos) << Errors(errors_file);
}

// Seamless mode: the host pointer rests over the window, and a program
// resets the mouse (after a key) and places it at the centre, as every
// graphics start does; the machine's pointer starts where the host pointer is (a quarter
// across and down the 640 x 480 window: 160, 50 of the text screen's 640 x
// 200), so that a click without a move lands where the user sees it.
TEST_F(WindowStarts, InSeamlessModeAMouseResetStartsWhereTheHostPointerIs) {
    if (std::system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "no xdotool";
    fs::create_directories(dir / "config" / "karvel");
    std::ofstream(dir / "config" / "karvel" / "karvel.conf") << "mouse = seamless\n";
    fs::copy_file(KARVEL_STAND_IN, dir / "c" / "MOUSE.EXE");
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    std::thread point([&] {
        std::string command = "DISPLAY=" + display +
                              " timeout 20 xdotool search --sync --name '^Karvel' "
                              "windowfocus --sync %1 mousemove --window %1 160 120 "
                              "sleep 0.5 key x > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
    });
    // The key comes from the X server after the move, however slowly the
    // window opens.
    std::ofstream(dir / "script.txt") << "wait-exit 30000\nexpect-text \"mouse 160 50\"\n";
    std::string errors = (dir / "errors.txt").string();
    pid_t pid = Launch({"--drive", "C=" + (dir / "c").string(), "--drive",
                        "A=" + (dir / "c").string(), "--scale", "1", "--trust", KARVEL_STAND_IN,
                        "--script", (dir / "script.txt").string(), "C:\\MOUSE.EXE"},
                       errors);
    ASSERT_GT(pid, 0);
    int status = WaitWithin(pid, kGuardMs);
    point.join();
    StopServer();
    EXPECT_EQ(status, 0) << Errors(errors);
}

} // namespace
