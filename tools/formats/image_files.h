#pragma once
// Pictures as the graphics library's image blocks (16-bit width - 1 and
// height - 1, then per row the bit planes 3, 2, 1, 0 of (width + 7) / 8 bytes,
// most significant bit leftmost, then two trailing bytes), written from grids
// of hex digits: one digit a pixel, its palette index 0 to F.
//
// Icons (.ICN): exactly 32 rows of 32 digits, compiled to the 518-byte block.
// Pictures (.TCI, single-image layout): "size W H", then H rows of W digits,
// compiled to a 16-bit block size followed by the block.

#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kIconSide = 32;
inline constexpr size_t kIconBytes = 518;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row-major palette indices
    bool operator==(const Picture&) const = default;
};

// 6 + 4 x ((width + 7) / 8) x height.
size_t ImageBlockSize(int width, int height);
std::vector<uint8_t> ImageBlock(const Picture& picture);
// Reads the block at the start of `bytes`; its size must be the whole span.
Result<Picture> ReadImageBlock(std::span<const uint8_t> bytes, std::string_view file,
                               size_t offset);

Result<Picture> ParseIconSource(std::string_view text, std::string_view file);
Result<Picture> ReadIconBytes(std::span<const uint8_t> bytes, std::string_view file);

Result<Picture> ParsePictureSource(std::string_view text, std::string_view file);
std::vector<uint8_t> PictureBytes(const Picture& picture);
Result<Picture> ReadPictureBytes(std::span<const uint8_t> bytes, std::string_view file);

// The grid of hex digits, with a "size W H" line first when `with_size`.
std::string GridSource(const Picture& picture, bool with_size);

} // namespace formats
