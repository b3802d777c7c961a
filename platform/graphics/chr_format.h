#pragma once
// Stroked font files <NAME>.CHR, a format of our own, written at build time
// by make_fonts and read by settextstyle. A glyph is a list of pen moves and
// strokes on a grid of font units, y up from the baseline.
//
// Layout (integers little-endian):
//   0   24  signature kFontSignature
//   24   2  format version, 1
//   26   4  name, four upper-case letters ("TRIP")
//   30   4  payload size
//   34   4  FNV-1a checksum of the payload
//   38      payload: first character code (1), glyph count (2), capital height
//           in units (1, signed), descent in units (1, signed), pixels per unit
//           at size 1 as 16.16 fixed point (4); per glyph its stroke offset
//           (4) and advance in units (1); then the strokes, three bytes each:
//           op (0 end of glyph, 1 move, 2 draw), x, y (signed units).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

inline constexpr char kFontSignature[] = "KARVEL STROKE FONT\r\n\x1a\0\0";
inline constexpr size_t kFontSignatureSize = 24;
inline constexpr size_t kFontHeaderSize = 38;

struct StrokeOp {
    bool draw = false; // false: move the pen there
    int8_t x = 0, y = 0;
};

struct StrokeGlyph {
    int advance = 0; // units
    std::vector<StrokeOp> ops;
};

struct StrokeFont {
    std::string name; // four letters
    int first = 32;   // character code of glyphs[0]
    std::vector<StrokeGlyph> glyphs;
    int cap_height = 0;     // units from the baseline to the top of a capital
    int descent = 0;        // units below the baseline
    uint32_t scale_q16 = 0; // pixels per unit at size 1, 16.16

    const StrokeGlyph* Glyph(unsigned char code) const {
        int i = code - first;
        return i >= 0 && i < static_cast<int>(glyphs.size()) ? &glyphs[static_cast<size_t>(i)]
                                                             : nullptr;
    }
};

std::vector<uint8_t> EncodeFont(const StrokeFont& font);
std::optional<StrokeFont> DecodeFont(const uint8_t* bytes, size_t size, std::string* problem);

} // namespace gfx
