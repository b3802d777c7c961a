/*
 * Packs a stroked font into one checksummed block of bytes and unpacks it again. The encoder
 * collects the strokes first, because the glyph table that precedes them in the payload needs
 * their offsets. The decoder checks signature, version, size and checksum before it reads the
 * tables, and later steps rely on the earlier ones. The first failed check ends decoding without a
 * font.
 */
#include "platform/graphics/chr_format.h"

#include "platform/base/little_endian.h"
#include "platform/graphics/driver_format.h"

#include <cstring>

namespace gfx {
namespace {

constexpr int kVersion = 1;

} // namespace

std::vector<uint8_t> EncodeFont(const StrokeFont& font) {
    std::vector<uint8_t> strokes, payload;
    std::vector<int> offsets;
    for (const StrokeGlyph& g : font.glyphs) {
        // Offsets count from the first stroke byte, not from the start of the payload: after a
        // glyph of two ops, which takes 2 * 3 + 3 = 9 bytes, the next one starts at 9.
        offsets.push_back(static_cast<int>(strokes.size()));
        for (const StrokeOp& op : g.ops) {
            strokes.push_back(op.draw ? 2 : 1);
            strokes.push_back(static_cast<uint8_t>(op.x));
            strokes.push_back(static_cast<uint8_t>(op.y));
        }
        strokes.insert(strokes.end(), {0, 0, 0});
    }
    payload.push_back(static_cast<uint8_t>(font.first));
    base::Put16(payload, static_cast<int>(font.glyphs.size()));
    payload.push_back(static_cast<uint8_t>(font.cap_height));
    payload.push_back(static_cast<uint8_t>(font.descent));
    base::Put32(payload, font.scale_q16);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        base::Put32(payload, static_cast<uint32_t>(offsets[i]));
        payload.push_back(static_cast<uint8_t>(font.glyphs[i].advance));
    }
    payload.insert(payload.end(), strokes.begin(), strokes.end());

    // The array's closing NUL is the 24th signature byte, so this copy stays inside the array.
    std::vector<uint8_t> file(kFontSignature, kFontSignature + kFontSignatureSize);
    base::Put16(file, kVersion);
    // The header has exactly four bytes for the name, so a shorter one is padded with spaces and a
    // longer one cut.
    std::string name = (font.name + "    ").substr(0, 4);
    file.insert(file.end(), name.begin(), name.end());
    base::Put32(file, static_cast<uint32_t>(payload.size()));
    base::Put32(file, Checksum(payload.data(), payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

std::optional<StrokeFont> DecodeFont(const uint8_t* bytes, size_t size, std::string* problem) {
    auto fail = [problem](const char* what) {
        if (problem)
            *problem = what;
        return std::nullopt;
    };
    if (size < kFontHeaderSize || std::memcmp(bytes, kFontSignature, kFontSignatureSize) != 0)
        return fail("it is not a stroked font file");
    if (base::Get16(bytes + 24) != kVersion)
        return fail("it is of an unknown version");
    size_t payload_size = base::Get32(bytes + 30);
    // The size check above keeps this subtraction from wrapping. Bytes after the payload are
    // accepted and ignored.
    if (size - kFontHeaderSize < payload_size)
        return fail("it is cut short");
    const uint8_t* p = bytes + kFontHeaderSize;
    if (Checksum(p, payload_size) != base::Get32(bytes + 34))
        return fail("it is damaged (its checksum does not match)");
    if (payload_size < 9)
        return fail("it is cut short");
    StrokeFont font;
    font.name.assign(reinterpret_cast<const char*>(bytes + 26), 4);
    font.first = p[0];
    size_t count = static_cast<size_t>(base::Get16(p + 1));
    font.cap_height = static_cast<int8_t>(p[3]);
    font.descent = static_cast<int8_t>(p[4]);
    font.scale_q16 = base::Get32(p + 5);
    size_t table = 9, strokes = table + 5 * count;
    // Character codes end at 255: with first 32, 224 glyphs fit (32 + 224 = 256) and 225 are
    // refused.
    if (strokes > payload_size || font.first + count > 256 || font.cap_height <= 0 ||
        font.scale_q16 == 0)
        return fail("its header is invalid");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + table + 5 * i;
        StrokeGlyph g;
        g.advance = entry[4];
        for (size_t at = strokes + base::Get32(entry);; at += 3) {
            // The offset comes straight from the file, so all three bytes must lie in the payload
            // before the op is read, even for an end mark.
            if (at + 3 > payload_size)
                return fail("a glyph runs past the end of the file");
            if (p[at] == 0)
                break;
            if (p[at] > 2)
                return fail("a glyph holds an unknown stroke");
            g.ops.push_back(
                {p[at] == 2, static_cast<int8_t>(p[at + 1]), static_cast<int8_t>(p[at + 2])});
        }
        font.glyphs.push_back(std::move(g));
    }
    return font;
}

} // namespace gfx
