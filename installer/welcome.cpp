// The welcome screen: the logo drawn straight onto the checkered background in
// the palette of the welcome file, and the "Welcome" window with its picture.
// Also the two picture routines it rests on, the .PAL palette and the .TCI
// picture in its single-image and quadrant layouts.

#include "installer/installer.h"
#include "platform/base/little_endian.h"
#include "platform/dos/dos.h"
#include "platform/formats/image_files.h"
#include "platform/formats/palette_file.h"
#include "platform/graphics/graphics.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <array>
#include <vector>

namespace installer {
namespace {

// The next field of a text file: up to `width` characters, ended early by a
// line feed, which belongs to the field. Converted as atoi converts: leading
// blanks skipped, digits up to the first other character.
int ReadField(dos::File* file, int width) {
    std::string field;
    while (static_cast<int>(field.size()) < width) {
        int c = dos::fgetc(file);
        if (c == dos::EOF_)
            break;
        field += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    size_t i = field.find_first_not_of(" \t\r\n\v\f");
    int value = 0;
    bool negative = false;
    if (i != std::string::npos && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

// Reads `size` bytes into a block; what the file no longer holds reads 255,
// as a short read leaves a block filled beforehand.
std::vector<uint8_t> ReadBlock(dos::File* file, size_t size) {
    std::vector<uint8_t> block(size, 255);
    if (size > 0)
        dos::fread(block.data(), 1, size, file);
    return block;
}

// A malformed file draws nothing rather than letting the library read past
// the block.
void Put(int x, int y, const std::vector<uint8_t>& block) {
    if (formats::BlockHoldsItsPixels(block))
        gfx::putimage(x, y, block.data(), gfx::COPY_PUT);
}

void PutRectangle(dos::File* file, int x1, int y1, int x2, int y2) {
    Put(x1, y1, ReadBlock(file, gfx::imagesize(x1, y1, x2, y2)));
}

void DrawLogo(int cx, int ty, int by) {
    gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 10);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    // Six passes a pixel apart thicken the strokes; the blanks put the yellow
    // first letter just left of the white rest of the name.
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 2; ++dx) {
            gfx::setcolor(14);
            gfx::outtextxy(cx + dx, ty + dy, "K      ");
            gfx::setcolor(15);
            gfx::outtextxy(cx + dx, ty + dy, " ARVEL");
            gfx::outtextxy(cx + dx, by + dy, "Desktop");
        }
}

constexpr int kLogoGap = 4; // rows between a word of the logo and the welcome window

// The rows of the logo's two words: at a quarter from the top and as far
// below the middle on a full screen. On a shorter one those rows fall under
// the welcome window, which the loader only moves up, so there the words
// stand above it (in the middle of the rows there) and just below it.
void LogoRows(const toolkit::Window* window, int& ty, int& by) {
    ty = toolkit::Kit().ScreenMaxY / 4;
    by = toolkit::Kit().ScreenMaxY - ty - ty / 2;
    if (window == nullptr || toolkit::Kit().ScreenMaxY >= 479)
        return;
    gfx::settextstyle(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 10);
    int half = gfx::textheight("KARVEL") / 2;
    ty = std::min({ty, window->y1 / 2, window->y1 - kLogoGap - half});
    by = std::max(by, window->y2 + kLogoGap + half);
}

} // namespace

void PaletteLoad(std::string_view file_name) {
    dos::File* file = dos::fopen(file_name, "rb");
    if (!file)
        return;
    // 48 fields of at most two characters: nothing further is read.
    std::vector<uint8_t> bytes(96);
    bytes.resize(dos::fread(bytes.data(), 1, bytes.size(), file));
    dos::fclose(file);
    formats::Palette palette = formats::PaletteFromBytes(bytes);
    for (int i = 0; i < 16; ++i) {
        const std::array<int, 3>& rgb = palette.levels[static_cast<size_t>(i)];
        gfx::setpalette(i, i);
        gfx::setrgbpalette(i, rgb[0], rgb[1], rgb[2]);
    }
}

int PictureLoad(std::string_view file_name, int layout, int x, int y) {
    dos::File* file = dos::fopen(file_name, "rb");
    if (!file)
        return 0;
    if (layout == 1) {
        uint8_t size_bytes[2] = {0, 0};
        dos::fread(size_bytes, 1, 2, file);
        Put(x, y, ReadBlock(file, static_cast<size_t>(base::Get16(size_bytes))));
    } else {
        int width = ReadField(file, 3);
        int height = ReadField(file, 3);
        if (x < 0)
            x = (gfx::getmaxx() - width) / 2;
        if (y < 0)
            y = (gfx::getmaxy() - height) / 2;
        // The middle row and column belong to two quadrants each.
        int xm = (x + x + width) / 2;
        int ym = (y + y + height) / 2;
        PutRectangle(file, x, y, xm, ym);
        PutRectangle(file, xm, y, x + width, ym);
        PutRectangle(file, x, ym, xm, y + height);
        PutRectangle(file, xm, ym, x + width, y + height);
    }
    dos::fclose(file);
    return 1;
}

void WelcomeShow() {
    int cx = toolkit::Kit().ScreenMaxX / 2;
    toolkit::MouseHide();
    PaletteLoad("SEAARVEL.PAL");
    toolkit::MouseShow();
    toolkit::SchemeLoad("karvel.clr");
    // The window first, so that the logo's rows can keep clear of it; the
    // logo never reaches under it, so closing it leaves the logo whole.
    toolkit::Window* window = toolkit::WindowOpen("karvel.win", "Welcome");
    int ty = 0, by = 0;
    LogoRows(window, ty, by);
    toolkit::MouseHide();
    DrawLogo(cx, ty, by);
    toolkit::MouseShow();
    if (window) {
        toolkit::MouseHide();
        PictureLoad("ARVEL.TCI", 1, window->x1 + 25, window->y1 + 28);
        toolkit::MouseShow();
        toolkit::DialogRun(window);
        toolkit::WindowClose(window);
    }
    toolkit::PaletteSetup();
}

} // namespace installer
