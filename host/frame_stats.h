#pragma once
// What each picture cost the host, for the benchmark: with KARVEL_FRAME_STATS
// naming a file, every present appends "frame WALL_US CPU_US PIXELS UNIX_NS"
// (from looking at the display to the picture sent: the time that passed,
// the time the window's thread spent on the processor, the picture pixels
// that changed, and the wall clock when it was sent), and the first one
// "first_frame_unix_ns NS" before it. The file is written a line at a time,
// so that a benchmark may count the pictures while the host runs.

#include "host/frame_damage.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace host {

struct FrameStats {
    std::FILE* out = nullptr;
    bool first_written = false;
};

void FrameStatsOpen(FrameStats& stats, const char* path); // nothing when path is null
struct FrameClock {
    uint64_t wall_ns = 0, cpu_ns = 0;
};
FrameClock FrameStatsNow();
void FrameStatsRecord(FrameStats& stats, FrameClock start, const std::vector<Rect>& damage);
void FrameStatsClose(FrameStats& stats);

} // namespace host
