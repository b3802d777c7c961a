#pragma once
// What every binary data file shares: 16-bit little-endian words and messages
// that name the offset where the bytes are wrong.

#include "platform/base/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// "file: offset N: message".
std::string ByteError(std::string_view file, size_t offset, std::string_view message);

inline void PutWord(std::vector<uint8_t>& out, int value) {
    base::Put16(out, value);
}
// The signed word at `offset`; the caller has checked that two bytes are there.
inline int16_t GetWord(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int16_t>(base::Get16(bytes.data() + offset));
}

} // namespace formats
