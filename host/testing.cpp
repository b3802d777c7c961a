/*
 * Starts child processes for tests with posix_spawn, bounds their real running time through a
 * pidfd and turns their wait status into one number. RunCommand does the whole round in one call,
 * and RunHost is that for karvel. StartProgram only starts: the caller holds the pid and passes it
 * to WaitWithin, which reaps the child. The virtual screen is built on StartProgram and reaped by
 * StopVirtualScreen instead.
 */
#include "host/testing.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host {

std::string HostProgram() {
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    // The slash matters: posix_spawn does not search PATH, so without KARVEL_BUILD_DIR this gives
    // "./karvel", relative to the working directory.
    return std::string(build && *build ? build : ".") + "/karvel";
}

// Passes no RunOptions, so there is no time limit and a host that hangs blocks the caller.
HostRun RunHost(const std::vector<std::string>& args, const std::string& errors_file) {
    std::vector<std::string> words = args;
    words.insert(words.begin(), HostProgram());
    return RunCommand(std::move(words), errors_file);
}

HostRun RunCommand(std::vector<std::string> words, const std::string& errors_file,
                   const RunOptions& options) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which must not change or go away before the
    // spawn.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = options.environment;
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.output_file.empty())
        posix_spawn_file_actions_addopen(&actions, 1, options.output_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    HostRun run;
    pid_t pid = 0;
    // Decided by the list and not by envp, which holds its closing null even when no variable was
    // given.
    char** env = environment.empty() ? environ : envp.data();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) == 0) {
        if (options.limit_ms >= 0) {
            // A pidfd becomes readable when the process ends, so poll can wait for that with a
            // time limit, which waitpid lacks.
            int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
            pollfd end{pidfd, POLLIN, 0};
            int ready;
            while ((ready = poll(&end, 1, options.limit_ms)) < 0 && errno == EINTR) {
            }
            if (ready == 0) {
                run.timed_out = true;
                // The child is not reaped yet, so its pid cannot have passed to another process.
                // The waitpid below then reports the signal: 128 + 9 = 137.
                kill(pid, SIGKILL);
            }
            close(pidfd);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after the child was reaped, so what it wrote itself is complete. When the spawn
    // failed, status stays -1.
    std::ifstream in(errors_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

namespace {

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& w : words)
        pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> WindowEnvironment(const std::vector<std::string>& more) {
    constexpr const char* kLeftOut[] = {
        "DISPLAY=",         "DBUS_SESSION_BUS_ADDRESS=", "WAYLAND_DISPLAY=",
        "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",          "ASAN_OPTIONS="};
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        if (std::none_of(std::begin(kLeftOut), std::end(kLeftOut), [&](const char* name) {
                // The "=" in each name makes it match whole: "DISPLAY=" does not drop a
                // DISPLAY_X=1, nor WAYLAND_DISPLAY, which needs its own entry.
                return std::strncmp(*v, name, std::strlen(name)) == 0;
            }))
            variables.push_back(*v);
    variables.insert(variables.end(), more.begin(), more.end());
    return variables;
}

pid_t StartProgram(std::vector<std::string> argv_words, std::vector<std::string> environment,
                   const std::string& errors_file) {
    std::vector<char*> argv = Pointers(argv_words), envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    char** env = environment.empty() ? environ : envp.data();
    // A failed spawn may leave pid unspecified, so it is set back to -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitWithin(pid_t pid, int timeout_ms) {
    // Takes StartProgram's -1 as it comes; kill and waitpid would read it as every process and any
    // child.
    if (pid <= 0)
        return -1;
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{pidfd, POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
    }
    close(pidfd);
    if (n != 1)
        kill(pid, SIGKILL);
    // Reaps in both cases, so that a killed process does not stay a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    if (n != 1)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

VirtualScreen StartVirtualScreen(const std::string& geometry, int timeout_ms) {
    VirtualScreen screen;
    // The server says which display it took on a pipe (-displayfd).
    int fds[2];
    if (pipe(fds) != 0)
        return screen;
    screen.server = StartProgram({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                  "-nolisten", "tcp", "-screen", "0", geometry},
                                 {}, "/dev/null");
    // With our copy of the write end closed, a server that dies early ends the pipe: read returns
    // 0 at once instead of the poll running to its timeout.
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char number[16] = {};
    // The server writes a number and a newline: "99\n" becomes ":99". On failure `server` may
    // still be running, so StopVirtualScreen is needed then too.
    if (screen.server > 0 && poll(&p, 1, timeout_ms) == 1 &&
        read(fds[0], number, sizeof number - 1) > 0)
        screen.display = ":" + std::string(number, strcspn(number, "\n"));
    close(fds[0]);
    return screen;
}

void StopVirtualScreen(VirtualScreen& screen) {
    if (screen.server > 0) {
        kill(screen.server, SIGTERM);
        waitpid(screen.server, nullptr, 0);
    }
    // Forgets the pid, so a second stop does nothing.
    screen = VirtualScreen{};
}

} // namespace host
