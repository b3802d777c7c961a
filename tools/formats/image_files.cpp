/*
 * Converts pictures between grids of hex digits, a pixel array with one palette index per element,
 * and planar image blocks. Source text is split into lines and tokens, checked and turned into
 * pixels, from which the block is built; reading goes the other way and checks the sizes before it
 * touches the pixel data. Icons are a bare block of fixed size, while pictures put a size word in
 * front of the same block, so both share the row parser and the block reader and writer.
 */
#include "tools/formats/image_files.h"

#include "tools/formats/source_text.h"

namespace formats {

namespace {

using PictureResult = Result<Picture>;

constexpr size_t kLargestBlock = 65535; // a block must stay below 64 KB

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads `picture.height` rows of `picture.width` digits from lines[first...].
std::string ParseRows(const std::vector<SourceLine>& lines, size_t first, Picture& picture,
                      std::string_view file) {
    // `first` may not exceed the number of lines, or the subtraction wraps: icons pass 0, and
    // pictures pass 1 after checking that a size line exists.
    size_t rows = lines.size() - first;
    if (rows != static_cast<size_t>(picture.height)) {
        int at = lines.empty() ? 1 : lines.back().number;
        return SourceError(file, at,
                           "expected " + std::to_string(picture.height) +
                               " rows of pixels, found " + std::to_string(rows));
    }
    picture.pixels.clear();
    for (size_t r = first; r < lines.size(); ++r) {
        const SourceLine& line = lines[r];
        const std::string& row = line.tokens[0].text;
        // A blank inside a row splits it into several tokens, so "01 2" is refused even where its
        // three digits would fit the width.
        if (line.tokens.size() != 1 || line.tokens[0].kind != Token::Kind::word ||
            row.size() != static_cast<size_t>(picture.width)) {
            return SourceError(file, line.number,
                               "a row must be " + std::to_string(picture.width) +
                                   " hex digits without blanks");
        }
        for (size_t x = 0; x < row.size(); ++x) {
            int v = HexDigit(row[x]);
            if (v < 0) {
                return SourceError(file, line.number,
                                   "column " + std::to_string(x + 1) + ": '" + row[x] +
                                       "' is not a hex digit 0 to F");
            }
            picture.pixels.push_back(static_cast<uint8_t>(v));
        }
    }
    return {};
}

} // namespace

size_t ImageBlockSize(int width, int height) {
    // Each plane's row is rounded up to whole bytes: 10 x 2 pixels take 6 + 4 x 2 x 2 = 22 bytes,
    // and a 32 x 32 icon 6 + 4 x 4 x 32 = 518.
    return 6 + 4 * ((static_cast<size_t>(width) + 7) / 8) * static_cast<size_t>(height);
}

// Needs width x height entries in `pixels`; the lookups below rely on that and do not check it.
std::vector<uint8_t> ImageBlock(const Picture& p) {
    std::vector<uint8_t> out;
    out.reserve(ImageBlockSize(p.width, p.height));
    PutWord(out, p.width - 1);
    PutWord(out, p.height - 1);
    size_t row_bytes = (static_cast<size_t>(p.width) + 7) / 8;
    for (int y = 0; y < p.height; ++y) {
        // Each row is written four times, once per bit of the palette index, highest bit first.
        // ReadImageBlock depends on this order.
        for (int plane = 3; plane >= 0; --plane) {
            for (size_t b = 0; b < row_bytes; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    size_t x = b * 8 + static_cast<size_t>(bit);
                    // The width test comes first because x runs on to the end of the last byte: at
                    // width 10 it reaches 15, where the index would fall into the next row or past
                    // the end. The padding bits stay 0.
                    if (x < static_cast<size_t>(p.width) &&
                        (p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + x] >>
                         plane) &
                            1) {
                        byte = static_cast<uint8_t>(byte | (0x80 >> bit));
                    }
                }
                out.push_back(byte);
            }
        }
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// `offset` is used only in error messages, to give the block's place in the file; `bytes` itself
// starts at the block.
Result<Picture> ReadImageBlock(std::span<const uint8_t> bytes, std::string_view file,
                               size_t offset) {
    // Six bytes are the two header words and the two trailing bytes, so the header can be read
    // after this.
    if (bytes.size() < 6) {
        return PictureResult::Fail(ByteError(file, offset, "image block shorter than 6 bytes"));
    }
    Picture p;
    // The cast keeps the stored word between 0 and 65535, so a large value does not turn negative
    // before 1 is added.
    p.width = static_cast<uint16_t>(GetWord(bytes, 0)) + 1;
    p.height = static_cast<uint16_t>(GetWord(bytes, 2)) + 1;
    size_t expected = ImageBlockSize(p.width, p.height);
    // Comes before the pixels are allocated: a false header cannot ask for a huge array, and every
    // index computed below lies inside the block.
    if (expected != bytes.size()) {
        return PictureResult::Fail(ByteError(
            file, offset,
            "a " + std::to_string(p.width) + " x " + std::to_string(p.height) + " block holds " +
                std::to_string(expected) + " bytes, found " + std::to_string(bytes.size())));
    }
    size_t row_bytes = (static_cast<size_t>(p.width) + 7) / 8;
    p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        size_t row = 4 + static_cast<size_t>(y) * 4 * row_bytes;
        for (int x = 0; x < p.width; ++x) {
            size_t b = static_cast<size_t>(x) / 8;
            int mask = 0x80 >> (x % 8);
            int v = 0;
            for (int plane = 3; plane >= 0; --plane) {
                // For the pixel at (31, 31) of an icon, plane 1 is at 4 + 31 x 16 + 2 x 4 + 3 =
                // 511, with mask 0x01.
                size_t at = row + static_cast<size_t>(3 - plane) * row_bytes + b;
                v |= (bytes[at] & mask) != 0 ? 1 << plane : 0;
            }
            p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) +
                     static_cast<size_t>(x)] = static_cast<uint8_t>(v);
        }
    }
    return PictureResult::Ok(std::move(p));
}

Result<Picture> ParseIconSource(std::string_view text, std::string_view file) {
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return PictureResult::Fail(lines.error);
    }
    Picture p{kIconSide, kIconSide, {}};
    std::string error = ParseRows(*lines.value, 0, p, file);
    if (!error.empty()) {
        return PictureResult::Fail(error);
    }
    return PictureResult::Ok(std::move(p));
}

Result<Picture> ReadIconBytes(std::span<const uint8_t> bytes, std::string_view file) {
    if (bytes.size() != kIconBytes) {
        return PictureResult::Fail(
            ByteError(file, 0, "an icon is 518 bytes, found " + std::to_string(bytes.size())));
    }
    auto p = ReadImageBlock(bytes, file, 0);
    // The byte count alone does not settle the shape: a 64 x 16 block also takes 518 bytes.
    if (p && (p.value->width != kIconSide || p.value->height != kIconSide)) {
        return PictureResult::Fail(ByteError(file, 0, "an icon is 32 x 32 pixels"));
    }
    return p;
}

Result<Picture> ParsePictureSource(std::string_view text, std::string_view file) {
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return PictureResult::Fail(lines.error);
    }
    if (lines.value->empty()) {
        return PictureResult::Fail(SourceError(file, 1, "expected 'size W H'"));
    }
    const SourceLine& head = lines.value->front();
    long w = 0, h = 0;
    // The token count is tested first, so that tokens 1 and 2 exist when they are parsed.
    if (head.tokens.size() != 3 || head.tokens[0].text != "size" ||
        !ParseInteger(head.tokens[1].text, 1, 640, &w) ||
        !ParseInteger(head.tokens[2].text, 1, 480, &h)) {
        return PictureResult::Fail(
            SourceError(file, head.number, "expected 'size W H' with W 1 to 640 and H 1 to 480"));
    }
    // Both sides can be in range and the block still too large: at width 640, height 204 gives
    // 65286 bytes and fits, but 205 gives 65606.
    if (ImageBlockSize(static_cast<int>(w), static_cast<int>(h)) > kLargestBlock) {
        return PictureResult::Fail(SourceError(
            file, head.number, "the picture is larger than one image block (64 KB) holds"));
    }
    Picture p{static_cast<int>(w), static_cast<int>(h), {}};
    std::string error = ParseRows(*lines.value, 1, p, file);
    if (!error.empty()) {
        return PictureResult::Fail(error);
    }
    return PictureResult::Ok(std::move(p));
}

std::vector<uint8_t> PictureBytes(const Picture& p) {
    std::vector<uint8_t> block = ImageBlock(p);
    std::vector<uint8_t> out;
    // The size word has 16 bits, so the block may not exceed 65535 bytes; ParsePictureSource
    // refuses larger pictures. The word does not count its own two bytes.
    PutWord(out, static_cast<int>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

Result<Picture> ReadPictureBytes(std::span<const uint8_t> bytes, std::string_view file) {
    if (bytes.size() < 2) {
        return PictureResult::Fail(ByteError(file, 0, "the block size is missing"));
    }
    size_t size = static_cast<uint16_t>(GetWord(bytes, 0));
    // The sizes must match exactly, so bytes after the block are refused as well as a block cut
    // short.
    if (bytes.size() - 2 != size) {
        return PictureResult::Fail(ByteError(file, 0,
                                             "the block size says " + std::to_string(size) +
                                                 " bytes, the file holds " +
                                                 std::to_string(bytes.size() - 2)));
    }
    // The 2 makes errors count from the start of the file, past the size word.
    return ReadImageBlock(bytes.subspan(2), file, 2);
}

std::string GridSource(const Picture& p, bool with_size) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    if (with_size) {
        out += "size " + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The mask keeps the index inside the 16 digits. Output is in capitals, so a source
            // written in lower case comes back changed in case only.
            out += kHex[p.pixels[static_cast<size_t>(y * p.width + x)] & 15];
        }
        out += "\n";
    }
    return out;
}

} // namespace formats
