/*
 * Moves indexed pictures to and from PNG files through libpng. Writing checks the picture, opens
 * the file, sets up the libpng structs, then sends header, palette and rows. Reading runs the same
 * path backwards and accepts palette images only. Both share one error route: PngError stores
 * libpng's message in a local string and jumps back to the setjmp of the running function, which
 * frees the structs and reports failure. So each setjmp has to come before the first libpng call
 * that does file work.
 */
#include "platform/graphics/png.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>

namespace gfx {
namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void RecordError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

// libpng requires that an error handler does not return, hence the jump. The error pointer is the
// `message` string given when the struct was created.
void PngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error)
        *error = message;
    png_longjmp(png, 1);
}
// Replaces libpng's default handler, which would print warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Bits a pixel: 4 for up to 16 colours. (A function rather than a local, which
// the longjmp of an error could clobber.)
int BitDepth(const IndexedPicture& picture) {
    return picture.palette.size() <= 16 ? 4 : 8;
}

} // namespace

bool WritePng(const std::string& path, const IndexedPicture& picture, std::string* error) {
    // The pixel count must match exactly, because libpng is later handed bare row pointers and
    // cannot check their length.
    if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty() ||
        picture.palette.size() > 256 ||
        picture.pixels.size() != static_cast<size_t>(picture.width * picture.height)) {
        RecordError(error, "picture for " + path + " has no pixels or no palette");
        return false;
    }
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        RecordError(error, "cannot create " + path);
        return false;
    }
    std::string message;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        RecordError(error, "out of memory writing " + path);
        return false;
    }
    // Filled before the setjmp, so the error return below still destroys it normally.
    std::vector<png_color> colours;
    for (const auto& c : picture.palette)
        colours.push_back({c[0], c[1], c[2]});
    // Gives 0 on the direct call and 1 when PngError jumps here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        RecordError(error, "cannot write " + path + ": " + message);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), BitDepth(picture),
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    if (BitDepth(picture) < 8)
        png_set_packing(png); // rows are handed over one byte a pixel
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, &picture.pixels[static_cast<size_t>(y * picture.width)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // FileCloser drops the result of fclose, so bytes still buffered are forced out here, where a
    // full disk can still be reported.
    if (std::fflush(file.get()) != 0) {
        RecordError(error, "cannot write " + path);
        return false;
    }
    return true;
}

bool WriteVideoPng(const std::string& path, const machine::Video& video, std::string* error) {
    return WritePng(path, PictureOfVideo(video), error);
}

std::optional<IndexedPicture> ReadPng(const std::string& path, std::string* error) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        RecordError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        RecordError(error, "out of memory reading " + path);
        return std::nullopt;
    }
    IndexedPicture picture;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        RecordError(error, "cannot read " + path + ": " + message);
        return std::nullopt;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        RecordError(error, path + " is not an indexed picture");
        return std::nullopt;
    }
    // Unpacks pixels of 1, 2 or 4 bits to one byte each without changing the index values.
    png_set_packing(png);
    png_set_interlace_handling(png);
    // Makes the transformations above take effect; after it a row is `width` bytes, which the
    // buffer below relies on.
    png_read_update_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    // `colours` points into memory owned by `info`, so the entries are copied before the structs
    // are destroyed.
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i)
        picture.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    // png_read_image wants a pointer for each row and makes the repeated passes of an interlaced
    // file itself.
    std::vector<png_bytep> rows;
    for (int y = 0; y < picture.height; ++y)
        rows.push_back(&picture.pixels[static_cast<size_t>(y * picture.width)]);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

} // namespace gfx
