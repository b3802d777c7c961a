#pragma once
// The machine's display: two pages of indexed video memory, the display mode,
// and the palette and DAC through which the host shows the visible page. It is
// part of the machine state, so every process of a machine session sees the
// same record; the graphics library writes it and the host reads it.

#include <cstdint>

namespace machine {

inline constexpr int kVideoWidth = 640;
inline constexpr int kVideoHeight = 480;
inline constexpr int kVideoPages = 2;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kDirtyWords = (kVideoHeight + 31) / 32;

enum class Adapter : uint8_t { None, Ega, Vga };

// BIOS video mode numbers as the mode query reports them.
inline constexpr uint8_t kBiosModeText = 0x03;
inline constexpr uint8_t kBiosModeEga = 0x10; // 640 x 350, 16 colours, two pages
inline constexpr uint8_t kBiosModeVga = 0x12; // 640 x 480, 16 colours, one page

struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0; // DAC levels 0 to 63
};

struct TextCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07; // background << 4 | foreground
};

struct Video {
    uint8_t bios_mode = kBiosModeText;
    uint8_t graphics = 0;     // 0 text console, 1 graphics
    int16_t width = 0;        // of the graphics mode: 640
    int16_t height = 0;       // 480 or 350
    uint8_t page_count = 1;   // pages the graphics mode has
    uint8_t visual_page = 0;  // page the display shows
    uint8_t palette[16] = {}; // palette register -> DAC entry
    Rgb6 dac[256] = {};       // DAC entries, 0 to 63 per level
    uint32_t generation = 0;  // bumped by every change the display must show
    uint8_t pixels[kVideoPages][kVideoWidth * kVideoHeight] = {};
    // The rows of each page drawn since the host last looked, bit y % 32 of
    // word y / 32: marked after the pixels were written, taken by the host
    // before it compares them, so no change is ever missed.
    uint32_t dirty_rows[kVideoPages][kDirtyWords] = {};

    // The 80 x 25 text console.
    TextCell text[kTextRows][kTextColumns] = {};
    uint8_t cursor_row = 0, cursor_column = 0;
    uint8_t text_attr = 0x07; // attribute of newly written characters
};

// The page the display shows: the first, should the record name one the
// mode or the memory does not have.
inline int VisiblePage(const Video& v) {
    return v.visual_page < v.page_count && v.visual_page < kVideoPages ? v.visual_page : 0;
}

// The pixel row y of a page, for drawing code that has already clipped.
inline uint8_t* VideoRow(Video& v, int page, int y) {
    return &v.pixels[page][y * kVideoWidth];
}

} // namespace machine
