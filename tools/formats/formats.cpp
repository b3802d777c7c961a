/*
 * Binds each data format's name to a function from source text to bytes and one back, in one
 * constant table that callers get whole from AllFormats or search with FindFormat. Formats with a
 * parsed record get their two functions from templates that join a parser or reader to a writer.
 * Word files pass a field list to shared code, and the remaining rows name functions from the
 * included headers. ParseInstallTable stands apart from the table and checks a list of file names.
 */
#include "tools/formats/formats.h"

#include "tools/formats/group_files.h"
#include "tools/formats/help_file.h"
#include "tools/formats/image_files.h"
#include "tools/formats/menu_file.h"
#include "tools/formats/palette_file.h"
#include "tools/formats/source_text.h"
#include "tools/formats/text_files.h"
#include "tools/formats/window_file.h"
#include "tools/formats/word_files.h"

#include <cctype>

namespace formats {

namespace {

using BytesResult = Result<std::vector<uint8_t>>;
using TextResult = Result<std::string>;

// Glue from a record's parser and writer to the byte and text directions.
template <class T, Result<T> (*Parse)(std::string_view, std::string_view),
          std::vector<uint8_t> (*Bytes)(const T&)>
BytesResult CompileWith(std::string_view text, std::string_view file) {
    // A failed parse passes its message on unchanged, so Bytes only ever sees a record that Parse
    // accepted.
    auto record = Parse(text, file);
    return record ? BytesResult::Ok(Bytes(*record.value)) : BytesResult::Fail(record.error);
}

template <class T, Result<T> (*Read)(std::span<const uint8_t>, std::string_view),
          std::string (*Source)(const T&)>
TextResult DecompileWith(std::span<const uint8_t> bytes, std::string_view file) {
    auto record = Read(bytes, file);
    return record ? TextResult::Ok(Source(*record.value)) : TextResult::Fail(record.error);
}

std::string IconSource(const Picture& p) {
    return GridSource(p, false);
}
std::string PictureSource(const Picture& p) {
    return GridSource(p, true);
}

// Both directions of a word file must name the same field list, or the source written would not
// describe the bytes read.
BytesResult CompileScheme(std::string_view text, std::string_view file) {
    return CompileWordFile(SchemeFields(), text, file);
}
TextResult DecompileScheme(std::span<const uint8_t> bytes, std::string_view file) {
    return DecompileWordFile(SchemeFields(), bytes, file);
}
BytesResult CompileClock(std::string_view text, std::string_view file) {
    return CompileWordFile(ClockSettingsFields(), text, file);
}
TextResult DecompileClock(std::span<const uint8_t> bytes, std::string_view file) {
    return DecompileWordFile(ClockSettingsFields(), bytes, file);
}

// The fuzz target picks a row by its first input byte modulo the row count: with 12 rows, byte 13
// reaches "menu". Adding or moving a row therefore changes what a saved input tests. Names must
// differ, since FindFormat stops at the first match.
constexpr Format kFormats[] = {
    {"window", "window definition (.WIN)", CompileWith<WindowFile, ParseWindowSource, WindowBytes>,
     DecompileWith<WindowFile, ReadWindowBytes, WindowSource>},
    {"menu", "menu file (.MNU)", CompileWith<MenuFile, ParseMenuSource, MenuBytes>,
     DecompileWith<MenuFile, ReadMenuBytes, MenuSource>},
    {"scheme", "colour scheme (.CLR)", CompileScheme, DecompileScheme},
    {"icon", "icon (.ICN)", CompileWith<Picture, ParseIconSource, ImageBlock>,
     DecompileWith<Picture, ReadIconBytes, IconSource>},
    {"palette", "palette (.PAL)", CompileWith<Palette, ParsePaletteSource, PaletteBytes>,
     DecompileWith<Palette, ReadPaletteBytes, PaletteSource>},
    {"picture", "picture, single-image layout (.TCI)",
     CompileWith<Picture, ParsePictureSource, PictureBytes>,
     DecompileWith<Picture, ReadPictureBytes, PictureSource>},
    {"settings", "desktop settings (KARVEL.INI)", CompileSettings, DecompileSettings},
    {"clock-settings", "clock saver settings (DRIFTER.INI)", CompileClock, DecompileClock},
    {"group", "group file (.GRP)", CompileGroup, DecompileGroup},
    {"item", "program item file (.PGM)", CompileItem, DecompileItem},
    {"help", "help file, checked topics and links (HELP1.DOC)", CompileHelp, DecompileHelp},
    {"text", "text file with CR LF line ends (.DOC, .BAT, ...)", CompileText, DecompileText},
};

} // namespace

std::span<const Format> AllFormats() {
    return kFormats;
}

const Format* FindFormat(std::string_view name) {
    // Iterating by reference matters: the address returned is that of the table row, which lives
    // as long as the program.
    for (const Format& f : kFormats) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

Result<std::vector<std::string>> ParseInstallTable(std::string_view text, std::string_view file) {
    using TableResult = Result<std::vector<std::string>>;
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return TableResult::Fail(lines.error);
    }
    std::vector<std::string> names;
    for (const SourceLine& line : *lines.value) {
        // Taking the first token before the count is checked relies on ReadSourceLines returning
        // no line without tokens.
        const std::string& name = line.tokens[0].text;
        if (line.tokens.size() != 1 || !IsDosName(name, true)) {
            return TableResult::Fail(
                SourceError(file, line.number, "expected one upper-case 8.3 file name"));
        }
        // An exact comparison is enough, because names that differ only in case were refused
        // above.
        for (const std::string& other : names) {
            if (other == name) {
                return TableResult::Fail(SourceError(file, line.number, name + " is listed twice"));
            }
        }
        names.push_back(name);
    }
    return TableResult::Ok(std::move(names));
}

} // namespace formats
