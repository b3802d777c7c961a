/*
 * Turns grids of hex digits into pictures and pictures back into grids. Both parsers split the
 * text into lines and settle the size first, fixed for an icon and taken from the "size" line for
 * a picture. ParseRows then fills a Picture whose width and height are already set. The first
 * fault ends the parse with a message naming the file and line.
 */
#include "tools/formats/image_files.h"

#include "tools/formats/source_text.h"

namespace formats {

namespace {

using PictureResult = Result<Picture>;

constexpr size_t kLargestBlock = 65535; // a block must stay below 64 KB

// Gives -1 for other characters. Both cases are read but GridSource writes capitals, so "ab" comes
// back as "AB".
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
    // `first` must not exceed the number of lines, or this unsigned difference wraps.
    // ParsePictureSource refuses an empty text before it passes 1.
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
        // A blank splits a row into two tokens, so "01 2" is refused whatever its length.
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
            // Appending row by row puts pixel (x, y) at y * width + x, the place GridSource reads.
            picture.pixels.push_back(static_cast<uint8_t>(v));
        }
    }
    return {};
}

} // namespace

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
    // The count comes first because the later tests read tokens 1 and 2.
    if (head.tokens.size() != 3 || head.tokens[0].text != "size" ||
        !ParseInteger(head.tokens[1].text, 1, 640, &w) ||
        !ParseInteger(head.tokens[2].text, 1, 480, &h)) {
        return PictureResult::Fail(
            SourceError(file, head.number, "expected 'size W H' with W 1 to 640 and H 1 to 480"));
    }
    // The limits on W and H alone do not keep a block small enough: 640 x 480 takes 6 + 4 x 80 x
    // 480 = 153606 bytes. Testing here refuses it before any row is read.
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

std::string GridSource(const Picture& p, bool with_size) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    if (with_size) {
        out += "size " + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The mask keeps the index inside the 16 digits; a pixel value of 17 is written as
            // "1".
            out += kHex[p.pixels[static_cast<size_t>(y * p.width + x)] & 15];
        }
        out += "\n";
    }
    return out;
}

} // namespace formats
