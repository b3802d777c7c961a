// What a new machine session starts with, from its options: the same for a
// machine in shared memory and for the web edition's in the page.

#include "platform/machine/internal.h"

#include <cstdio>
#include <ctime>
#include <new>
#include <string>

namespace machine {
namespace {

// "1994-06-15 09:30:00" as milliseconds since 1970; 0 when it is not one.
int64_t ParseClock(const std::string& text) {
    std::tm tm{};
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
        return 0;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

} // namespace

State& FreshState(void* memory, const Options& options) {
    State& s = *new (memory) State{};
    s.adapter = options.adapter;
    s.mouse.present = options.mouse_present ? 1 : 0;
    s.virtual_time = options.virtual_time ? 1 : 0;
    s.free_memory = options.free_memory;
    s.clock.epoch_ms = ParseClock(options.clock);
    s.clock.real_start_ns = MonotonicNs();
    return s;
}

} // namespace machine
