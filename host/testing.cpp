#include "host/testing.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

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

HostRun RunCommand(std::vector<std::string> words, const std::string& errors_file) {
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    HostRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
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
