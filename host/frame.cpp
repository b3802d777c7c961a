#include "host/frame.h"

#include "platform/graphics/console_font.h"
#include "platform/graphics/png.h"

#include <algorithm>
#include <iterator>

namespace host {
namespace {

// The pointer: X outline, o fill, hot spot at the top left.
constexpr const char* kArrow[] = {
    "X",        "XX",       "XoX",       "XooX",       "XoooX",       "XooooX",
    "XoooooX",  "XooooooX", "XoooooooX", "XooooooooX", "XoooooXXXXX", "XooXooX",
    "XoX XooX", "XX  XooX", "X    XooX", "     XooX",  "      XX",
};

constexpr int kCellWidth = 8, kCellHeight = 16;

void DrawCell(gfx::IndexedPicture& p, int row, int column, uint8_t ch, uint8_t attr,
              bool blink_on) {
    const uint8_t* glyph = gfx::kConsoleFont8x16[ch];
    uint8_t fg = attr & 15, bg = attr >> 4 & 7;
    if ((attr & 0x80) && !blink_on)
        fg = bg;
    for (int y = 0; y < kCellHeight; ++y) {
        uint8_t* out =
            &p.pixels[static_cast<size_t>((row * kCellHeight + y) * p.width + column * kCellWidth)];
        for (int x = 0; x < kCellWidth; ++x)
            out[x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
    }
}

// Blinking characters, the software text pointer and the cursor, drawn
// over the console picture in its own colour indices.
void DecorateText(gfx::IndexedPicture& p, const machine::Video& v, const machine::MouseState& m,
                  const FrameLook& look) {
    if (!look.blink_on)
        for (int row = 0; row < machine::kTextRows; ++row)
            for (int column = 0; column < machine::kTextColumns; ++column)
                if (v.text[row][column].attr & 0x80)
                    DrawCell(p, row, column, v.text[row][column].ch, v.text[row][column].attr,
                             false);
    if (m.present && m.show_counter >= 0) {
        int row = std::min(m.y / 8, machine::kTextRows - 1);
        int column = std::min(m.x / 8, machine::kTextColumns - 1);
        const machine::TextCell& cell = v.text[row][column];
        uint16_t word = static_cast<uint16_t>(cell.attr << 8 | cell.ch);
        word = static_cast<uint16_t>((word & m.text_screen_mask) ^ m.text_pointer_mask);
        DrawCell(p, row, column, word & 0xFF, word >> 8, look.blink_on);
    }
    if (look.cursor_on && v.cursor_row < machine::kTextRows &&
        v.cursor_column < machine::kTextColumns) {
        uint8_t fg = v.text[v.cursor_row][v.cursor_column].attr & 15;
        for (int y = kCellHeight - 2; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x)
                p.pixels[static_cast<size_t>((v.cursor_row * kCellHeight + y) * p.width +
                                             v.cursor_column * kCellWidth + x)] = fg;
    }
}

void DrawArrow(Frame& f, int left, int top) {
    int rows = static_cast<int>(std::size(kArrow));
    for (int y = 0; y < rows && top + y < f.height; ++y)
        for (int x = 0; kArrow[y][x] && left + x < f.width; ++x) {
            char c = kArrow[y][x];
            if (c != ' ' && top + y >= 0 && left + x >= 0)
                f.argb[static_cast<size_t>((top + y) * f.width + left + x)] =
                    c == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
}

} // namespace

void ComposeFrame(const machine::Video& video, const machine::MouseState& mouse,
                  const FrameLook& look, Frame* frame) {
    gfx::IndexedPicture p = gfx::PictureOfVideo(video);
    bool text = !video.graphics || video.width <= 0 || video.height <= 0;
    if (text)
        DecorateText(p, video, mouse, look);
    frame->width = p.width;
    frame->height = p.height;
    frame->argb.resize(p.pixels.size());
    uint32_t colours[256] = {};
    for (size_t i = 0; i < p.palette.size() && i < 256; ++i)
        colours[i] = 0xFF000000u | uint32_t{p.palette[i][0]} << 16 |
                     uint32_t{p.palette[i][1]} << 8 | p.palette[i][2];
    for (size_t i = 0; i < p.pixels.size(); ++i)
        frame->argb[i] = colours[p.pixels[i]];
    if (!text && mouse.present && mouse.show_counter >= 0)
        DrawArrow(*frame, mouse.x, mouse.y);
}

} // namespace host
