#pragma once
// Pictures of the screen: what a video memory shows, as an indexed picture,
// written to and read from PNG files (libpng; link karvel_graphics_png). Used
// for screenshots, golden pictures in tests and the generated picture sheets.

#include "platform/machine/video.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;                 // width x height palette indices, rows top down
    std::vector<std::array<uint8_t, 3>> palette; // 8-bit red, green, blue of each index
};

// What the display shows: in a graphics mode the visible page (width x height
// of the mode) with the palette registers resolved through the DAC; in text
// mode the 80 x 25 console drawn with the 8 x 16 console font (640 x 400) in
// the 16 standard text colours, without the cursor.
IndexedPicture PictureOfVideo(const machine::Video& video);

// Writes an indexed PNG (4 bits a pixel when the palette has at most 16
// entries). False, with a message, when the file cannot be written.
bool WritePng(const std::string& path, const IndexedPicture& picture, std::string* error = nullptr);
bool WriteVideoPng(const std::string& path, const machine::Video& video,
                   std::string* error = nullptr);
// Reads an indexed PNG with its palette indices as stored. Pictures of other
// colour types are refused, since their indices cannot be compared.
std::optional<IndexedPicture> ReadPng(const std::string& path, std::string* error = nullptr);

// 6-bit DAC level to 8 bits, rounded: 21 gives 85, 42 gives 170, 63 gives 255.
inline uint8_t Level8(uint8_t level6) {
    return static_cast<uint8_t>(((level6 & 63) * 255 + 31) / 63);
}

} // namespace gfx
