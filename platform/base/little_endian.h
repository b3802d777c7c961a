#pragma once
// 16- and 32-bit little-endian fields, as every file format and memory layout
// of the machine stores them. The caller has checked that the bytes are there.

#include <cstdint>
#include <vector>

namespace base {

inline void Put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i) & 0xFF));
}

// Writes a 16-bit field in place (the low 16 bits of `value`).
inline void Set16(uint8_t* p, int value) {
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

inline int Get16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}

inline uint32_t Get32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace base
