/*
 * Converts the driver's mode table, palette, DAC and bitmap font to one checksummed file image and
 * back. The encoder and the decoder walk the same tables in the same order, so a change to one
 * must be matched in the other. Decoding settles header, length, checksum and exact table size
 * first; the copies after that rely on it and do no bounds checks of their own.
 */
#include "platform/graphics/driver_format.h"

#include "platform/base/little_endian.h"

#include <cstring>

namespace gfx {
namespace {

constexpr int kVersion = 1;
// Two single bytes, two words, two single bytes and two words: 2 + 4 + 2 + 4 = 12. What
// EncodeDriver writes per mode must add up to this.
constexpr size_t kModeBytes = 12;

} // namespace

uint32_t Checksum(const uint8_t* bytes, size_t size) {
    uint32_t hash = 2166136261u;
    // The unsigned product wraps modulo 2^32, as FNV-1a expects. With no bytes the starting value
    // is returned.
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

std::vector<uint8_t> EncodeDriver(const DriverData& driver) {
    std::vector<uint8_t> payload;
    base::Put16(payload, static_cast<int>(driver.modes.size()));
    for (const DriverMode& m : driver.modes) {
        payload.push_back(static_cast<uint8_t>(m.driver));
        payload.push_back(static_cast<uint8_t>(m.mode));
        base::Put16(payload, m.width);
        base::Put16(payload, m.height);
        payload.push_back(static_cast<uint8_t>(m.pages));
        payload.push_back(static_cast<uint8_t>(m.bios_mode));
        base::Put16(payload, m.x_aspect);
        base::Put16(payload, m.y_aspect);
    }
    payload.insert(payload.end(), driver.palette.begin(), driver.palette.end());
    for (const machine::Rgb6& c : driver.dac) {
        payload.push_back(c.r);
        payload.push_back(c.g);
        payload.push_back(c.b);
    }
    for (const auto& glyph : driver.font)
        payload.insert(payload.end(), glyph.begin(), glyph.end());

    std::vector<uint8_t> file(kDriverSignature, kDriverSignature + kDriverSignatureSize);
    base::Put16(file, kVersion);
    base::Put32(file, static_cast<uint32_t>(payload.size()));
    base::Put32(file, Checksum(payload.data(), payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// Adds the 34 header bytes to the stored payload size, so a payload of 2294 bytes gives 2328. It
// reads just the first 30 bytes and leaves the checksum to DecodeDriver.
size_t DriverFileSize(const uint8_t* header) {
    if (std::memcmp(header, kDriverSignature, kDriverSignatureSize) != 0 ||
        base::Get16(header + 24) != kVersion)
        return 0;
    return kDriverHeaderSize + base::Get32(header + 26);
}

std::optional<DriverData> DecodeDriver(const uint8_t* bytes, size_t size, std::string* problem) {
    auto fail = [problem](const char* what) {
        if (problem)
            *problem = what;
        return std::nullopt;
    };
    if (size < kDriverHeaderSize || std::memcmp(bytes, kDriverSignature, kDriverSignatureSize))
        return fail("it is not a graphics driver file");
    if (base::Get16(bytes + 24) != kVersion)
        return fail("it is of an unknown version");
    size_t payload_size = base::Get32(bytes + 26);
    if (size - kDriverHeaderSize < payload_size)
        return fail("it is cut short");
    const uint8_t* p = bytes + kDriverHeaderSize;
    if (Checksum(p, payload_size) != base::Get32(bytes + 30))
        return fail("it is damaged (its checksum does not match)");
    if (payload_size < 2)
        return fail("it is cut short");
    size_t mode_count = static_cast<size_t>(base::Get16(p));
    // Three modes make 2 + 36 + 16 + 192 + 2048 = 2294 bytes; one byte more or less is refused,
    // even when the checksum matches.
    if (payload_size != 2 + mode_count * kModeBytes + 16 + 64 * 3 + 256 * 8)
        return fail("its tables have the wrong size");
    DriverData d;
    p += 2;
    for (size_t i = 0; i < mode_count; ++i, p += kModeBytes) {
        DriverMode m{p[0], p[1], base::Get16(p + 2), base::Get16(p + 4),
                     p[6], p[7], base::Get16(p + 8), base::Get16(p + 10)};
        // The limits are those of the machine's video memory. Circles scale by x_aspect /
        // y_aspect, so a zero aspect is refused here.
        if (m.width < 1 || m.width > machine::kVideoWidth || m.height < 1 ||
            m.height > machine::kVideoHeight || m.pages < 1 || m.pages > machine::kVideoPages ||
            m.x_aspect == 0 || m.y_aspect == 0)
            return fail("its mode table is invalid");
        d.modes.push_back(m);
    }
    std::memcpy(d.palette.data(), p, 16);
    p += 16;
    for (machine::Rgb6& c : d.dac) {
        // Keeps the low six bits, so a level stays within 0 to 63: a stored 64 becomes 0 and is
        // not an error.
        c = {static_cast<uint8_t>(p[0] & 63), static_cast<uint8_t>(p[1] & 63),
             static_cast<uint8_t>(p[2] & 63)};
        p += 3;
    }
    for (auto& glyph : d.font) {
        std::memcpy(glyph.data(), p, 8);
        p += 8;
    }
    return d;
}

} // namespace gfx
