/*
 * Appends a line of timings for each recorded picture to a stats file; the open file doubles as
 * the switch, so without one, recording and closing do nothing.
 */
#include "host/frame_stats.h"

#include <ctime>

namespace host {
namespace {

uint64_t ClockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

} // namespace

void FrameStatsOpen(FrameStats& stats, const char* path) {
    if (path && *path)
        stats.out = std::fopen(path, "w");
    if (stats.out)
        std::setvbuf(stats.out, nullptr, _IOLBF, 0);
}

FrameClock FrameStatsNow() {
    // The processor time is the calling thread's own, so a start and its FrameStatsRecord must
    // come from the same thread.
    return {ClockNs(CLOCK_MONOTONIC), ClockNs(CLOCK_THREAD_CPUTIME_ID)};
}

void FrameStatsRecord(FrameStats& stats, FrameClock start, const std::vector<Rect>& damage) {
    if (!stats.out)
        return;
    // Taken before anything is printed, so that writing the line is not part of the cost.
    FrameClock end = FrameStatsNow();
    uint64_t unix_ns = ClockNs(CLOCK_REALTIME);
    if (!stats.first_written) {
        std::fprintf(stats.out, "first_frame_unix_ns %llu\n",
                     static_cast<unsigned long long>(unix_ns));
        stats.first_written = true;
    }
    long pixels = 0;
    for (const Rect& r : damage)
        pixels += long{r.w} * r.h;
    // Times are cut to whole microseconds: 1999 ns is written as 1.
    std::fprintf(stats.out, "frame %llu %llu %ld %llu\n",
                 static_cast<unsigned long long>((end.wall_ns - start.wall_ns) / 1000),
                 static_cast<unsigned long long>((end.cpu_ns - start.cpu_ns) / 1000), pixels,
                 static_cast<unsigned long long>(unix_ns));
}

void FrameStatsClose(FrameStats& stats) {
    if (stats.out)
        std::fclose(stats.out);
    stats.out = nullptr;
}

} // namespace host
