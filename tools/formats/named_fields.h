#pragma once
// Sources that are a fixed set of "Name value" lines: every name once, in any
// order. Used by the colour schemes and the clock saver's settings.

#include "platform/formats/result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

struct NamedField {
    std::string_view name;
    long low = 0;
    long high = 0;
    bool colour = false; // the value is a palette index, written by its name
};

// The values in the order of `fields`.
Result<std::vector<long>> ParseNamedFields(std::string_view text, std::string_view file,
                                           std::span<const NamedField> fields);
// One line per field, in the order of `fields`; colours by name when in range.
std::string NamedFieldsSource(std::span<const NamedField> fields, std::span<const long> values);

} // namespace formats
