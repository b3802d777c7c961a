/*
 * Builds the one-line error message shared by readers of binary files.
 */
#include "platform/formats/bytes.h"

namespace formats {

std::string ByteError(std::string_view file, size_t offset, std::string_view message) {
    return std::string(file) + ": offset " + std::to_string(offset) + ": " + std::string(message);
}

} // namespace formats
