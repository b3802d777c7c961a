// Image blocks in the planar 16-colour layout of the icon files: a header of
// width - 1 and height - 1, then per row four bit planes (3, 2, 1, 0), most
// significant bit leftmost, then two unused bytes. Video memory holds one byte
// a pixel, so blocks are converted eight pixels at a time on the way.

#include "platform/base/little_endian.h"
#include "platform/graphics/library.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx {
namespace {

// In a little-endian word the lowest byte comes first in memory, which makes it the leftmost
// pixel. With the other byte order, the copies between words and pixel lines would mirror each
// group of eight.
static_assert(std::endian::native == std::endian::little, "eight pixels are handled as one word");

// Spread[b]: eight pixel bytes, pixel k (leftmost first) = bit 7 - k of b.
struct SpreadTable {
    // For b = 0x81 the word is 0x0100000000000001: the first and last pixels are 1, the rest 0.
    uint64_t word[256];
    constexpr SpreadTable() : word{} {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k))
                    word[b] |= uint64_t{1} << (8 * k);
    }
};
constexpr SpreadTable kSpread;

// Bit `plane` of eight pixel bytes, gathered into one byte, leftmost pixel in
// the most significant bit. The multiplication moves the bit of pixel j to
// bit 63 - j without carries.
inline uint8_t GatherPlane(uint64_t pixels, int plane) {
    // The mask leaves at most one bit per byte, which the multiplication relies on. A set leftmost
    // pixel alone gives 0x80, a set rightmost one alone 0x01.
    uint64_t bits = (pixels >> plane) & 0x0101010101010101ull;
    return static_cast<uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

// All four edges are inclusive, hence the + 1 wherever a width or height is taken.
struct Rect {
    int left, top, right, bottom;
};

Rect Normalised(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

} // namespace

// Corners may come in any order. An area of 37 x 13 needs 5 bytes per plane row, so 6 + 4 x 5 x 13
// = 266 bytes.
unsigned long imagesize(int left, int top, int right, int bottom) {
    Rect r = Normalised(left, top, right, bottom);
    unsigned long width = static_cast<unsigned long>(r.right - r.left) + 1;
    unsigned long height = static_cast<unsigned long>(r.bottom - r.top) + 1;
    return 6 + 4 * ((width + 7) / 8) * height;
}

void getimage(int left, int top, int right, int bottom, void* block) {
    if (!block)
        return;
    const Library& lib = Lib();
    Rect r = Normalised(left, top, right, bottom);
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    const int plane_bytes = (width + 7) / 8;
    auto* out = static_cast<uint8_t*>(block);
    base::Set16(out, width - 1);
    base::Set16(out + 2, height - 1);
    uint8_t* rows = out + 4;
    const size_t row_bytes = 4 * static_cast<size_t>(plane_bytes);
    Clip screen = ScreenClip();
    int ax = r.left + lib.view.left, ay = r.top + lib.view.top;
    // Pixels off the screen read as colour 0.
    int x1 = std::max(ax, screen.left), x2 = std::min(ax + width - 1, screen.right);
    std::vector<uint8_t> line(static_cast<size_t>(plane_bytes) * 8, 0);
    for (int row = 0; row < height; ++row) {
        int y = ay + row;
        std::fill(line.begin(), line.end(), 0);
        if (lib.open && y >= screen.top && y <= screen.bottom && x1 <= x2)
            std::memcpy(&line[static_cast<size_t>(x1 - ax)], screen.Row(y) + x1,
                        static_cast<size_t>(x2 - x1 + 1));
        uint8_t* planes = rows + static_cast<size_t>(row) * row_bytes;
        for (int group = 0; group < plane_bytes; ++group) {
            uint64_t pixels;
            std::memcpy(&pixels, &line[static_cast<size_t>(group) * 8], 8);
            for (int plane = 0; plane < 4; ++plane)
                planes[static_cast<size_t>((3 - plane) * plane_bytes + group)] =
                    GatherPlane(pixels, plane);
        }
    }
    uint8_t* trailer = rows + static_cast<size_t>(height) * row_bytes;
    trailer[0] = trailer[1] = 0;
}

void putimage(int left, int top, const void* block, int operation) {
    const Library& lib = Lib();
    if (!block || !lib.open)
        return;
    const auto* in = static_cast<const uint8_t*>(block);
    const int width = base::Get16(in) + 1, height = base::Get16(in + 2) + 1;
    const int plane_bytes = (width + 7) / 8;
    const size_t row_bytes = 4 * static_cast<size_t>(plane_bytes);
    Clip clip = CurrentClip();
    int ax = left + lib.view.left, ay = top + lib.view.top;
    int x1 = std::max(ax, clip.left), x2 = std::min(ax + width - 1, clip.right);
    int y1 = std::max(ay, clip.top), y2 = std::min(ay + height - 1, clip.bottom);
    if (x1 > x2 || y1 > y2)
        return;
    std::vector<uint8_t> line(static_cast<size_t>(plane_bytes) * 8);
    for (int y = y1; y <= y2; ++y) {
        const uint8_t* planes = in + 4 + static_cast<size_t>(y - ay) * row_bytes;
        for (int group = 0; group < plane_bytes; ++group) {
            uint64_t pixels = 0;
            for (int plane = 0; plane < 4; ++plane)
                pixels |=
                    kSpread.word[planes[static_cast<size_t>((3 - plane) * plane_bytes + group)]]
                    << plane;
            std::memcpy(&line[static_cast<size_t>(group) * 8], &pixels, 8);
        }
        const uint8_t* src = &line[static_cast<size_t>(x1 - ax)];
        uint8_t* dst = clip.Row(y) + x1;
        const int n = x2 - x1 + 1;
        switch (operation) {
        case XOR_PUT:
            for (int i = 0; i < n; ++i)
                dst[i] ^= src[i];
            break;
        case OR_PUT:
            for (int i = 0; i < n; ++i)
                dst[i] |= src[i];
            break;
        case AND_PUT:
            for (int i = 0; i < n; ++i)
                dst[i] &= src[i];
            break;
        case NOT_PUT:
            for (int i = 0; i < n; ++i)
                dst[i] = static_cast<uint8_t>(~src[i] & 15);
            break;
        default:
            std::memcpy(dst, src, static_cast<size_t>(n));
        }
    }
    machine::VideoRowsChanged(lib.active_page, y1, y2);
}

} // namespace gfx
