#pragma once
// The window's picture kept up to date by what changed: the tracker keeps the
// picture it last made with the state it was made from (the visible page's
// indices, the colours, the console's cells, the pointer and the cursor), so
// that an update converts only the pixels that differ and says where they
// are. A title clock that ticks costs a few hundred pixels, not a frame.

#include "host/frame.h"
#include "platform/machine/state.h"

#include <cstdint>
#include <vector>

namespace host {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rows of the shown page marked as drawn since the last look.
struct RowMarks {
    uint32_t words[machine::kDirtyWords] = {};
};
// Takes (and clears) the marks of the page the display shows.
RowMarks TakeRowMarks(machine::Video& video);

struct FrameTracker {
    Frame frame; // the whole picture, 32-bit, at the display's own size
    bool valid = false;
    bool text = false;
    uint32_t colours[16] = {};
    uint64_t pairs[256] = {}; // two neighbouring pixels' colours, the left one low

    std::vector<uint8_t> shown; // graphics: the visible page's indices as converted
    int shown_page = -1;
    // Text: the look of each cell as drawn (character, attribute, and whether
    // the blink hid it, the cursor or the pointer was on it).
    std::vector<uint32_t> cells;
    bool pointer_drawn = false; // graphics: the arrow is in the picture
    int pointer_x = 0, pointer_y = 0;
};

// Rectangles past this count are merged into their bounding box.
inline constexpr size_t kMaxDamageRects = 16;

// Brings the picture up to date; the rectangles that changed, in picture
// pixels (the whole picture after a change of mode, size or colours). With
// marks, only the marked rows are compared (all of them after a page flip).
std::vector<Rect> FrameUpdate(FrameTracker& tracker, const machine::Video& video,
                              const machine::MouseState& mouse, const FrameLook& look,
                              const RowMarks* marks = nullptr);

} // namespace host
