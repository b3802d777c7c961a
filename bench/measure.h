#pragma once
// Timing for the benchmark programs: the best of several rounds, printed as
// one "name: value" line.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace bench {

// Best time of `rounds` rounds of `count` calls, in microseconds per call.
inline double Measure(int count, const std::function<void()>& body, int rounds = 7) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            body();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / count);
    }
    return best;
}

inline void Report(const char* name, double value) {
    std::printf("%s: %.2f\n", name, value);
}

} // namespace bench
