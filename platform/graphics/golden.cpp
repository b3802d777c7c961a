/*
 * Compares a picture with a stored reference and reports the first difference, or rewrites the
 * reference when the environment asks for it. The screen overload turns the video memory into a
 * picture and hands it to the picture overload. Failed comparisons go through one helper, which
 * saves the actual picture and adds its path to the message. A separate reader picks single pixels
 * out of image blocks, so that tests can check them without drawing.
 */
#include "platform/graphics/golden.h"

#include "platform/base/little_endian.h"

#include <cstdlib>
#include <filesystem>

namespace gfx {
namespace fs = std::filesystem;
namespace {

std::string ActualPath(const fs::path& reference) {
    std::string name = reference.stem().string() + "_actual.png";
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    // An unset and an empty variable are treated alike: the picture then goes beside the
    // reference.
    fs::path dir = build && *build ? fs::path(build) / "golden" : reference.parent_path();
    // The error code keeps create_directories from throwing; its result is not looked at, and the
    // picture is still tried.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / name).string();
}

// If the picture cannot be written, that error is added to the message, so the cause of the failed
// comparison is kept.
GoldenResult Fail(const IndexedPicture& actual, const fs::path& reference, std::string message) {
    std::string path = ActualPath(reference), error;
    if (WritePng(path, actual, &error))
        message += "; actual picture written to " + path;
    else
        message += "; " + error;
    return {false, message};
}

} // namespace

GoldenResult CompareWithGolden(const IndexedPicture& actual, const std::string& reference_png) {
    fs::path reference(reference_png);
    const char* update = std::getenv("KARVEL_UPDATE_GOLDEN");
    // Just the exact value "1" rewrites the reference. This path returns before any comparison, so
    // it passes whenever the write succeeds.
    if (update && std::string(update) == "1") {
        std::string error;
        if (!WritePng(reference_png, actual, &error))
            return {false, error};
        return {true, {}};
    }
    std::error_code ec;
    if (!fs::exists(reference, ec))
        return Fail(actual, reference,
                    "reference picture " + reference_png +
                        " is missing (run with KARVEL_UPDATE_GOLDEN=1 to create it)");
    std::string error;
    auto expected = ReadPng(reference_png, &error);
    if (!expected)
        return Fail(actual, reference, error);
    // Sizes must agree before the pixel loop, which uses one index for both pictures.
    if (expected->width != actual.width || expected->height != actual.height)
        return Fail(actual, reference,
                    "size differs: reference " + std::to_string(expected->width) + " x " +
                        std::to_string(expected->height) + ", actual " +
                        std::to_string(actual.width) + " x " + std::to_string(actual.height));
    size_t differing = 0, first = 0;
    // The counter goes up for differing pixels alone, and its old value is 0 just once, so first
    // keeps the earliest index.
    for (size_t i = 0; i < actual.pixels.size(); ++i)
        if (actual.pixels[i] != expected->pixels[i] && differing++ == 0)
            first = i;
    if (differing == 0)
        return {true, {}};
    // Pixels are stored row by row: at width 640, index 1285 is x = 5, y = 2.
    int x = static_cast<int>(first % static_cast<size_t>(actual.width));
    int y = static_cast<int>(first / static_cast<size_t>(actual.width));
    return Fail(actual, reference,
                std::to_string(differing) + " pixels differ from " + reference_png +
                    "; first at (" + std::to_string(x) + ", " + std::to_string(y) +
                    "): expected index " + std::to_string(expected->pixels[first]) + ", got " +
                    std::to_string(actual.pixels[first]));
}

GoldenResult CompareWithGolden(const machine::Video& video, const std::string& reference_png) {
    return CompareWithGolden(PictureOfVideo(video), reference_png);
}

int BlockPixel(std::string_view block, int x, int y) {
    if (block.size() < 4)
        return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    // The block stores width and height less one, so a stored 9 means 10 pixels, which take two
    // bytes per plane row.
    int width = base::Get16(bytes) + 1, height = base::Get16(bytes + 2) + 1;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    // Each row holds its four planes in turn, the first plane the colour's
    // highest bit.
    size_t row_bytes = static_cast<size_t>((width + 7) / 8);
    int colour = 0;
    for (size_t plane = 0; plane < 4; ++plane) {
        // For pixel (9, 1) of a block 10 wide, plane 2 is at 4 + (1 * 4 + 2) * 2 + 1 = 17, bit 7 -
        // 1 = 6. Plane bits 1, 0, 1, 0 build up colour 10.
        size_t at =
            4 + (static_cast<size_t>(y) * 4 + plane) * row_bytes + static_cast<size_t>(x / 8);
        if (at >= block.size())
            return -1;
        colour = colour * 2 + ((bytes[at] >> (7 - x % 8)) & 1);
    }
    return colour;
}

} // namespace gfx
