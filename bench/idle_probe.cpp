// idle_probe: a program that waits as the system's programs do, polling the
// mouse and the keyboard in a tight loop with graphics open. Each key it reads
// is timed from the moment the machine delivered it; at Esc it closes
// graphics and prints "input_latency_us: N" (the median of the keys before)
// and the largest as "input_latency_max_us: N".

#include "platform/dos/dos.h"
#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "platform/machine/session.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

} // namespace

int main() {
    gfx::registerbgidriver(gfx::kBuiltinDriver);
    int driver = gfx::DETECT, mode = 0;
    gfx::initgraph(&driver, &mode, "");
    if (gfx::graphresult() != gfx::grOk) {
        dos::printf("idle_probe: no graphics\n");
        return 1;
    }
    machine::MouseReset();
    machine::MouseShowPointer();
    std::vector<int64_t> latencies_us;
    for (;;) {
        machine::MouseRead();
        if (!machine::kbhit())
            continue;
        int64_t seen_ns = MonotonicNs();
        int key = machine::getch();
        latencies_us.push_back((seen_ns - machine::InputDeliveredNs()) / 1000);
        if (key == 27)
            break;
        if (key == 0)
            machine::getch();
    }
    gfx::closegraph();
    latencies_us.pop_back(); // the Esc that ended it
    if (latencies_us.empty())
        return 0;
    std::sort(latencies_us.begin(), latencies_us.end());
    dos::printf("input_latency_us: %lld\n",
                static_cast<long long>(latencies_us[latencies_us.size() / 2]));
    dos::printf("input_latency_max_us: %lld\n", static_cast<long long>(latencies_us.back()));
    return 0;
}
