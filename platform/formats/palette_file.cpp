/*
 * Converts sixteen palette entries to 96 digit characters and back. Both readers split the bytes
 * with NextField and convert each piece with FieldValue, so they agree whenever all 48 fields are
 * there; past the end, ReadPaletteBytes fails and PaletteFromBytes goes on with zeros.
 */
#include "platform/formats/palette_file.h"

#include "platform/formats/bytes.h"

#include <string>

namespace formats {

namespace {

using PaletteResult = Result<Palette>;

constexpr size_t kFields = 48;

bool IsBlank(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// atoi on one field: leading white space, a sign, digits up to the first
// other byte.
int FieldValue(std::span<const uint8_t> field) {
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) {
        ++i;
    }
    int sign = 1;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        sign = field[i] == '-' ? -1 : 1;
        ++i;
    }
    // NextField hands over two bytes at most, so v cannot pass 99; a field without digits gives 0.
    int v = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        v = v * 10 + (field[i] - '0');
        ++i;
    }
    return sign * v;
}

// The next field from `pos`, which it moves past it; empty at the end.
std::span<const uint8_t> NextField(std::span<const uint8_t> bytes, size_t& pos) {
    size_t start = pos;
    // The line feed belongs to the field it ends: "7\n" is one field, but in "63\n05" it follows a
    // full field and becomes a field of its own, worth 0.
    while (pos < bytes.size() && pos - start < 2) {
        if (bytes[pos++] == '\n') {
            break;
        }
    }
    return bytes.subspan(start, pos - start);
}

} // namespace

std::vector<uint8_t> PaletteBytes(const Palette& p) {
    std::vector<uint8_t> out;
    for (const auto& entry : p.levels) {
        for (int v : entry) {
            // The leading zero, 7 as "07", keeps the width the readers count on; two digits hold
            // only levels from 0 to 99.
            out.push_back(static_cast<uint8_t>('0' + v / 10));
            out.push_back(static_cast<uint8_t>('0' + v % 10));
        }
    }
    return out;
}

Result<Palette> ReadPaletteBytes(std::span<const uint8_t> bytes, std::string_view file) {
    Palette p;
    size_t pos = 0;
    for (size_t field = 0; field < kFields; ++field) {
        std::span<const uint8_t> text = NextField(bytes, pos);
        // NextField takes at least one byte while any is left, so empty means the end.
        if (text.empty()) {
            return PaletteResult::Fail(ByteError(
                file, pos, "the file ends before field " + std::to_string(field + 1) + " of 48"));
        }
        p.levels[field / 3][field % 3] = FieldValue(text);
    }
    for (; pos < bytes.size(); ++pos) {
        if (bytes[pos] != '\r' && bytes[pos] != '\n' && bytes[pos] != ' ') {
            return PaletteResult::Fail(ByteError(file, pos, "bytes after the 48 fields"));
        }
    }
    return PaletteResult::Ok(p);
}

Palette PaletteFromBytes(std::span<const uint8_t> bytes) {
    Palette p;
    size_t pos = 0;
    for (size_t field = 0; field < kFields; ++field) {
        p.levels[field / 3][field % 3] = FieldValue(NextField(bytes, pos));
    }
    return p;
}

} // namespace formats
