// PNG files in the web edition, which has no libpng: indexed pictures are
// written with stored (uncompressed) deflate blocks, which every reader
// takes. Reading PNG files is left to the desktop edition.

#include "platform/graphics/png.h"

#include <cstdio>
#include <fstream>

namespace gfx {
namespace {

// Table-driven CRC-32 as PNG chunks use it. The table is built on the first call; entry 1 serves
// as the mark because it is nonzero once filled, whereas entry 0 stays 0.
uint32_t Crc(const std::string& bytes) {
    static uint32_t table[256];
    if (table[1] == 0)
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG and the zlib checksum need: 640 becomes 00 00 02 80.
void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift & 0xFF);
}

// The length counts the data alone, while the CRC covers the four type letters as well.
void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out, Crc(body));
}

// A zlib stream of stored blocks.
std::string Stored(const std::string& raw) {
    std::string z = "\x78\x01";
    size_t at = 0;
    // A stored block holds at most 65535 bytes, so 128400 bytes become blocks of 65535 and 62865.
    // The loop runs at least once, so empty input still gets its final block.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, followed by its complement, which readers compare.
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>(~n >> 8 & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the raw bytes, without the block headers. Both sums stay below 65521, so each
    // fits its 16-bit half.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, b << 16 | a);
    return z;
}

} // namespace

bool WritePng(const std::string& path, const IndexedPicture& picture, std::string* error) {
    int depth = picture.palette.size() <= 16 ? 4 : 8;
    std::string header;
    Put32(header, static_cast<uint32_t>(picture.width));
    Put32(header, static_cast<uint32_t>(picture.height));
    header += static_cast<char>(depth);
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x03\x00\x00\x00", 4);
    std::string palette;
    for (const auto& c : picture.palette)
        palette.append(reinterpret_cast<const char*>(c.data()), 3);
    std::string raw;
    for (int y = 0; y < picture.height; ++y) {
        // Each row starts with its filter type, 0 for unfiltered.
        raw += '\0';
        const uint8_t* row = &picture.pixels[static_cast<size_t>(y * picture.width)];
        if (depth == 8) {
            raw.append(reinterpret_cast<const char*>(row), static_cast<size_t>(picture.width));
            continue;
        }
        // Two pixels share a byte, the left one in the high half. An odd width pads the last byte
        // with 0: indices 1, 2, 3 give 12 30 in hexadecimal.
        for (int x = 0; x < picture.width; x += 2)
            raw += static_cast<char>((row[x] & 15) << 4 |
                                     (x + 1 < picture.width ? row[x + 1] & 15 : 0));
    }
    std::string out = "\x89PNG\r\n\x1a\n";
    Chunk(out, "IHDR", header);
    Chunk(out, "PLTE", palette);
    Chunk(out, "IDAT", Stored(raw));
    Chunk(out, "IEND", "");
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers it too.
    if (!file) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteVideoPng(const std::string& path, const machine::Video& video, std::string* error) {
    return WritePng(path, PictureOfVideo(video), error);
}

std::optional<IndexedPicture> ReadPng(const std::string& path, std::string* error) {
    if (error)
        *error = path + ": reading pictures is left to the desktop edition";
    return std::nullopt;
}

} // namespace gfx
