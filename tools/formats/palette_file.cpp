/*
 * Converts between the text form of a palette and its table of 16 entries by 3 levels. Reading
 * lets ReadSourceLines strip comments and blanks, then checks the remaining lines in order and
 * stops at the first bad one, naming its file and line. PaletteSource writes rows in the shape
 * that ParsePaletteSource reads back.
 */
#include "tools/formats/palette_file.h"

#include "tools/formats/source_text.h"

#include <cstdio>

namespace formats {

namespace {

using PaletteResult = Result<Palette>;

} // namespace

Result<Palette> ParsePaletteSource(std::string_view text, std::string_view file) {
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return PaletteResult::Fail(lines.error);
    }
    Palette p;
    size_t entry = 0;
    for (const SourceLine& line : *lines.value) {
        // Tested before the line is parsed, so a seventeenth entry cannot index past the table.
        if (entry >= 16) {
            return PaletteResult::Fail(SourceError(file, line.number, "more than 16 entries"));
        }
        long index = -1;
        // The token count comes first because the later tests index the tokens, and index is
        // compared only once ParseInteger has set it.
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
    char row[64];
    for (size_t i = 0; i < 16; ++i) {
        std::snprintf(row, sizeof row, "%2zu  %3d %3d %3d\n", i, p.levels[i][0], p.levels[i][1],
                      p.levels[i][2]);
        out += row;
    }
    return out;
}

} // namespace formats
