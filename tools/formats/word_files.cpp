#include "tools/formats/word_files.h"

#include "tools/formats/source_text.h"

#include <iterator>

namespace formats {

namespace {

// The final true marks a colour, which a source may give by name as well as by number 0 to 15.
constexpr NamedField Colour(std::string_view name) {
    return {name, 0, 15, true};
}

// Moving an entry changes the meaning of existing files. Reserved27 and Reserved28 keep words 27
// and 28 occupied, so that ProgressFill stays at word 29.
constexpr NamedField kSchemeFields[] = {
    Colour("WindowBack"),      Colour("WindowText"),   Colour("WindowTitleText"),
    Colour("WindowTitleBack"), Colour("FrameColour"),  Colour("ButtonFace"),
    Colour("ButtonShadow"),    Colour("ButtonLight"),  Colour("ButtonText"),
    Colour("FieldBack"),       Colour("FieldText"),    Colour("FieldShadow"),
    Colour("FieldLight"),      Colour("CheckBack"),    Colour("CheckShadow"),
    Colour("CheckLight"),      Colour("CheckMark"),    Colour("ListBack"),
    Colour("ListText"),        Colour("ListShadow"),   Colour("ListLight"),
    Colour("ListSelBack"),     Colour("ListSelText"),  Colour("GroupDark"),
    Colour("GroupLight"),      Colour("ProgressBack"), Colour("ProgressText"),
    Colour("Reserved27"),      Colour("Reserved28"),   Colour("ProgressFill"),
    {"ThreeD", 0, 1, false},
};
// Catches an entry added or dropped, which would change the 62-byte file size, but not two entries
// swapped.
static_assert(std::size(kSchemeFields) == 31);

// The clock's radius stays within half the 350-line screen; an aspect value of
// 0 or below would divide by zero or turn the clock upside down.
constexpr NamedField kClockFields[] = {
    {"FastReplot", 0, 1, false}, {"SchemeIndex", 0, 5, false},     {"ClockSize", 10, 174, false},
    {"MoveStep", 1, 16, false},  {"AspectValue", 1, 32767, false}, {"GrayMode", 0, 1, false},
};

} // namespace

std::span<const NamedField> SchemeFields() {
    return kSchemeFields;
}
std::span<const NamedField> ClockSettingsFields() {
    return kClockFields;
}

Result<std::vector<uint8_t>> CompileWordFile(std::span<const NamedField> fields,
                                             std::string_view text, std::string_view file) {
    auto values = ParseNamedFields(text, file, fields);
    if (!values) {
        return Result<std::vector<uint8_t>>::Fail(values.error);
    }
    std::vector<uint8_t> out;
    // The values come in table order, whatever the order of the source lines. The tables' largest
    // limit is 32767, so the cast to int loses nothing.
    for (long v : *values.value) {
        PutWord(out, static_cast<int>(v));
    }
    return Result<std::vector<uint8_t>>::Ok(std::move(out));
}

Result<std::string> DecompileWordFile(std::span<const NamedField> fields,
                                      std::span<const uint8_t> bytes, std::string_view file) {
    // Must come before the reading loop, which takes two bytes for each field without a check of
    // its own. The error names offset 0 because the length concerns the whole file.
    if (bytes.size() != fields.size() * 2) {
        return Result<std::string>::Fail(ByteError(file, 0,
                                                   "expected " + std::to_string(fields.size() * 2) +
                                                       " bytes, found " +
                                                       std::to_string(bytes.size())));
    }
    std::vector<long> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        values.push_back(GetWord(bytes, i * 2));
    }
    return Result<std::string>::Ok(NamedFieldsSource(fields, values));
}

} // namespace formats
