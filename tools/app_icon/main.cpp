// app_icon: the program's icon for the Linux desktop's menus, drawn from one
// of our own 32 x 32 icon files at a whole multiple of its size, each pixel a
// square block so that it stays crisp. The white around the picture (white
// reachable from the border) becomes transparent; white inside stays.
//
//   app_icon ICON.ICN SIZE OUTPUT.png     (SIZE a multiple of the icon's width)

#include "tools/formats/image_files.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <png.h>
#include <string>
#include <vector>

namespace {

// Red, green and blue levels (0 to 255) of the system palette.
constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},     {0, 0, 138},     {0, 178, 0},     {0, 170, 178},   {178, 0, 0}, {178, 0, 178},
    {194, 194, 0}, {194, 194, 194}, {146, 146, 146}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};
constexpr uint8_t kWhite = 15;

// The pixels that are white and joined to the border through white.
std::vector<bool> Surrounding(const formats::Picture& icon) {
    std::vector<bool> outside(icon.pixels.size(), false);
    std::vector<int> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= icon.width || y >= icon.height)
            return;
        size_t i = static_cast<size_t>(y * icon.width + x);
        if (!outside[i] && icon.pixels[i] == kWhite) {
            outside[i] = true;
            todo.push_back(static_cast<int>(i));
        }
    };
    for (int x = 0; x < icon.width; ++x) {
        visit(x, 0);
        visit(x, icon.height - 1);
    }
    for (int y = 0; y < icon.height; ++y) {
        visit(0, y);
        visit(icon.width - 1, y);
    }
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        int x = i % icon.width, y = i / icon.width;
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    return outside;
}

bool WriteRgba(const std::string& path, int size, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: app_icon ICON.ICN SIZE OUTPUT.png\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    auto icon = formats::ReadIconBytes(bytes, argv[1]);
    if (!icon) {
        std::cerr << icon.error << "\n";
        return 1;
    }
    const formats::Picture& picture = *icon.value;
    int size = std::atoi(argv[2]);
    if (picture.width != picture.height || size < picture.width || size % picture.width != 0) {
        std::cerr << "app_icon: " << size << " is not a whole multiple of " << picture.width
                  << "\n";
        return 2;
    }
    int scale = size / picture.width;
    std::vector<bool> outside = Surrounding(picture);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            size_t from = static_cast<size_t>((y / scale) * picture.width + x / scale);
            uint8_t* to = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            const uint8_t* colour = kPalette[picture.pixels[from] & 15];
            to[0] = colour[0];
            to[1] = colour[1];
            to[2] = colour[2];
            to[3] = outside[from] ? 0 : 255;
        }
    if (!WriteRgba(argv[3], size, rgba)) {
        std::cerr << argv[3] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
