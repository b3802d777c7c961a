/*
 * Keeps a 32-bit picture in step with video memory and reports the rectangles that changed.
 * FrameUpdate picks text or graphics on each call; either path compares the screen with the copy
 * in the tracker, redraws what differs and passes the areas to Add. Reset starts the picture
 * afresh when the old one cannot be built on. In graphics the arrow is laid over the finished
 * rows, while in text the pointer is part of a cell's look. Row marks are to be taken before the
 * update that uses them, so that later drawing is marked for the next one.
 */
#include "host/frame_damage.h"

#include "platform/graphics/console_font.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace host {
namespace {

// The pointer: X outline, o fill, hot spot at the top left.
constexpr const char* kArrow[] = {
    "X",        "XX",       "XoX",       "XooX",       "XoooX",       "XooooX",
    "XoooooX",  "XooooooX", "XoooooooX", "XooooooooX", "XoooooXXXXX", "XooXooX",
    "XoX XooX", "XX  XooX", "X    XooX", "     XooX",  "      XX",
};
// The width is that of the longest row; shorter rows end at their terminator, where DrawArrow
// stops.
constexpr int kArrowWidth = 11, kArrowHeight = static_cast<int>(std::size(kArrow));
constexpr int kCellWidth = 8, kCellHeight = 16;

// The 16 colours of the text console (default palette through the default DAC).
constexpr uint32_t kTextColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// Scales 0..63 to 0..255 with rounding: 21 gives 85 (0x55), 42 gives 170 (0xAA) and 63 gives 255,
// the levels used in the text colours above.
uint8_t Level8(uint8_t level6) {
    return static_cast<uint8_t>(((level6 & 63) * 255 + 31) / 63);
}

// A mode the video memory cannot hold is shown as the console, never read.
bool IsText(const machine::Video& v) {
    return !v.graphics || v.width <= 0 || v.height <= 0 || v.width > machine::kVideoWidth ||
           v.height > machine::kVideoHeight;
}

// Adds a rectangle, merged with the last when it continues it downwards (a
// band of changed rows becomes one rectangle), keeping the list short.
void Add(std::vector<Rect>& rects, Rect r) {
    // PointerRect returns an empty rectangle for an arrow wholly outside the picture.
    if (r.w <= 0 || r.h <= 0)
        return;
    auto unite = [](Rect& box, const Rect& q) {
        int x2 = std::max(box.x + box.w, q.x + q.w), y2 = std::max(box.y + box.h, q.y + q.h);
        box.x = std::min(box.x, q.x);
        box.y = std::min(box.y, q.y);
        box.w = x2 - box.x;
        box.h = y2 - box.y;
    };
    // Only the rows have to meet; the columns may differ, and the box grows over both. {10, 5, 4,
    // 1} followed by {30, 6, 2, 1} becomes {10, 5, 22, 2}.
    if (!rects.empty() && rects.back().y + rects.back().h == r.y) {
        unite(rects.back(), r);
        return;
    }
    rects.push_back(r);
    if (rects.size() <= kMaxDamageRects)
        return;
    // The seventeenth rectangle folds the list into one box. That may repaint unchanged pixels but
    // leaves out no changed one.
    Rect box = rects.front();
    for (const Rect& q : rects)
        unite(box, q);
    rects.assign(1, box);
}

void Reset(FrameTracker& t, int width, int height, bool text) {
    t.valid = true;
    t.text = text;
    t.frame.width = width;
    t.frame.height = height;
    t.frame.argb.assign(static_cast<size_t>(width * height), 0xFF000000u);
    t.shown.assign(text ? 0 : static_cast<size_t>(width * height), 0);
    // UpdateText builds its keys from bits 0 to 17, so no cell can match this value and each is
    // drawn at the next update.
    t.cells.assign(text ? machine::kTextRows * machine::kTextColumns : 0, 0xFFFFFFFFu);
    t.pointer_drawn = false;
    t.shown_page = -1;
}

// ---- Graphics --------------------------------------------------------------------

void ConvertRow(FrameTracker& t, const uint8_t* source, int y, int x1, int x2) {
    uint32_t* __restrict out = &t.frame.argb[static_cast<size_t>(y * t.frame.width)];
    uint8_t* kept = &t.shown[static_cast<size_t>(y * t.frame.width)];
    // When the arrow is taken off, the source is the kept row itself: there is nothing to copy,
    // and memcpy must not be given overlapping memory.
    if (kept != source)
        std::memcpy(kept + x1, source + x1, static_cast<size_t>(x2 - x1));
    // Two pixels a lookup, from the kept copy, so that no store can alias
    // the source (measured: 190 us a screen for the plain loop, see frame_bench).
    const uint64_t* pairs = t.pairs;
    const uint8_t* __restrict in = kept;
    int x = x1;
    // Pairs start at even columns. For x1 = 3 and x2 = 8, pixel 3 goes alone, then 4-5 and 6-7 go
    // as pairs.
    if (x < x2 && (x & 1)) {
        out[x] = t.colours[in[x] & 15];
        ++x;
    }
    for (; x + 2 <= x2; x += 2) {
        // The left pixel is the low half of the index and of the 64-bit entry, so on a
        // little-endian machine the copy puts it at the lower address.
        uint64_t two = pairs[(in[x] & 15) | (in[x + 1] & 15) << 4];
        std::memcpy(out + x, &two, 8);
    }
    if (x < x2)
        out[x] = t.colours[in[x] & 15];
}

// Clips the arrow's box to the picture: at x = 635 in a 640-pixel row 5 columns remain, at x = -4
// the last 7.
Rect PointerRect(const FrameTracker& t, int x, int y) {
    int x2 = std::min(x + kArrowWidth, t.frame.width),
        y2 = std::min(y + kArrowHeight, t.frame.height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    return {x, y, std::max(x2 - x, 0), std::max(y2 - y, 0)};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Draws into the picture alone. `shown` keeps the pixels beneath the arrow, and they are restored
// from there.
void DrawArrow(Frame& f, int left, int top) {
    for (int y = 0; y < kArrowHeight && top + y < f.height; ++y)
        for (int x = 0; kArrow[y][x] && left + x < f.width; ++x) {
            char c = kArrow[y][x];
            if (c != ' ' && top + y >= 0 && left + x >= 0)
                f.argb[static_cast<size_t>((top + y) * f.width + left + x)] =
                    c == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
}

void UpdateGraphics(FrameTracker& t, const machine::Video& v, const machine::MouseState& m,
                    const RowMarks* marks, std::vector<Rect>& rects) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        const machine::Rgb6& c = v.dac[v.palette[i]];
        colours[i] =
            0xFF000000u | uint32_t{Level8(c.r)} << 16 | uint32_t{Level8(c.g)} << 8 | Level8(c.b);
    }
    // A new palette leaves the indices as they were, so comparing rows would find nothing; changed
    // colours therefore force a full conversion.
    bool whole = !t.valid || t.text || t.frame.width != v.width || t.frame.height != v.height ||
                 std::memcmp(colours, t.colours, sizeof colours) != 0;
    if (whole) {
        Reset(t, v.width, v.height, false);
        std::memcpy(t.colours, colours, sizeof colours);
        for (int i = 0; i < 256; ++i)
            t.pairs[i] = uint64_t{colours[i >> 4]} << 32 | colours[i & 15];
    }
    int page = machine::VisiblePage(v);
    if (page != t.shown_page)
        marks = nullptr; // the other page was drawn unseen
    t.shown_page = page;
    int width = t.frame.width;
    for (int y = 0; y < t.frame.height; ++y) {
        // One bit a row: row 70 is bit 6 of word 2.
        if (!whole && marks && !(marks->words[y / 32] & (1u << (y % 32))))
            continue;
        // Video memory has a fixed row length, but the kept copy is packed to the mode's width, so
        // the two offsets differ in narrower modes.
        const uint8_t* drawn = &v.pixels[page][y * machine::kVideoWidth];
        const uint8_t* kept = &t.shown[static_cast<size_t>(y * width)];
        if (!whole && std::memcmp(drawn, kept, static_cast<size_t>(width)) == 0)
            continue;
        // The program draws on while the row is read: a changed row is taken
        // once, so that the comparison and the scans below see the same
        // pixels (a row drawn back to what was shown between them once sent
        // the scans past its ends).
        uint8_t row[machine::kVideoWidth];
        std::memcpy(row, drawn, static_cast<size_t>(width));
        const uint8_t* source = row;
        if (!whole && std::memcmp(source, kept, static_cast<size_t>(width)) == 0)
            continue;
        int x1 = 0, x2 = width;
        if (!whole) {
            // Neither scan checks its bounds. The comparison just above has proved that the copied
            // row differs somewhere, and that pixel stops both; x2 ends one past the last
            // difference.
            while (source[x1] == kept[x1])
                ++x1;
            while (source[x2 - 1] == kept[x2 - 1])
                --x2;
        }
        ConvertRow(t, source, y, x1, x2);
        Add(rects, {x1, y, x2 - x1, 1});
    }
    // The arrow comes off where it was when it moved, went or was drawn over.
    bool visible = m.present && m.show_counter >= 0;
    Rect old_pointer = PointerRect(t, t.pointer_x, t.pointer_y);
    bool covered = std::any_of(rects.begin(), rects.end(),
                               [&](const Rect& r) { return Overlap(r, old_pointer); });
    // Changed rows may have been converted over part of the arrow, so it is taken off whole and
    // drawn again below. An arrow that is still shown, has not moved and is not covered costs
    // nothing.
    if (t.pointer_drawn && (!visible || m.x != t.pointer_x || m.y != t.pointer_y || covered)) {
        for (int y = old_pointer.y; y < old_pointer.y + old_pointer.h; ++y)
            ConvertRow(t, &t.shown[static_cast<size_t>(y * width)], y, old_pointer.x,
                       old_pointer.x + old_pointer.w);
        Add(rects, old_pointer);
        t.pointer_drawn = false;
    }
    if (visible && !t.pointer_drawn) {
        t.pointer_x = m.x;
        t.pointer_y = m.y;
        DrawArrow(t.frame, m.x, m.y);
        Add(rects, PointerRect(t, m.x, m.y));
        t.pointer_drawn = true;
    }
}

// ---- Text ------------------------------------------------------------------------

void DrawCell(Frame& f, int row, int column, uint8_t ch, uint8_t attr, bool hidden, bool cursor) {
    const uint8_t* glyph = gfx::kConsoleFont8x16[ch];
    // Bit 7 of the attribute is the blink, which leaves three bits for the background: 0x9F is
    // colour 15 on colour 1, blinking.
    uint32_t fg = kTextColours[attr & 15], bg = kTextColours[attr >> 4 & 7];
    if (hidden)
        fg = bg;
    for (int y = 0; y < kCellHeight; ++y) {
        uint32_t* out =
            &f.argb[static_cast<size_t>((row * kCellHeight + y) * f.width + column * kCellWidth)];
        // The cursor is the cell's bottom two lines. It takes its colour from the attribute again,
        // because `fg` equals the background while a blinking character is hidden.
        bool bar = cursor && y >= kCellHeight - 2;
        for (int x = 0; x < kCellWidth; ++x)
            out[x] = bar ? kTextColours[attr & 15] : (glyph[y] & (0x80 >> x)) ? fg : bg;
    }
}

void UpdateText(FrameTracker& t, const machine::Video& v, const machine::MouseState& m,
                const FrameLook& look, std::vector<Rect>& rects) {
    int width = machine::kTextColumns * kCellWidth, height = machine::kTextRows * kCellHeight;
    if (!t.valid || !t.text)
        Reset(t, width, height, true);
    bool pointer = m.present && m.show_counter >= 0;
    // The mouse counts 8 units a cell in both directions, though a cell is drawn 16 pixels high: y
    // = 100 is row 12. Positions past the edge stay in the last cell.
    int pointer_row = std::min(m.y / 8, machine::kTextRows - 1);
    int pointer_column = std::min(m.x / 8, machine::kTextColumns - 1);
    for (int row = 0; row < machine::kTextRows; ++row) {
        int first = -1, last = -1;
        for (int column = 0; column < machine::kTextColumns; ++column) {
            machine::TextCell cell = v.text[row][column];
            if (pointer && row == pointer_row && column == pointer_column) {
                // The AND mask chooses what is kept of the cell and the XOR mask what is flipped.
                // With 0x77FF and 0x7700 the character stays and attribute 0x07 becomes 0x70. This
                // comes before the key is built, so a moved pointer redraws the cell it left and
                // the one it entered.
                uint16_t word = static_cast<uint16_t>(cell.attr << 8 | cell.ch);
                word = static_cast<uint16_t>((word & m.text_screen_mask) ^ m.text_pointer_mask);
                cell = {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
            }
            bool hidden = (cell.attr & 0x80) && !look.blink_on;
            bool cursor = look.cursor_on && row == v.cursor_row && column == v.cursor_column;
            // Holds all that decides the cell's look. A change of blink phase alters bit 16 in
            // blinking cells alone, so the others are not redrawn.
            uint32_t key = uint32_t{cell.ch} | uint32_t{cell.attr} << 8 | uint32_t{hidden} << 16 |
                           uint32_t{cursor} << 17;
            uint32_t& kept = t.cells[static_cast<size_t>(row * machine::kTextColumns + column)];
            if (kept == key)
                continue;
            kept = key;
            DrawCell(t.frame, row, column, cell.ch, cell.attr, hidden, cursor);
            if (first < 0)
                first = column;
            last = column;
        }
        // One rectangle spans the row's first to last changed cell, with unchanged ones between:
        // columns 3 and 10 give x = 24 and a width of 64.
        if (first >= 0)
            Add(rects, {first * kCellWidth, row * kCellHeight, (last - first + 1) * kCellWidth,
                        kCellHeight});
    }
}

} // namespace

RowMarks TakeRowMarks(machine::Video& video) {
    RowMarks marks;
    int page = machine::VisiblePage(video);
    // Reading and clearing are one step, so a mark set meanwhile is either taken now or left for
    // the next call; a separate read and store could lose it. Acquire keeps the pixel reads that
    // follow from moving ahead of it.
    for (int w = 0; w < machine::kDirtyWords; ++w)
        marks.words[w] = __atomic_exchange_n(&video.dirty_rows[page][w], 0u, __ATOMIC_ACQUIRE);
    return marks;
}

std::vector<Rect> FrameUpdate(FrameTracker& tracker, const machine::Video& video,
                              const machine::MouseState& mouse, const FrameLook& look,
                              const RowMarks* marks) {
    std::vector<Rect> rects;
    if (IsText(video))
        UpdateText(tracker, video, mouse, look, rects);
    else
        UpdateGraphics(tracker, video, mouse, marks, rects);
    return rects;
}

} // namespace host
