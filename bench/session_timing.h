#pragma once
// Wall time of whole headless sessions and of other host programs, for the
// benchmarks that compare the machine's work with a host anchor in one run.

#include "host/testing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h> // environ
#include <vector>

namespace bench {

// Milliseconds of one run of argv with `extra` added to our environment;
// -1 when it failed or outlived 60 s.
inline double TimedRun(std::vector<std::string> argv, const std::vector<std::string>& extra = {}) {
    host::RunOptions options;
    options.environment = extra;
    for (char** e = environ; *e; ++e)
        options.environment.emplace_back(*e);
    options.limit_ms = 60000;
    options.output_file = "/dev/null";
    std::string program = argv[0];
    auto start = std::chrono::steady_clock::now();
    host::HostRun run = host::RunCommand(std::move(argv), "/dev/null", options);
    if (run.timed_out || run.status != 0) {
        std::fprintf(stderr, "%s ended with status %d%s\n", program.c_str(), run.status,
                     run.timed_out ? " at its time limit" : "");
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double Minimum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

inline bool AllRan(const std::vector<double>& values) {
    return std::find(values.begin(), values.end(), -1.0) == values.end();
}

} // namespace bench
