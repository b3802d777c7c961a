// Viewport, drawing state, pixels, lines, rectangles and bars.

#include "platform/graphics/library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gfx {
namespace {

// Fill patterns of the predefined styles 2 to 11, one byte a row.
constexpr std::array<uint8_t, 8> kFillPatterns[] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // LTSLASH_FILL
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81}, // SLASH_FILL
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81}, // BKSLASH_FILL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}, // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, // CLOSE_DOT_FILL
};
// FillPattern indexes the table by style and treats USER_FILL apart, so there must be one row for
// each style below it.
static_assert(std::size(kFillPatterns) == USER_FILL);

// Line patterns of the predefined styles; bit 15 is the first pixel.
constexpr uint16_t kLinePatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
// setlinestyle indexes this table for each style below USERBIT_LINE.
static_assert(std::size(kLinePatterns) == USERBIT_LINE);

// A line's pixels, from its left end (the top end when vertical): step i lies
// at major + i on the major axis, the minor axis rounded from the exact line.
// Only the steps whose major coordinate lies inside the clip are visited, so
// a line far outside the screen costs nothing.
template <typename Plot>
void TraceLine(const Clip& clip, int x1, int y1, int x2, int y2, Plot plot) {
    // Ordering the ends makes a line drawn backwards visit the same pixels, with step 0 at the
    // same end.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // 64 bits, since the ends may be further apart than an int can hold: -2000000000 to 2000000000
    // is 4000000000.
    int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    // An exact diagonal counts as x-major.
    bool x_major = dx >= std::llabs(dy);
    int64_t n = x_major ? dx : std::llabs(dy);
    int64_t d_minor = x_major ? dy : dx;
    int64_t major0 = x_major ? x1 : std::min(y1, y2);
    // A vertical-major line runs top down whatever its x order.
    int64_t minor0 = x_major ? y1 : (y1 <= y2 ? x1 : x2);
    // The walk now starts at the right end, so x must fall as y grows. For (0,5) to (2,0) it
    // starts at x 2, y 0 with d_minor -2 and ends at x 0, y 5.
    if (!x_major && y1 > y2)
        d_minor = -d_minor;
    int64_t lo = x_major ? clip.left : clip.top, hi = x_major ? clip.right : clip.bottom;
    // Steps before the clip are skipped by calculation, not walked. A line wholly outside along
    // the major axis leaves first > last.
    int64_t first = std::max<int64_t>(0, lo - major0), last = std::min<int64_t>(n, hi - major0);
    if (first > last)
        return;
    // minor offset of step i = round(i x |d| / n), kept as a quotient and a
    // remainder of (2 i |d| + n) / 2n while stepping.
    const int64_t two_n = 2 * n, step = 2 * std::llabs(d_minor), sign = d_minor < 0 ? -1 : 1;
    // For a line from (0,0) to (4,2), two_n is 8 and step is 4. The remainder starts at 4, and the
    // quotient runs 0, 1, 1, 2, 2: halves round away from the starting end.
    int64_t q = 0, r = 0;
    // A single point has n = 0 and must not reach the division.
    if (n > 0) {
        // With far-off ends the product can pass 64 bits, hence the wider type. Starting from the
        // exact value at `first` gives a clipped line the same pixels as the unclipped one.
        __int128 num = static_cast<__int128>(2 * first) * std::llabs(d_minor) + n;
        q = static_cast<int64_t>(num / two_n);
        r = static_cast<int64_t>(num % two_n);
    }
    for (int64_t i = first; i <= last; ++i) {
        int64_t minor = minor0 + sign * q, major = major0 + i;
        plot(static_cast<int>(i), static_cast<int>(x_major ? major : minor),
             static_cast<int>(x_major ? minor : major));
        // The minor distance never exceeds n, so at most one carry happens per step. The test for
        // n > 0 matters for a single point: subtracting a two_n of 0 would loop forever.
        for (r += step; n > 0 && r >= two_n; r -= two_n)
            ++q;
    }
}

// A horizontal line from x_left to x_right (absolute) with a pattern whose
// bit 15 falls on x_left: the fast path of lines, and of the dithered fills
// that draw one such line per row.
void PatternSpan(const Clip& clip, int64_t x_left, int64_t x_right, int y, uint16_t pattern,
                 int colour, int mode) {
    if (y < clip.top || y > clip.bottom)
        return;
    // The ends are cut to the clip before they are narrowed to int; both are inclusive.
    int xa = static_cast<int>(std::max<int64_t>(x_left, clip.left));
    int xb = static_cast<int>(std::min<int64_t>(x_right, clip.right));
    if (xa > xb)
        return;
    uint8_t* row = clip.Row(y);
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    // A solid copy needs no mask, so the whole run is filled at once.
    if (pattern == 0xFFFF && mode == COPY_PUT) {
        std::memset(row + xa, c, static_cast<size_t>(xb - xa + 1));
        return;
    }
    // The pattern turned so that mask[0] falls on xa; then whole periods of 16
    // pixels, which the compiler can do a period at a time.
    uint8_t mask[16];
    // Clipping must not shift the pattern. With x_left -5 and the clip at 0, k0 is 5, so the first
    // visible pixel takes bit 10.
    unsigned k0 = static_cast<unsigned>((xa - x_left) & 15);
    for (unsigned j = 0; j < 16; ++j)
        mask[j] = (pattern & (0x8000 >> ((k0 + j) & 15))) ? 0xFF : 0x00;
    const int n = xb - xa + 1;
    uint8_t* p = row + xa;
    // Pixels under clear pattern bits keep their value in both modes, unlike FillSpan, which
    // writes 0 there.
    auto apply = [&](int count) {
        if (mode == XOR_PUT)
            for (int j = 0; j < count; ++j)
                p[j] = static_cast<uint8_t>(p[j] ^ (c & mask[j]));
        else
            for (int j = 0; j < count; ++j)
                p[j] = static_cast<uint8_t>((c & mask[j]) | (p[j] & ~mask[j]));
    };
    // p advances with the blocks, so the last call continues where they stopped: 37 pixels are two
    // blocks of 16 and a rest of 5.
    for (int done = 0; done + 16 <= n; done += 16, p += 16)
        apply(16);
    apply(n % 16);
}

bool IsOpen() {
    return Lib().open;
}

} // namespace

// The whole active page with inclusive edges, in absolute coordinates.
Clip ScreenClip() {
    const Library& lib = Lib();
    return {0, 0, lib.max_x, lib.max_y, machine::VideoMemory().pixels[lib.active_page]};
}

// A viewport with clipping off still moves the origin but does not narrow the result. One lying
// off the screen can leave left > right or top > bottom, which the drawing functions must take as
// nothing to draw.
Clip CurrentClip() {
    const Library& lib = Lib();
    Clip c = ScreenClip();
    if (lib.view.clip) {
        c.left = std::max(c.left, lib.view.left);
        c.top = std::max(c.top, lib.view.top);
        c.right = std::min(c.right, lib.view.right);
        c.bottom = std::min(c.bottom, lib.view.bottom);
    }
    return c;
}

const std::array<uint8_t, 8>& FillPattern() {
    const Library& lib = Lib();
    // USER_FILL lies one past the end of the table, so it must be handled before the lookup.
    if (lib.fill_style == USER_FILL)
        return lib.user_fill;
    return kFillPatterns[static_cast<size_t>(lib.fill_style)];
}

// Takes absolute coordinates with x1 <= x2; reversed ends draw nothing. The pattern is chosen by
// the low three bits of x and y, so neighbouring spans join without a seam. The write mode plays
// no part.
void FillSpan(const Clip& clip, int y, int x1, int x2) {
    if (y < clip.top || y > clip.bottom)
        return;
    x1 = std::max(x1, clip.left);
    x2 = std::min(x2, clip.right);
    if (x1 > x2)
        return;
    const Library& lib = Lib();
    uint8_t* row = clip.Row(y);
    uint8_t bits = FillPattern()[static_cast<size_t>(y & 7)];
    uint8_t on = static_cast<uint8_t>(lib.fill_colour & 15);
    // All bits set or all clear give one value for the whole row, so no period is needed.
    if (bits == 0xFF || bits == 0x00) {
        std::memset(row + x1, bits ? on : 0, static_cast<size_t>(x2 - x1 + 1));
        return;
    }
    // One period of the row's pattern, then copied along the span.
    uint8_t period[8];
    for (int i = 0; i < 8; ++i)
        period[i] = (bits & (0x80 >> i)) ? on : 0;
    for (int x = x1; x <= x2; ++x)
        row[x] = period[x & 7];
}

// Draws with the current colour, pattern and thickness in absolute coordinates. Given a set, it
// collects the pixels and leaves the page alone until the caller runs WritePixelSet; given null,
// it draws at once.
void StrokeLine(const Clip& clip, int x1, int y1, int x2, int y2, PixelSet* set) {
    const Library& lib = Lib();
    uint16_t pattern = lib.line_pattern;
    int colour = lib.colour, mode = lib.write_mode == XOR_PUT ? XOR_PUT : COPY_PUT;
    auto stroke = [&](int ox, int oy) {
        // PatternSpan writes straight to the page, so the short cut is closed when pixels are
        // being collected.
        if (y1 == y2 && !set) {
            PatternSpan(clip, std::min<int64_t>(x1, x2) + ox, std::max<int64_t>(x1, x2) + ox,
                        y1 + oy, pattern, colour, mode);
            return;
        }
        TraceLine(clip, x1 + ox, y1 + oy, x2 + ox, y2 + oy, [&](int i, int x, int y) {
            // The pattern repeats every 16 steps and starts afresh on each line, including each
            // side of a polygon.
            if (!(pattern & (0x8000 >> (i & 15))))
                return;
            if (set)
                set->Add(clip, x, y);
            else
                PlotPixel(clip, x, y, colour, mode);
        });
    };
    stroke(0, 0);
    if (lib.thickness == THICK_WIDTH) {
        // A thick line is three parallel lines, spread across the minor axis.
        bool x_major =
            std::llabs(static_cast<int64_t>(x2) - x1) >= std::llabs(static_cast<int64_t>(y2) - y1);
        // A mostly horizontal line gets copies above and below, a steep one gets them left and
        // right. The ends are not lengthened along the line.
        stroke(x_major ? 0 : -1, x_major ? -1 : 0);
        stroke(x_major ? 0 : 1, x_major ? 1 : 0);
    }
}

// Uses the given colour and ignores line pattern, thickness and write mode. Coordinates are
// absolute, and reporting the changed rows is left to the caller.
void PlainLine(const Clip& clip, int x1, int y1, int x2, int y2, int colour) {
    TraceLine(clip, x1, y1, x2, y2,
              [&](int, int x, int y) { PlotPixel(clip, x, y, colour, COPY_PUT); });
}

// Writes each collected pixel once, however many strokes reached it. In XOR mode a second write
// would undo the first, as at a corner shared by two sides.
void WritePixelSet(PixelSet& set) {
    const Library& lib = Lib();
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(set.offsets.begin(), set.offsets.end());
    set.offsets.erase(std::unique(set.offsets.begin(), set.offsets.end()), set.offsets.end());
    uint8_t* page = machine::VideoMemory().pixels[lib.active_page];
    uint8_t c = static_cast<uint8_t>(lib.colour & 15);
    for (uint32_t at : set.offsets)
        page[at] = lib.write_mode == XOR_PUT ? static_cast<uint8_t>((page[at] ^ c) & 15) : c;
}

// ---- Viewport and state -----------------------------------------------------------

void setviewport(int left, int top, int right, int bottom, int clip) {
    // Reversed corners leave the old viewport in force. Corners outside the screen are accepted,
    // since the clip is intersected with the screen when drawing.
    Library& lib = Lib();
    if (left > right || top > bottom) {
        SetError(grError);
        return;
    }
    lib.view = {left, top, right, bottom, clip ? 1 : 0};
    // The current position is relative to the viewport, so this puts it at the new top left
    // corner.
    lib.cp_x = lib.cp_y = 0;
}

void getviewsettings(ViewPort* viewport) {
    if (viewport)
        *viewport = Lib().view;
}

// Clears to colour 0 within the viewport even when its clipping is off, which is why it does not
// use CurrentClip. The current position returns to the corner even if graphics is not open.
void clearviewport() {
    Library& lib = Lib();
    lib.cp_x = lib.cp_y = 0;
    if (!IsOpen())
        return;
    Clip clip = ScreenClip();
    clip.left = std::max(clip.left, lib.view.left);
    clip.top = std::max(clip.top, lib.view.top);
    clip.right = std::min(clip.right, lib.view.right);
    clip.bottom = std::min(clip.bottom, lib.view.bottom);
    // The test for an empty clip protects the width: a viewport beyond the right edge would give a
    // negative one, which turns into a huge size_t.
    for (int y = clip.top; y <= clip.bottom && !clip.Empty(); ++y)
        std::memset(clip.Row(y) + clip.left, 0, static_cast<size_t>(clip.right - clip.left + 1));
    machine::VideoChanged();
}

void setcolor(int colour) {
    Lib().colour = colour & 15;
}
int getcolor() {
    return Lib().colour;
}

// Choosing USER_FILL here brings back the pattern last given to setfillpattern.
void setfillstyle(int pattern, int colour) {
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        SetError(grError);
        return;
    }
    Lib().fill_style = pattern;
    Lib().fill_colour = colour & 15;
}

void setfillpattern(const uint8_t pattern[8], int colour) {
    Library& lib = Lib();
    // A null pattern keeps the previous user pattern; style and colour still change.
    if (pattern)
        std::memcpy(lib.user_fill.data(), pattern, 8);
    lib.fill_style = USER_FILL;
    lib.fill_colour = colour & 15;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
    Library& lib = Lib();
    // Both arguments are checked before anything is stored, so a refused call leaves the line
    // style whole.
    if (style < SOLID_LINE || style > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        SetError(grError);
        return;
    }
    lib.line_style = style;
    lib.thickness = thickness;
    // The pattern argument counts only for USERBIT_LINE. StrokeLine reads line_pattern alone, so
    // it must be set for each style.
    if (style == USERBIT_LINE)
        lib.user_line = static_cast<uint16_t>(pattern);
    lib.line_pattern = style == USERBIT_LINE ? lib.user_line : kLinePatterns[style];
}

void setwritemode(int mode) {
    // Other modes are ignored without setting an error.
    if (mode == COPY_PUT || mode == XOR_PUT)
        Lib().write_mode = mode;
}

void moveto(int x, int y) {
    Lib().cp_x = x;
    Lib().cp_y = y;
}
int getx() {
    return Lib().cp_x;
}
int gety() {
    return Lib().cp_y;
}

// ---- Shapes -----------------------------------------------------------------------

void putpixel(int x, int y, int colour) {
    if (!IsOpen())
        return;
    const Library& lib = Lib();
    // Pixels are placed in COPY_PUT whatever the write mode is.
    PlotPixel(CurrentClip(), x + lib.view.left, y + lib.view.top, colour, COPY_PUT);
    machine::VideoRowsChanged(lib.active_page, y + lib.view.top, y + lib.view.top);
}

unsigned getpixel(int x, int y) {
    const Library& lib = Lib();
    int ax = x + lib.view.left, ay = y + lib.view.top;
    // Reads are bounded by the screen, not the viewport, so pixels outside a clipping viewport can
    // still be read. Beyond the screen the result is 0.
    Clip screen = ScreenClip();
    if (!IsOpen() || !screen.Contains(ax, ay))
        return 0;
    return screen.Row(ay)[ax];
}

void line(int x1, int y1, int x2, int y2) {
    if (!IsOpen())
        return;
    const Library& lib = Lib();
    int ox = lib.view.left, oy = lib.view.top;
    Clip clip = CurrentClip();
    // The set guarantees one XOR per pixel across the three strokes; other lines can go straight
    // to the page.
    if (lib.thickness == THICK_WIDTH && lib.write_mode == XOR_PUT) {
        PixelSet set;
        StrokeLine(clip, x1 + ox, y1 + oy, x2 + ox, y2 + oy, &set);
        WritePixelSet(set);
    } else {
        StrokeLine(clip, x1 + ox, y1 + oy, x2 + ox, y2 + oy, nullptr);
    }
    // A thick line spreads one row beyond its ends.
    int64_t top = std::min<int64_t>(y1, y2) + oy - 1, bottom = std::max<int64_t>(y1, y2) + oy + 1;
    machine::VideoRowsChanged(lib.active_page,
                              static_cast<int>(std::clamp<int64_t>(top, -1, 1 << 20)),
                              static_cast<int>(std::clamp<int64_t>(bottom, -1, 1 << 20)));
}

void lineto(int x, int y) {
    Library& lib = Lib();
    // The line is drawn from the old position, which must not be overwritten before. The position
    // moves even if the line was clipped away.
    line(lib.cp_x, lib.cp_y, x, y);
    lib.cp_x = x;
    lib.cp_y = y;
}

void rectangle(int left, int top, int right, int bottom) {
    // The first corner is repeated because drawpoly does not close a path itself.
    int points[] = {left, top, right, top, right, bottom, left, bottom, left, top};
    drawpoly(5, points);
}

void drawpoly(int point_count, const int* points) {
    if (!IsOpen() || point_count < 1 || !points)
        return;
    const Library& lib = Lib();
    int ox = lib.view.left, oy = lib.view.top;
    Clip clip = CurrentClip();
    // One set serves all sides, so corners and overlapping sides are written once.
    PixelSet set;
    // Three points give two segments. A single point still enters the loop once, with j equal to
    // i, and is drawn as a dot.
    for (int i = 0; i + 1 < point_count || i == 0; ++i) {
        int j = point_count > 1 ? i + 1 : i;
        StrokeLine(clip, points[2 * i] + ox, points[2 * i + 1] + oy, points[2 * j] + ox,
                   points[2 * j + 1] + oy, &set);
    }
    WritePixelSet(set);
    machine::VideoChanged();
}

void bar(int left, int top, int right, int bottom) {
    if (!IsOpen())
        return;
    const Library& lib = Lib();
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    Clip clip = CurrentClip();
    // Clipping comes first because the whole-page memset below has no check of its own, and
    // because the rows reported at the end should be those really touched.
    int x1 = std::max(left + lib.view.left, clip.left);
    int x2 = std::min(right + lib.view.left, clip.right);
    int y1 = std::max(top + lib.view.top, clip.top);
    int y2 = std::min(bottom + lib.view.top, clip.bottom);
    if (x1 > x2 || y1 > y2)
        return;
    const auto& pattern = FillPattern();
    bool solid = std::all_of(pattern.begin(), pattern.end(), [](uint8_t b) { return b == 0xFF; });
    if (solid && x1 == 0 && x2 == machine::kVideoWidth - 1) {
        // Whole rows lie back to back in the page.
        std::memset(clip.Row(y1), lib.fill_colour & 15,
                    static_cast<size_t>(machine::kVideoWidth) * static_cast<size_t>(y2 - y1 + 1));
    } else {
        for (int y = y1; y <= y2; ++y)
            FillSpan(clip, y, x1, x2);
    }
    machine::VideoRowsChanged(lib.active_page, y1, y2);
}

} // namespace gfx
