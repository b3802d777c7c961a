/*
 * Runs a program to its end with posix_spawn and reports its status and standard error in a
 * HostRun. RunHost only puts the host's path before the arguments and leaves the rest to
 * RunCommand. Standard error passes through a file, so the program cannot block on a full pipe
 * while the caller waits.
 */
#include "host/testing.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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
    return std::string(build && *build ? build : ".") + "/karvel";
}

HostRun RunHost(const std::vector<std::string>& args, const std::string& errors_file) {
    std::vector<std::string> words = args;
    words.insert(words.begin(), HostProgram());
    return RunCommand(std::move(words), errors_file);
}

HostRun RunCommand(std::vector<std::string> words, const std::string& errors_file,
                   const RunOptions& options) {
    // These pointers refer into words, which must not change before the spawn.
    std::vector<char*> argv;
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
    char** env = environment.empty() ? environ : envp.data();
    // The path is used as given, without a PATH search. If the spawn fails, status keeps its -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) == 0) {
        if (options.limit_ms >= 0) {
            // A pidfd becomes readable when its process ends, which lets poll wait with a time
            // limit.
            int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
            pollfd end{pidfd, POLLIN, 0};
            int ready;
            while ((ready = poll(&end, 1, options.limit_ms)) < 0 && errno == EINTR) {
            }
            if (ready == 0) {
                run.timed_out = true;
                kill(pid, SIGKILL);
            }
            close(pidfd);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A run killed at the limit reports 128 + 9 = 137, with timed_out set.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errors_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

} // namespace host
