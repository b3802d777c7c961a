#pragma once
// Test support for whole runs of the host: starts the build tree's karvel
// (KARVEL_BUILD_DIR/karvel) with the given arguments and waits for it. Link
// karvel_host_testing and add_dependencies(<your test> karvel).

#include <string>
#include <sys/types.h>
#include <vector>

namespace host {

struct HostRun {
    int status = -1;        // the exit status; 128 + the signal when it was killed
    std::string errors;     // what it wrote to its standard error
    bool timed_out = false; // killed at RunOptions::limit_ms
};

struct RunOptions {
    std::vector<std::string> environment; // NAME=VALUE, the whole of it; empty: ours
    int limit_ms = -1;                    // killed after this much real time; -1: no limit
    std::string output_file;              // its standard output; empty: ours
};

// Runs the program argv[0] with argv, its standard error going to
// `errors_file` and read back from it.
HostRun RunCommand(std::vector<std::string> argv, const std::string& errors_file,
                   const RunOptions& options = {});
// RunCommand of karvel with `args` (after the program name).
HostRun RunHost(const std::vector<std::string>& args, const std::string& errors_file);

// The build tree's karvel.
std::string HostProgram();

// Starts argv[0] with argv and `environment` (NAME=VALUE, the whole of it;
// empty: ours), its standard output going nowhere and its errors to
// `errors_file`; its process id, or -1.
pid_t StartProgram(std::vector<std::string> argv, std::vector<std::string> environment,
                   const std::string& errors_file);
// Our environment for a host started on a test's own display: without what
// leads to the user's display, session bus, Wayland, runtime and
// configuration folders and sanitizer options, then `more` (NAME=VALUE).
std::vector<std::string> WindowEnvironment(const std::vector<std::string>& more);
// Waits for a process started so: its exit status (128 + the signal when
// killed), or -1 when it had not ended within timeout_ms (it is killed then).
int WaitWithin(pid_t pid, int timeout_ms);

// A virtual X server of the test's own (Xvfb), on the display it says it
// took; `display` is empty when it did not start within timeout_ms.
struct VirtualScreen {
    pid_t server = -1;
    std::string display; // ":N"
};
VirtualScreen StartVirtualScreen(const std::string& geometry, int timeout_ms);
void StopVirtualScreen(VirtualScreen& screen);

} // namespace host
