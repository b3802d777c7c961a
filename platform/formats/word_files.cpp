/*
 * Turns a list of numbers into a row of 16-bit words and back. Neither a count nor a header is
 * stored, so the reader must be told how many words to expect.
 */
#include "platform/formats/word_files.h"

#include "platform/formats/bytes.h"

#include <string>

namespace formats {

std::vector<uint8_t> WordRowBytes(std::span<const long> values) {
    std::vector<uint8_t> out;
    for (long v : values) {
        PutWord(out, static_cast<int>(v));
    }
    return out;
}

Result<std::vector<int16_t>> ReadWordRow(std::span<const uint8_t> bytes, size_t count,
                                         std::string_view file) {
    using Words = Result<std::vector<int16_t>>;
    // The length must match exactly: 6 words need 12 bytes, and both 11 and 13 are refused.
    if (bytes.size() != count * 2) {
        return Words::Fail(ByteError(file, 0,
                                     "expected " + std::to_string(count * 2) + " bytes, found " +
                                         std::to_string(bytes.size())));
    }
    std::vector<int16_t> words;
    for (size_t i = 0; i < count; ++i) {
        words.push_back(GetWord(bytes, i * 2));
    }
    return Words::Ok(std::move(words));
}

} // namespace formats
