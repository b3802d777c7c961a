#pragma once
// Inside the graphics library: its program-wide state, one record, and the
// helpers the drawing files share. Not for callers of the library.

#include "platform/graphics/chr_format.h"
#include "platform/graphics/driver_format.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

inline constexpr int kFontCount = 11; // 0 bitmap, 1 to 10 stroked

struct FontFailure {
    int code = grOk; // grOk: not tried, or loaded
    std::string message;
};

struct Library {
    // Errors: graphresult's code, and what grapherrormsg says for it.
    int result = grOk;
    int detail_code = grOk;
    std::string detail;

    // Driver and mode.
    std::optional<DriverData> registered; // built into the program
    DriverData driver;
    bool open = false;
    int driver_number = 0, mode = 0;
    int max_x = 639, max_y = 479;
    int pages = 1;
    int active_page = 0;
    int x_aspect = 10000, y_aspect = 10000;
    uint8_t saved_bios_mode = machine::kBiosModeText; // what restorecrtmode returns to

    // Drawing state.
    ViewPort view{0, 0, 639, 479, 1};
    int colour = 15;
    int bk_colour = 0;
    int fill_style = SOLID_FILL, fill_colour = 15;
    std::array<uint8_t, 8> user_fill{};
    uint16_t line_pattern = 0xFFFF;
    int line_style = SOLID_LINE, thickness = NORM_WIDTH;
    uint16_t user_line = 0xFFFF;
    int write_mode = COPY_PUT;
    int cp_x = 0, cp_y = 0; // current position, viewport-relative

    // Text.
    int font = DEFAULT_FONT, direction = HORIZ_DIR, size = 1;
    int h_justify = LEFT_TEXT, v_justify = TOP_TEXT;
    std::array<std::optional<StrokeFont>, kFontCount> fonts;
    std::array<FontFailure, kFontCount> font_failures; // not tried again until initgraph

    // Scratch space of the flood fill, kept to spare an allocation per call.
    std::vector<uint8_t> fill_marks;
};

Library& Lib();

// Records an error for graphresult; `detail` is grapherrormsg's text for it.
void SetError(int code, std::string detail = {});

// The rectangle drawing may touch, in absolute screen pixels: the viewport
// when clipping is on, always within the screen; and the page drawn on. Each
// drawing call takes it once.
struct Clip {
    int left = 0, top = 0, right = -1, bottom = -1;
    uint8_t* page = nullptr; // the active page
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Empty() const { return left > right || top > bottom; }
    uint8_t* Row(int y) const { return page + y * machine::kVideoWidth; }
};
Clip CurrentClip();
Clip ScreenClip();

// Writes one absolute pixel inside `clip` in the given write mode (COPY_PUT,
// XOR_PUT, OR_PUT, AND_PUT, NOT_PUT).
inline void PlotPixel(const Clip& clip, int x, int y, int colour, int mode) {
    if (!clip.Contains(x, y))
        return;
    uint8_t& p = clip.Row(y)[x];
    uint8_t c = static_cast<uint8_t>(colour & 15);
    switch (mode) {
    case XOR_PUT:
        p = static_cast<uint8_t>((p ^ c) & 15);
        break;
    case OR_PUT:
        p = static_cast<uint8_t>((p | c) & 15);
        break;
    case AND_PUT:
        p = static_cast<uint8_t>(p & c);
        break;
    case NOT_PUT:
        p = static_cast<uint8_t>(~c & 15);
        break;
    default:
        p = c;
    }
}

// Fills absolute row y from x1 to x2 (inclusive, clipped) with the current
// fill style: pattern bits aligned to screen pixels.
void FillSpan(const Clip& clip, int y, int x1, int x2);
// The fill pattern of the current style (all ones for solid).
const std::array<uint8_t, 8>& FillPattern();

// Pixels a shape sets, in absolute coordinates. Lines, rectangles and
// polylines collect their pixels first so that in XOR mode a pixel shared by
// two strokes (a corner, a thick line's overlap) changes exactly once.
struct PixelSet {
    std::vector<uint32_t> offsets; // y * 640 + x, inside the clip
    void Add(const Clip& clip, int x, int y) {
        if (clip.Contains(x, y))
            offsets.push_back(static_cast<uint32_t>(y * machine::kVideoWidth + x));
    }
};
// Draws a line (absolute) with the current line style, thickness and write
// mode; into `set` when given, else straight onto the page.
void StrokeLine(const Clip& clip, int x1, int y1, int x2, int y2, PixelSet* set);
// Writes a collected set once per pixel in the current colour and write mode.
void WritePixelSet(PixelSet& set);
// A solid line one pixel wide in copy mode (absolute), whatever the line
// style: the strokes of the stroked fonts.
void PlainLine(const Clip& clip, int x1, int y1, int x2, int y2, int colour);

// Reads a file of the current DOS directory, or of `dos_directory` when it is
// not empty, through the DOS services and by their rules for names. Sets
// `where` to the DOS form of the directory searched, for messages.
std::optional<std::vector<uint8_t>> ReadDosFile(std::string_view dos_directory,
                                                std::string_view name, std::string* where);

// Loads stroked font `font` (1 to 10) if needed; false when it cannot be had,
// after recording the error.
bool EnsureFont(int font);
// Forgets loaded fonts and failures (initgraph and closegraph).
void ForgetFonts();

// The default state after initgraph or graphdefaults.
void ResetDrawingState();

} // namespace gfx
