/*
 * Reads a scheme through ReadWordRow into a fixed array, reducing a failure and its message to an
 * empty optional.
 */
#include "platform/formats/scheme_file.h"

#include "platform/formats/word_files.h"

#include <algorithm>

namespace formats {

std::optional<SchemeWords> ReadSchemeBytes(std::span<const uint8_t> bytes) {
    auto words = ReadWordRow(bytes, kSchemeWords, "scheme");
    if (!words) {
        return std::nullopt;
    }
    SchemeWords row{};
    std::copy(words.value->begin(), words.value->end(), row.begin());
    return row;
}

} // namespace formats
