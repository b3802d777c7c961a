/*
 * Converts between pictures of one byte per pixel and blocks of four bit planes. ImageBlockSize is
 * the size rule that the writer and the readers share. ReadIconBytes and ReadPictureBytes check
 * their own outer layout and leave the block itself to ReadImageBlock. A failed read comes back as
 * a Result with a ByteError message.
 */
#include "platform/formats/image_files.h"

#include "platform/formats/bytes.h"

namespace formats {

namespace {

using PictureResult = Result<Picture>;

} // namespace

size_t ImageBlockSize(int width, int height) {
    // The 6 is the two size words plus the two trailing bytes. A 32 x 32 block takes 6 + 4 x 4 x
    // 32 = 518 bytes; a width of 33 already needs 5 bytes per plane row.
    return 6 + 4 * ((static_cast<size_t>(width) + 7) / 8) * static_cast<size_t>(height);
}

bool BlockHoldsItsPixels(std::span<const uint8_t> block) {
    if (block.size() < 6) {
        return false;
    }
    // The cast undoes GetWord's sign: a stored 0xFFFF reads as -1 and must give 65536, not 0.
    int width = static_cast<uint16_t>(GetWord(block, 0)) + 1;
    int height = static_cast<uint16_t>(GetWord(block, 2)) + 1;
    // Spare bytes after the pixels are accepted here, while ReadImageBlock demands the exact size.
    return ImageBlockSize(width, height) <= block.size();
}

// `pixels` must hold width x height values, and both sides must be at least 1 because the header
// stores them less one. Only the low four bits of a pixel are kept.
std::vector<uint8_t> ImageBlock(const Picture& p) {
    std::vector<uint8_t> out;
    out.reserve(ImageBlockSize(p.width, p.height));
    PutWord(out, p.width - 1);
    PutWord(out, p.height - 1);
    size_t row_bytes = (static_cast<size_t>(p.width) + 7) / 8;
    for (int y = 0; y < p.height; ++y) {
        // A pixel is spread over four plane rows. Colour 10 (binary 1010) at x = 9 sets mask 0x40
        // in the second byte of planes 3 and 1, and leaves planes 2 and 0 clear.
        for (int plane = 3; plane >= 0; --plane) {
            for (size_t b = 0; b < row_bytes; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    size_t x = b * 8 + static_cast<size_t>(bit);
                    // The width test must come first: in the padding bits of the last byte, the
                    // index would run into the next row or past the last pixel.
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

Result<Picture> ReadImageBlock(std::span<const uint8_t> bytes, std::string_view file,
                               size_t offset) {
    if (bytes.size() < 6) {
        return PictureResult::Fail(ByteError(file, offset, "image block shorter than 6 bytes"));
    }
    Picture p;
    p.width = static_cast<uint16_t>(GetWord(bytes, 0)) + 1;
    p.height = static_cast<uint16_t>(GetWord(bytes, 2)) + 1;
    size_t expected = ImageBlockSize(p.width, p.height);
    // This check comes before the allocation and the loops, which index without further tests. It
    // also keeps a false header from asking for far more memory than the input justifies.
    if (expected != bytes.size()) {
        return PictureResult::Fail(ByteError(
            file, offset,
            "a " + std::to_string(p.width) + " x " + std::to_string(p.height) + " block holds " +
                std::to_string(expected) + " bytes, found " + std::to_string(bytes.size())));
    }
    size_t row_bytes = (static_cast<size_t>(p.width) + 7) / 8;
    p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        // Skips the two size words and the rows above. At a width of 32 each row takes 16 bytes,
        // so row 1 starts at 20.
        size_t row = 4 + static_cast<size_t>(y) * 4 * row_bytes;
        for (int x = 0; x < p.width; ++x) {
            size_t b = static_cast<size_t>(x) / 8;
            int mask = 0x80 >> (x % 8);
            int v = 0;
            for (int plane = 3; plane >= 0; --plane) {
                // Plane 3 is stored first, so 3 - plane gives the position of a plane within the
                // row.
                size_t at = row + static_cast<size_t>(3 - plane) * row_bytes + b;
                v |= (bytes[at] & mask) != 0 ? 1 << plane : 0;
            }
            p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) +
                     static_cast<size_t>(x)] = static_cast<uint8_t>(v);
        }
    }
    return PictureResult::Ok(std::move(p));
}

Result<Picture> ReadIconBytes(std::span<const uint8_t> bytes, std::string_view file) {
    if (bytes.size() != kIconBytes) {
        return PictureResult::Fail(
            ByteError(file, 0, "an icon is 518 bytes, found " + std::to_string(bytes.size())));
    }
    auto p = ReadImageBlock(bytes, file, 0);
    // The byte count alone does not settle the shape: an 8 x 128 block is also 518 bytes. A block
    // that failed already is returned with its own message.
    if (p && (p.value->width != kIconSide || p.value->height != kIconSide)) {
        return PictureResult::Fail(ByteError(file, 0, "an icon is 32 x 32 pixels"));
    }
    return p;
}

std::vector<uint8_t> PictureBytes(const Picture& p) {
    std::vector<uint8_t> block = ImageBlock(p);
    std::vector<uint8_t> out;
    // Counts the block without these two bytes, so a 518-byte icon block gives a file of 520. The
    // block must stay below 65536 bytes to fit the word.
    PutWord(out, static_cast<int>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

Result<Picture> ReadPictureBytes(std::span<const uint8_t> bytes, std::string_view file) {
    if (bytes.size() < 2) {
        return PictureResult::Fail(ByteError(file, 0, "the block size is missing"));
    }
    // Taken as unsigned, so blocks of more than 32767 bytes keep their true size.
    size_t size = static_cast<uint16_t>(GetWord(bytes, 0));
    if (bytes.size() - 2 != size) {
        return PictureResult::Fail(ByteError(file, 0,
                                             "the block size says " + std::to_string(size) +
                                                 " bytes, the file holds " +
                                                 std::to_string(bytes.size() - 2)));
    }
    // The offset 2 makes messages count from the start of the file, not of the block.
    return ReadImageBlock(bytes.subspan(2), file, 2);
}

bool IsIconBlock(std::span<const uint8_t> bytes) {
    return ReadIconBytes(bytes, "icon").value.has_value();
}

} // namespace formats
