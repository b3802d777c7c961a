// frame_bench: the host's picture tracking alone, without a window, in
// microseconds: a whole screen changed, the title clock's rows changed, and
// nothing changed (the rows marked, compared and found equal).

#include "bench/measure.h"
#include "host/frame_damage.h"

#include <cstring>
#include <memory>

// Times the host's frame tracker on a 640 by 480 picture held in memory. One video page and one
// tracker serve all three measurements, and every update leaves the tracker in step with the
// pixels. The last measurement depends on that, since it writes no pixels and must find the marked
// rows equal.
int main() {
    auto video = std::make_unique<machine::Video>();
    video->graphics = 1;
    video->width = 640;
    video->height = 480;
    for (int i = 0; i < 16; ++i) {
        video->palette[i] = static_cast<uint8_t>(i);
        video->dac[i] = {static_cast<uint8_t>(i * 4), 0, 0};
    }
    machine::MouseState mouse;
    host::FrameTracker tracker;
    // Gives the tracker its first picture untimed, so that cost stays out of the figures.
    host::FrameUpdate(tracker, *video, mouse, {});
    int colour = 0;
    bench::Report("frame_update_full_screen_us", bench::Measure(200, [&] {
                      // The colour changes on every pass, 15 going back to 0, so no pass repeats
                      // the picture before it.
                      colour = (colour + 1) & 15;
                      std::memset(video->pixels[0], colour, sizeof video->pixels[0]);
                      host::FrameUpdate(tracker, *video, mouse, {});
                  }));
    host::RowMarks clock_rows;
    // One bit a row, 32 rows a word: rows 3 to 12 set bits 3 to 12 of word 0, which is 0x1FF8.
    for (int y = 3; y < 13; ++y)
        clock_rows.words[y / 32] |= 1u << (y % 32);
    bench::Report("frame_update_clock_us", bench::Measure(2000, [&] {
                      colour = (colour + 1) & 15;
                      for (int y = 3; y < 13; ++y)
                          std::memset(&video->pixels[0][y * 640 + 560], colour, 70);
                      host::FrameUpdate(tracker, *video, mouse, {}, &clock_rows);
                  }));
    host::RowMarks all;
    for (uint32_t& w : all.words)
        w = ~0u;
    bench::Report("frame_update_unchanged_all_rows_marked_us", bench::Measure(2000, [&] {
                      host::FrameUpdate(tracker, *video, mouse, {}, &all);
                  }));
}
