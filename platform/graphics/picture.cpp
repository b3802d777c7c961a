// What the display shows, as an indexed picture: the graphics page through
// the palette and the DAC, or the text console in the console font. Apart
// from the PNG files so that a build without libpng has it too.

#include "platform/graphics/console_font.h"
#include "platform/graphics/png.h"

namespace gfx {
namespace {

// The 16 colours of the text console (default palette through the default DAC).
constexpr std::array<uint8_t, 3> kTextColours[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

IndexedPicture PictureOfText(const machine::Video& v) {
    IndexedPicture p;
    p.width = machine::kTextColumns * 8;
    p.height = machine::kTextRows * 16;
    p.palette.assign(std::begin(kTextColours), std::end(kTextColours));
    p.pixels.resize(static_cast<size_t>(p.width * p.height));
    for (int row = 0; row < machine::kTextRows; ++row)
        for (int column = 0; column < machine::kTextColumns; ++column) {
            const machine::TextCell& cell = v.text[row][column];
            const uint8_t* glyph = kConsoleFont8x16[cell.ch];
            for (int y = 0; y < 16; ++y) {
                uint8_t* out =
                    &p.pixels[static_cast<size_t>((row * 16 + y) * p.width + column * 8)];
                for (int x = 0; x < 8; ++x)
                    out[x] = (glyph[y] & (0x80 >> x)) ? (cell.attr & 15) : (cell.attr >> 4 & 7);
            }
        }
    return p;
}

} // namespace

IndexedPicture PictureOfVideo(const machine::Video& v) {
    if (!v.graphics || v.width <= 0 || v.height <= 0)
        return PictureOfText(v);
    IndexedPicture p;
    p.width = v.width;
    p.height = v.height;
    for (uint8_t entry : v.palette) {
        const machine::Rgb6& c = v.dac[entry];
        p.palette.push_back({Level8(c.r), Level8(c.g), Level8(c.b)});
    }
    int page = machine::VisiblePage(v);
    p.pixels.resize(static_cast<size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<size_t>(y * p.width + x)] =
                v.pixels[page][y * machine::kVideoWidth + x] & 15;
    return p;
}

} // namespace gfx
