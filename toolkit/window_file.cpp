// Reading window definition files and icon pictures. Both come from outside
// the program, so every length is checked before it is used: a malformed
// window file is treated as a missing one, a bad icon as an empty square.

#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "toolkit/internal.h"

namespace toolkit {
namespace {

constexpr int kHeaderBytes = 10;
constexpr int kMaxTextBytes = 255;
// No valid file is longer: the header and 64 records with the longest text.
constexpr size_t kMaxFileBytes = kHeaderBytes + kMaxControls * (16 + kMaxTextBytes);

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool ok = true;

    uint8_t Byte() {
        if (at >= end) {
            ok = false;
            return 0;
        }
        return *at++;
    }
    int Word() {
        uint8_t low = Byte();
        uint8_t high = Byte();
        return static_cast<int16_t>(low | (high << 8));
    }
};

// type, rectangle, text up to ";", keys, group, option, exit.
ControlRecord ReadRecord(Reader& in) {
    ControlRecord r;
    r.type = in.Byte();
    r.x1 = in.Word();
    r.y1 = in.Word();
    r.x2 = in.Word();
    r.y2 = in.Word();
    while (in.ok) {
        uint8_t byte = in.Byte();
        if (byte == ';')
            break;
        if (r.text.size() == kMaxTextBytes)
            in.ok = false;
        else
            r.text.push_back(static_cast<char>(byte));
    }
    r.key1 = in.Byte();
    r.key2 = in.Byte();
    r.key3 = in.Byte();
    r.group = in.Byte();
    r.option = in.Byte();
    r.exit = in.Byte();
    if (KindOf(r.type) == nullptr)
        in.ok = false;
    return r;
}

} // namespace

std::optional<WindowFile> ParseWindowFile(const uint8_t* bytes, size_t size) {
    Reader in{bytes, bytes + size};
    WindowFile file;
    file.x1 = in.Word();
    file.y1 = in.Word();
    file.x2 = in.Word();
    file.y2 = in.Word();
    int n = in.Word();
    if (!in.ok || n < 0 || n > kMaxControls)
        return std::nullopt;
    for (int i = 0; i < n && in.ok; ++i)
        file.controls.push_back(ReadRecord(in));
    if (!in.ok)
        return std::nullopt;
    return file;
}

std::optional<WindowFile> ReadWindowFile(std::string_view file_name) {
    dos::File* f = dos::fopen(file_name, "rb");
    if (f == nullptr)
        return std::nullopt;
    std::vector<uint8_t> bytes(kMaxFileBytes);
    size_t got = dos::fread(bytes.data(), 1, bytes.size(), f);
    dos::fclose(f);
    return ParseWindowFile(bytes.data(), got);
}

std::vector<uint8_t> LoadIconImage(std::string_view file_name) {
    size_t size = gfx::imagesize(0, 0, 31, 31);
    std::vector<uint8_t> image(size);
    size_t got = 0;
    if (dos::File* f = dos::fopen(file_name, "rb")) {
        got = dos::fread(image.data(), 1, size, f);
        dos::fclose(f);
    }
    // The block's own size must be 32 x 32, or putting it would read past it.
    bool whole = got == size && size >= 4 && image[0] == 31 && image[1] == 0 && image[2] == 31 &&
                 image[3] == 0;
    if (!whole)
        return SolidBlock(32, 32, ColourScheme.WindowBack);
    return image;
}

} // namespace toolkit
