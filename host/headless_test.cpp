// Whole runs of the headless host: a real program on a real drive folder,
// driven by a script, looked at through the script's own checks, a dump of
// the text screen and a golden picture.

#include "host/testing.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

using host::HostRun;

// Each test gets its own temporary folder, with drive C: in its "c" subfolder and the script,
// error output and pictures beside it, where the programs on the drive do not see them.
struct Headless : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the string must be writable, and afterwards it
        // holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "karvel-host-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        // The programs lie on drive C: as a user's would.
        fs::copy_file(KARVEL_CLICK_PROGRAM, dir / "c" / "CLICK.EXE");
        fs::copy_file(KARVEL_TEST_CHILD, dir / "c" / "CHILD.EXE");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Builds the host's command line with the options first and the program with its arguments
    // last. With with_script false the script file is still written, but the host is not told of
    // it.
    HostRun Run(const std::string& script, std::vector<std::string> command,
                bool with_script = true) {
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {
            "--headless",      "--trust", KARVEL_CLICK_PROGRAM,        "--trust",
            KARVEL_TEST_CHILD, "--drive", "C=" + (dir / "c").string(), "--shot-dir",
            dir.string()};
        if (with_script)
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        args.insert(args.end(), command.begin(), command.end());
        return host::RunHost(args, (dir / "errors.txt").string());
    }

    // Binary mode keeps the line ends as written. A file that cannot be opened reads as an empty
    // string, so a missing dump fails the comparison.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Headless, AProgramSeesTheScriptedClickAndKeyAndTheScriptSeesWhatItDid) {
    HostRun run = Run("wait-for graphics\n"
                      "expect-pixel 100 100 4\n"
                      "expect-pixel 70 50 14\n"
                      "wait 600000   # ten minutes of a program polling, in virtual time\n"
                      "shot screen.png\n"
                      "click 200 150\n"
                      "key q\n"
                      "wait-exit\n"
                      "expect-text \"click 200 150 left\"\n"
                      "expect-text \"key 113\"\n"
                      "dump-text " +
                          (dir / "screen.txt").string() + "\n",
                      {"CLICK"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // The first line has 19 characters with its line end and the second 8; the remaining 4 of the
    // 31 are the ends of empty rows, so the dump holds no trailing spaces.
    EXPECT_EQ(Read(dir / "screen.txt").substr(0, 31), "click 200 150 left\nkey 113\n\n\n\n\n");
    auto picture = gfx::ReadPng((dir / "screen.png").string());
    ASSERT_TRUE(picture);
    gfx::GoldenResult golden = gfx::CompareWithGolden(
        *picture, std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/host/golden/click_program.png");
    EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(Headless, FailedExpectationsNameTheirLineAndTheScriptGoesOn) {
    HostRun run = Run("wait-for graphics\n"
                      "expect-pixel 100 100 3\n"
                      "expect-text \"absent\"\n"
                      "expect-pixel 700 10 0\n"
                      "shot late.png\n",
                      {"CLICK"});
    // Failed expectations give 1, while a script that cannot go on gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("script line 2: expect-pixel 100 100 3: the pixel holds 4"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("script line 3: expect-text \"absent\""), std::string::npos);
    EXPECT_NE(run.errors.find("script line 4: expect-pixel 700 10 0: outside the 640 x 480"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "late.png"));
}

TEST_F(Headless, TimeLimitsStallsAndBadScriptsGiveStatusTwo) {
    // CLICK stays in graphics, so the wait for text runs out. Unlike a failed expectation this
    // ends the script, and the picture after it is not taken.
    HostRun limit = Run("wait-for text 500\nshot never.png\n", {"CLICK"});
    EXPECT_EQ(limit.status, 2);
    EXPECT_NE(limit.errors.find("script line 1: still not there after 500 ms"), std::string::npos)
        << limit.errors;
    EXPECT_FALSE(fs::exists(dir / "never.png"));

    // The cause is on the text screen: the time limit shows its last lines.
    HostRun text =
        Run("wait-for graphics 500\n", {"C:\\CHILD.EXE", "print:one", "print:two", "delay:5000"});
    // The child's delay of 5000 ms outlasts the limit of 500, so it is still running when its two
    // printed lines are quoted.
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.errors.find("script line 1: still not there after 500 ms; the text screen ends "
                               "with\n  | one\n  | two\n"),
              std::string::npos)
        << text.errors;

    // Without a script nobody can press the key the child waits for, so the host has to give up
    // instead of waiting forever.
    HostRun stall = Run("", {"C:\\CHILD.EXE", "key"}, false);
    EXPECT_EQ(stall.status, 2);
    EXPECT_NE(stall.errors.find("every program waits for input"), std::string::npos);

    HostRun bad = Run("wait 10\nclick here\n", {"CLICK"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("line 2: needs X and Y"), std::string::npos) << bad.errors;
}

// A batch file that loops never waits: machine time still goes on (at the
// pace of real time, once it has stood still for a while), so the script's
// wait ends and its close stops the loop as a closed window would. And a
// session given a real-time limit ends there with status 2 and says why.
TEST_F(Headless, ABusyProgramDoesNotStopTimeAndATimeLimitEndsTheSession) {
    std::ofstream(dir / "c" / "X.BAT", std::ios::binary) << ":A\r\nGOTO A\r\n";
    HostRun closed = Run("wait 1000\nclose 500\n", {"C:\\X.BAT"});
    EXPECT_EQ(closed.status, 0) << closed.errors;
    EXPECT_NE(closed.errors.find("did not end when asked, so it was stopped"), std::string::npos)
        << closed.errors;

    std::ofstream(dir / "script.txt") << "wait-exit 100000000\n";
    HostRun limited =
        host::RunHost({"--headless", "--time-limit", "2", "--drive", "C=" + (dir / "c").string(),
                       "--script", (dir / "script.txt").string(), "C:\\X.BAT"},
                      (dir / "errors.txt").string());
    EXPECT_EQ(limited.status, 2);
    EXPECT_NE(limited.errors.find("the session ran past its time limit of 2 s and was ended"),
              std::string::npos)
        << limited.errors;
}

// The stop key (a script's stop) stops a program that hangs, the console
// says so, and the batch file goes on.
TEST_F(Headless, TheStopKeyStopsAHungProgramAndTheBatchFileGoesOn) {
    std::ofstream(dir / "c" / "RUN.BAT", std::ios::binary)
        << "@echo off\r\nCHILD.EXE print:hangs delay:100000000\r\necho after> AFTER.TXT\r\n";
    HostRun run =
        Run("wait 1000\nexpect-text \"hangs\"\nstop\nwait-exit 5000\n"
            "expect-text \"CHILD.EXE was stopped (Ctrl+Break); the batch file goes on.\"\n",
            {"C:\\RUN.BAT"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Read(dir / "c" / "AFTER.TXT"), "after\r\n");
}

TEST_F(Headless, ACrashIsReportedOnTheConsoleAndTheSessionGoesOn) {
    HostRun run = Run("wait-exit\n"
                      "expect-text \"before\"\n"
                      "expect-text \"CHILD.EXE ended abnormally\"\n",
                      {"C:\\CHILD.EXE", "print:before", "crash"});
    // The crash belongs to the program, not to the host, so the status is 0 as long as the
    // script's expectations hold.
    EXPECT_EQ(run.status, 0) << run.errors;
}

// The processes whose parent is this test, zombies included: orphans of the
// host come here too.
std::vector<int> ChildrenOfThisProcess() {
    std::vector<int> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == getpid())
            children.push_back(std::stoi(entry.path().filename().string()));
    }
    return children;
}

TEST_F(Headless, AProgramThatDoesNotAnswerACloseIsStoppedAndNothingOutlivesTheHost) {
    // Orphaned descendants of the host would be handed to this process.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The child sleeps far longer than the 2000 ms the close allows. The expectation after the
    // close would fail if it were run, so status 0 also shows that the script ends there.
    HostRun run = Run("wait 1000\nclose 2000\nexpect-text \"never looked at\"\n",
                      {"C:\\CHILD.EXE", "print:busy", "delay:600000"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("the running program did not end when asked, so it was stopped"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(ChildrenOfThisProcess().empty());
    // The setting belongs to the whole process, so it is taken back before other tests run in it.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// However the session ends, a program and the program it started are both
// waited for, so that not even a zombie of them outlives the host.
TEST_F(Headless, NoEndOfASessionLeavesAZombie) {
    struct Case {
        const char* how;
        const char* script;
        const char* steps; // of the inner program
    } cases[] = {
        {"the programs end", "wait-exit\n", "run:print:inner"},
        {"a close stops them", "wait 1000\nclose 2000\n", "run:delay:600000"},
    };
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const Case& c : cases) {
        HostRun run = Run(c.script, {"C:\\CHILD.EXE", c.steps});
        EXPECT_EQ(run.status, 0) << c.how << ": " << run.errors;
        std::vector<int> left = ChildrenOfThisProcess();
        EXPECT_TRUE(left.empty()) << c.how << ": " << left.size() << " left";
        for (int pid : left)
            kill(pid, SIGKILL);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// What a program started by itself (a helper that knows nothing of the
// machine) ends with the session too.
TEST_F(Headless, AProgramsOwnHelperDoesNotOutliveTheHost) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    HostRun run = Run("wait 1000\nclose 2000\n",
                      {"C:\\CHILD.EXE", "helper:300", "print:busy", "delay:600000"});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the orphan's hand-over
    std::vector<int> left = ChildrenOfThisProcess();
    EXPECT_TRUE(left.empty()) << left.size() << " left running";
    // If the check above failed, the helpers still running are killed here, so that they do not
    // disturb later tests.
    for (int pid : left)
        kill(pid, SIGKILL);
    // Collects the children that have already ended, without waiting for the others; 0 means none
    // is ready and -1 that there are none.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A prompt waiting for a line has nothing to keep: a close ends it at once,
// without the wait for a program that does not answer.
TEST_F(Headless, AClosedSessionEndsAPromptThatWaitsForALine) {
    HostRun run = Run("wait 500\nexpect-text \"C:\\>\"\nclose 2000\n", {"COMMAND"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // Status 0 alone would not be enough, since a program stopped by force also gives 0; the
    // missing message shows that the prompt ended by itself.
    EXPECT_EQ(run.errors.find("was stopped"), std::string::npos) << run.errors;
}

TEST_F(Headless, ABadConfigurationLineStopsTheHostBeforeTheSessionStarts) {
    fs::create_directories(dir / "config" / "karvel");
    std::ofstream(dir / "config" / "karvel" / "karvel.conf") << "scale = 2\nadapter = cga\n";
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, which may make the pointer from getenv invalid.
    std::string saved = before ? before : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").string().c_str(), 1);
    HostRun run = Run("wait-exit\n", {"C:\\CHILD.EXE", "print:started"});
    // Restored before the expectations, so a failure cannot leave the changed folder to later
    // tests. A variable that was unset comes back empty, which the XDG rules treat alike.
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("karvel.conf line 2: 'cga' is not one of vga, ega, none"),
              std::string::npos)
        << run.errors;
}

} // namespace
