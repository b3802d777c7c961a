/*
 * Converts between "Name value" sources and files that are a plain row of words. Two field tables,
 * built from the platform's own entry lists, give the names, ranges and order; the same two
 * functions serve both formats, with the table passed in by the caller.
 */
#include "tools/formats/word_files.h"

#include "platform/formats/clock_settings_file.h"
#include "platform/formats/scheme_file.h"
#include "platform/formats/word_files.h"
#include "tools/formats/source_text.h"

#include <iterator>

namespace formats {

namespace {

// The scheme file's own list: colours take a palette index, ThreeD 0 or 1.
constexpr NamedField kSchemeFields[] = {
#define KARVEL_SCHEME_FIELD(name, initial, high) {#name, 0, high, high == 15},
    KARVEL_SCHEME_ENTRIES(KARVEL_SCHEME_FIELD)
#undef KARVEL_SCHEME_FIELD
};
// A scheme entry added without raising kSchemeWords stops the build here.
static_assert(std::size(kSchemeFields) == kSchemeWords);

// The clock saver's fields, with the ranges the saver keeps them in.
constexpr NamedField kClockFields[] = {
#define KARVEL_CLOCK_FIELD(name, low, high) {#name, low, high, false},
    KARVEL_CLOCK_SETTINGS_FIELDS(KARVEL_CLOCK_FIELD)
#undef KARVEL_CLOCK_FIELD
};
// Ties the table's length to the ClockField enumeration; it does not compare the order.
static_assert(std::size(kClockFields) == static_cast<size_t>(ClockField::Count));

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
    return Result<std::vector<uint8_t>>::Ok(WordRowBytes(*values.value));
}

Result<std::string> DecompileWordFile(std::span<const NamedField> fields,
                                      std::span<const uint8_t> bytes, std::string_view file) {
    // The field count sets the expected length, so 6 fields need 12 bytes.
    auto words = ReadWordRow(bytes, fields.size(), file);
    if (!words) {
        return Result<std::string>::Fail(words.error);
    }
    // Widened to long, the type NamedFieldsSource is given for its values.
    std::vector<long> values(words.value->begin(), words.value->end());
    return Result<std::string>::Ok(NamedFieldsSource(fields, values));
}

} // namespace formats
