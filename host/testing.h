#pragma once
// Test support for whole runs of the host: starts the build tree's karvel
// (KARVEL_BUILD_DIR/karvel) with the given arguments and waits for it. Link
// karvel_host_testing and add_dependencies(<your test> karvel).

#include <string>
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

} // namespace host
