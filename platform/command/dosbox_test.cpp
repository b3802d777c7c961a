// MS-DOS programs through DOSBox in whole sessions of the headless host: a
// .COM of ours (ARGS.COM, which writes its command tail into ARGS.TXT in the
// current directory) run from a batch file in a subdirectory, the same
// program as a desktop item through the whole launch cycle, and a session
// whose PATH has no DOSBox. Every session is killed when it outlives its
// limit, DOSBox with it (it dies with the shell, the shell with the host).

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kSessionLimitMs = 60000;

struct Dosbox : testing::Test {
    fs::path dir;
    std::string errors;
    bool timed_out = false;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-dosbox-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "config");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& relative) const {
        std::ifstream in(dir / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs `argv` with the data and configuration folders in the test's
    // directory and, given one, another host PATH; its exit status.
    int Spawn(std::vector<std::string> argv, const std::string& path = "") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                (path.empty() || entry.rfind("PATH=", 0) != 0))
                env.push_back(entry);
        }
        env.push_back("XDG_DATA_HOME=" + (dir / "data").string());
        env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        if (!path.empty())
            env.push_back("PATH=" + path);
        std::vector<char*> args, envp;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "errors.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        pollfd end{pidfd, POLLIN, 0};
        int ready;
        while ((ready = poll(&end, 1, kSessionLimitMs)) < 0 && errno == EINTR) {
        }
        if (ready == 0) {
            timed_out = true;
            kill(pid, SIGKILL);
        }
        close(pidfd);
        int status = 0;
        waitpid(pid, &status, 0);
        errors = Read("errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int Host(const std::string& script, const std::string& command, const std::string& path = "") {
        Write("script.txt", script);
        std::vector<std::string> argv = {KARVEL_HOST, "--headless",
                                         "--drive",   "C=" + (dir / "c").string(),
                                         "--script",  (dir / "script.txt").string()};
        if (!command.empty())
            argv.push_back(command);
        return Spawn(argv, path);
    }
};

TEST_F(Dosbox, ABatchFileInASubdirectoryRunsTheProgramThereAndGoesOn) {
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "ARGS.COM");
    Write("c/WORK/RUN.BAT", "@echo off\r\ncd \\WORK\r\nC:\\ARGS.COM one  two\r\n"
                            "if errorlevel 1 echo not zero\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait-exit 30000\n", "C:\\WORK\\RUN.BAT"), 0) << errors;
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(Read("c/WORK/ARGS.TXT"), " one  two");
    EXPECT_EQ(Read("c/WORK/AFTER.TXT"), "after\r\n"); // ERRORLEVEL was 0
    // The run's configuration is gone; DOSBox's messages are kept.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "data" / "karvel"))
        EXPECT_EQ(entry.path().extension(), ".log") << entry.path();
}

// A data folder chosen in the host's own settings file holds the run's
// messages too; the default one is not touched.
TEST_F(Dosbox, TheRunWritesIntoTheDataFolderTheSettingsChose) {
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "ARGS.COM");
    Write("config/karvel/karvel.conf", "data = " + (dir / "chosen").string() + "\n");
    EXPECT_EQ(Host("wait-exit 30000\n", "C:\\ARGS.COM x"), 0) << errors;
    EXPECT_EQ(Read("c/ARGS.TXT"), " x");
    EXPECT_FALSE(fs::exists(dir / "data" / "karvel"));
    bool logged = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "chosen"))
        logged = logged || entry.path().extension() == ".log";
    EXPECT_TRUE(logged);
}

TEST_F(Dosbox, WithoutDosboxTheProgramIsReportedAndTheBatchGoesOn) {
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "ARGS.COM");
    Write("c/RUN.BAT", "@echo off\r\nARGS one\r\necho after> AFTER.TXT\r\n");
    EXPECT_EQ(Host("wait-exit 30000\n"
                   "expect-text \"ARGS.COM needs DOSBox: install the Debian package dosbox\"\n",
                   "C:\\RUN.BAT", "/nonexistent-karvel-test"),
              0)
        << errors;
    EXPECT_FALSE(fs::exists(dir / "c" / "ARGS.TXT"));
    EXPECT_EQ(Read("c/AFTER.TXT"), "after\r\n");
}

// The disk's MS-DOS sample item in Games and Toys, its program swapped for
// one that ends by itself: PROGRAM.BAT runs it through DOSBox in C:\KARVEL,
// and the desktop comes back in the same group.
TEST_F(Dosbox, TheDesktopItemGoesThroughTheWholeLaunchCycle) {
    ASSERT_EQ(Spawn({std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c",
                     std::getenv("KARVEL_DISK_DIR"), (dir / "c").string()}),
              0)
        << errors;
    fs::copy_file(KARVEL_ARGS_COM, dir / "c" / "KARVEL" / "RINGS.COM",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(Host("wait-for graphics\nwait 1000\ndblclick 55 165\nwait 1000\n"
                   "dblclick 505 75\nwait 3000\n",
                   ""),
              0)
        << errors;
    EXPECT_FALSE(timed_out);
    EXPECT_TRUE(fs::exists(dir / "c" / "KARVEL" / "ARGS.TXT"));
    EXPECT_EQ(Read("c/KARVEL/PROGRAM.BAT").find("RINGS.COM\r\n") != std::string::npos, true);
    // The next desktop opened the group the item was started from.
    EXPECT_NE(Read("c/KARVEL/KARVEL.INI").find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\nTOYS.GRP\r\n*"),
              std::string::npos);
}

} // namespace
