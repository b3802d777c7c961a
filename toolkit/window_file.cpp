// Reading window definition files and icon pictures. Both come from outside
// the program, so every length is checked before it is used: a malformed
// window file is treated as a missing one, a bad icon as an empty square.

#include "platform/dos/dos.h"
#include "platform/formats/image_files.h"
#include "platform/graphics/graphics.h"
#include "toolkit/internal.h"

namespace toolkit {
std::optional<WindowFile> ParseWindowFile(std::span<const uint8_t> bytes) {
    formats::Result<WindowFile> file =
        formats::ReadWindowBytes(bytes, "window file", formats::Trailing::ignored);
    return std::move(file.value);
}

std::optional<WindowFile> ReadWindowFile(std::string_view file_name) {
    dos::File* f = dos::fopen(file_name, "rb");
    if (f == nullptr)
        return std::nullopt;
    // A longer file holds nothing the records can reach.
    std::vector<uint8_t> bytes(formats::kMaxWindowFileBytes);
    size_t got = dos::fread(bytes.data(), 1, bytes.size(), f);
    dos::fclose(f);
    bytes.resize(got);
    return ParseWindowFile(bytes);
}

std::vector<uint8_t> LoadIconImage(std::string_view file_name) {
    size_t size = gfx::imagesize(0, 0, 31, 31);
    std::vector<uint8_t> image(size);
    size_t got = 0;
    if (dos::File* f = dos::fopen(file_name, "rb")) {
        got = dos::fread(image.data(), 1, size, f);
        dos::fclose(f);
    }
    image.resize(got);
    if (!formats::IsIconBlock(image))
        return SolidBlock(32, 32, Kit().ColourScheme.WindowBack);
    return image;
}

} // namespace toolkit
