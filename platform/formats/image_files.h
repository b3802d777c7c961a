#pragma once
// Pictures as the graphics library's image blocks (16-bit width - 1 and
// height - 1, then per row the bit planes 3, 2, 1, 0 of (width + 7) / 8 bytes,
// most significant bit leftmost, then two trailing bytes).
//
// Icons (.ICN): the 518-byte block of 32 x 32 pixels.
// Pictures (.TCI, single-image layout): a 16-bit block size, then the block.
// The build's compilers write these bytes and the programs check the icons
// they read with the same functions, which never touch a file.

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
// Whether a block holds at least the pixels its own header promises, so that
// putting it reads nothing past it.
bool BlockHoldsItsPixels(std::span<const uint8_t> block);
std::vector<uint8_t> ImageBlock(const Picture& picture);
// Reads the block at the start of `bytes`; its size must be the whole span.
Result<Picture> ReadImageBlock(std::span<const uint8_t> bytes, std::string_view file,
                               size_t offset);

// Exactly 518 bytes of a 32 x 32 block.
Result<Picture> ReadIconBytes(std::span<const uint8_t> bytes, std::string_view file);
// True when the bytes are an icon: a shorter file would leave part of the
// picture undefined, and a block of another size would make the graphics
// library read past it.
bool IsIconBlock(std::span<const uint8_t> bytes);

std::vector<uint8_t> PictureBytes(const Picture& picture);
Result<Picture> ReadPictureBytes(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
