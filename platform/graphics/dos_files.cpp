// The driver and font files come through the DOS services, so the graphics
// library finds them by the same rules as every other file of a program:
// 8.3 names matched regardless of case, and nothing outside the drives.

#include "platform/dos/dos.h"
#include "platform/graphics/library.h"

namespace gfx {

std::optional<std::vector<uint8_t>> ReadDosFile(std::string_view dos_directory,
                                                std::string_view name, std::string* where) {
    std::string directory(dos_directory.empty() ? "." : dos_directory);
    if (where)
        *where = dos::FullPath(directory).value_or(directory);
    std::string path = directory;
    if (path.back() != '\\' && path.back() != '/' && path.back() != ':')
        path += '\\';
    path += name;

    dos::File* file = dos::fopen(path, "rb");
    if (!file)
        return std::nullopt;
    long size = dos::filelength(file);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    size_t got = bytes.empty() ? 0 : dos::fread(bytes.data(), 1, bytes.size(), file);
    bool read_error = size < 0 || dos::ferror(file);
    dos::fclose(file);
    if (read_error)
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

} // namespace gfx
