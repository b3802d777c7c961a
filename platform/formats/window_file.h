#pragma once
// Window definition files (.WIN): a frame rectangle and the control records of
// a dialog, in absolute pixels of the 640 x 480 layout. Little-endian:
//   header   x1, y1, x2, y2 of the frame, n (16-bit each; n at most 64)
//   n times  type (8-bit), x1, y1, x2, y2 (16-bit), text (at most 255 bytes,
//            no ";"), ";", key1, key2, key3, group, option, exit (8-bit each)
// The build's compiler writes them and the toolkit reads them, both through
// these functions, which never touch a file.

#include "platform/formats/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kMaxControls = 64;
inline constexpr size_t kMaxControlText = 255;
// No valid file is longer: the header and 64 records with the longest text.
inline constexpr size_t kMaxWindowFileBytes = 10 + kMaxControls * (16 + kMaxControlText);

struct ControlRecord {
    uint8_t type = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    std::array<uint8_t, 3> keys{};
    uint8_t group = 0;
    uint8_t option = 0;
    uint8_t exit = 0;
    bool operator==(const ControlRecord&) const = default;
};

struct WindowFile {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<ControlRecord> controls;
    bool operator==(const WindowFile&) const = default;
};

// The control type's source name ("button"), or empty for a number that is
// not a control type (7, and everything from 11 on).
std::string_view ControlTypeName(int type);
int ControlTypeByName(std::string_view name); // -1 when unknown

std::vector<uint8_t> WindowBytes(const WindowFile& window);

// What may follow the last control: the build's checker refuses anything, the
// toolkit reads a file's records and leaves whatever comes after them.
enum class Trailing { refused, ignored };
// Takes any bytes; a file the loader would misread (cut short, more than 64
// controls, a text over 255 bytes, an unknown type) is refused with its offset.
Result<WindowFile> ReadWindowBytes(std::span<const uint8_t> bytes, std::string_view file,
                                   Trailing trailing);
inline Result<WindowFile> ReadWindowBytes(std::span<const uint8_t> bytes, std::string_view file) {
    return ReadWindowBytes(bytes, file, Trailing::refused);
}

} // namespace formats
