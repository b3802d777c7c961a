/*
 * Converts a palette between its source lines, a Palette in memory and the digits of the binary
 * file. ParsePaletteSource is strict about order, count and the range 0 to 63, while
 * ReadPaletteBytes follows the looser atoi rules and applies no range. PaletteSource and
 * PaletteBytes write the levels as they stand.
 */
#include "tools/formats/palette_file.h"

#include "tools/formats/source_text.h"

#include <cstdio>

namespace formats {

namespace {

using PaletteResult = Result<Palette>;

// atoi on one field: leading blanks, a sign, digits up to the first other byte.
int FieldValue(std::span<const uint8_t> field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) {
        ++i;
    }
    int sign = 1;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        sign = field[i] == '-' ? -1 : 1;
        ++i;
    }
    // A field without digits gives 0. ReadPaletteBytes passes two bytes at most, so v stays below
    // 100.
    int v = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        v = v * 10 + (field[i] - '0');
        ++i;
    }
    return sign * v;
}

} // namespace

Result<Palette> ParsePaletteSource(std::string_view text, std::string_view file) {
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return PaletteResult::Fail(lines.error);
    }
    Palette p;
    size_t entry = 0;
    for (const SourceLine& line : *lines.value) {
        // Tested before the line is parsed, so a 17th line gets this message and p.levels is never
        // indexed past 15.
        if (entry >= 16) {
            return PaletteResult::Fail(SourceError(file, line.number, "more than 16 entries"));
        }
        long index = -1;
        // The index must equal the number of entries read so far, so gaps, repeats and reordered
        // lines all fail at the first wrong line.
        if (line.tokens.size() != 4 || !ParseInteger(line.tokens[0].text, 0, 15, &index) ||
            index != static_cast<long>(entry)) {
            return PaletteResult::Fail(SourceError(
                file, line.number, "expected '" + std::to_string(entry) + " RED GREEN BLUE'"));
        }
        for (size_t c = 0; c < 3; ++c) {
            long v = 0;
            if (!ParseInteger(line.tokens[c + 1].text, 0, 63, &v)) {
                return PaletteResult::Fail(SourceError(
                    file, line.number, "'" + line.tokens[c + 1].text + "' is not a level 0 to 63"));
            }
            p.levels[entry][c] = static_cast<int>(v);
        }
        ++entry;
    }
    if (entry != 16) {
        int at = lines.value->empty() ? 1 : lines.value->back().number;
        return PaletteResult::Fail(
            SourceError(file, at, "expected 16 entries, found " + std::to_string(entry)));
    }
    return PaletteResult::Ok(p);
}

std::string PaletteSource(const Palette& p) {
    std::string out = "# entry red green blue (0 to 63)\n";
    // Large enough even for three 11-character numbers: 40 characters and the terminator.
    char row[64];
    for (size_t i = 0; i < 16; ++i) {
        std::snprintf(row, sizeof row, "%2zu  %3d %3d %3d\n", i, p.levels[i][0], p.levels[i][1],
                      p.levels[i][2]);
        out += row;
    }
    return out;
}

// Writes 16 * 3 * 2 = 96 bytes, tens digit first, so 7 becomes "07". Levels must lie in 0 to 99
// for both bytes to be digits.
std::vector<uint8_t> PaletteBytes(const Palette& p) {
    std::vector<uint8_t> out;
    for (const auto& entry : p.levels) {
        for (int v : entry) {
            out.push_back(static_cast<uint8_t>('0' + v / 10));
            out.push_back(static_cast<uint8_t>('0' + v % 10));
        }
    }
    return out;
}

Result<Palette> ReadPaletteBytes(std::span<const uint8_t> bytes, std::string_view file) {
    Palette p;
    size_t pos = 0;
    for (size_t field = 0; field < 48; ++field) {
        size_t start = pos;
        while (pos < bytes.size() && pos - start < 2) {
            // The line feed is consumed as part of its field, so "5\n" is one field of value 5.
            // After two digits the field is already full, and a line feed there becomes the next
            // field, with value 0.
            if (bytes[pos++] == '\n') {
                break;
            }
        }
        // Only a field with no bytes at all is missing; a single last digit at the end of the file
        // still counts.
        if (pos == start) {
            return PaletteResult::Fail(ByteError(
                file, pos, "the file ends before field " + std::to_string(field + 1) + " of 48"));
        }
        // Fields run red, green, blue within each entry: field 47 is entry 15, blue.
        p.levels[field / 3][field % 3] = FieldValue(bytes.subspan(start, pos - start));
    }
    // Line ends and blanks may follow the last field; other bytes are refused.
    for (; pos < bytes.size(); ++pos) {
        if (bytes[pos] != '\r' && bytes[pos] != '\n' && bytes[pos] != ' ') {
            return PaletteResult::Fail(ByteError(file, pos, "bytes after the 48 fields"));
        }
    }
    return PaletteResult::Ok(p);
}

} // namespace formats
