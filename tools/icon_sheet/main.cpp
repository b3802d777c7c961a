// icon_sheet: draws every icon file of a directory onto one PNG picture for
// review, each twice as large and at its real size, with its file name, on
// the desktop's white in the system palette.
//
//   icon_sheet ICON_DIRECTORY OUTPUT.png

#include "platform/graphics/console_font.h"
#include "platform/graphics/png.h"
#include "tools/formats/image_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Red, green and blue levels (0 to 63) of the system palette.
constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},   {0, 0, 34},   {0, 44, 0},   {0, 42, 44},  {44, 0, 0}, {44, 0, 44},
    {48, 48, 0}, {48, 48, 48}, {36, 36, 36}, {0, 0, 63},   {0, 63, 0}, {0, 63, 63},
    {63, 0, 0},  {63, 0, 63},  {63, 63, 0},  {63, 63, 63},
};

// Eight cells of 120 pixels make the sheet 960 pixels wide. The offsets in main are fitted to this
// cell size and must change with it.
constexpr int kColumns = 8;
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 96;
// Indexes into kPalette, not brightness levels.
constexpr uint8_t kWhite = 15, kGrey = 7, kBlack = 0;

// Both corners are included, so equal corners paint one pixel. Clipping to the picture lets
// callers pass positions beyond its edges, as DrawText does when a long name in an outer column
// runs past the side.
void Fill(gfx::IndexedPicture& p, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = std::max(y1, 0); y <= std::min(y2, p.height - 1); ++y) {
        for (int x = std::max(x1, 0); x <= std::min(x2, p.width - 1); ++x) {
            p.pixels[static_cast<size_t>(y * p.width + x)] = colour;
        }
    }
}

// Each icon pixel becomes a square of scale by scale. With left and top 6 and scale 2, pixel (3,
// 2) covers columns 12 to 13 and rows 10 to 11. Colours are copied as palette indexes without
// conversion.
void DrawIcon(gfx::IndexedPicture& p, const formats::Picture& icon, int left, int top, int scale) {
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            uint8_t c = icon.pixels[static_cast<size_t>(y * icon.width + x)];
            Fill(p, left + x * scale, top + y * scale, left + x * scale + scale - 1,
                 top + y * scale + scale - 1, c);
        }
    }
}

void DrawText(gfx::IndexedPicture& p, const std::string& text, int centre_x, int top,
              uint8_t colour) {
    // Half of a glyph's 8 pixels for each character. A 9-character name centred on 60 starts at 24
    // and ends at 95; more than 15 characters are wider than a cell.
    int left = centre_x - static_cast<int>(text.size()) * 4;
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a character above 127 could be negative where char is signed and index
        // before the font.
        const uint8_t* glyph = gfx::kConsoleFont8x16[static_cast<uint8_t>(text[i])];
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The highest bit is the leftmost pixel. Clear bits are skipped, so the background
                // shows through.
                if ((glyph[y] & (0x80 >> x)) != 0) {
                    Fill(p, left + static_cast<int>(i) * 8 + x, top + y,
                         left + static_cast<int>(i) * 8 + x, top + y, colour);
                }
            }
        }
    }
}

bool IsIconName(const fs::path& path) {
    std::string ext = path.extension().string();
    // Makes the match independent of case. The lambda takes unsigned char because toupper is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return ext == ".ICN";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: icon_sheet ICON_DIRECTORY OUTPUT.png\n";
        return 2;
    }
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(argv[1], error)) {
        if (IsIconName(entry.path())) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the same files the same cells on each run.
    std::sort(files.begin(), files.end());
    // Rounds up, so 9 files take 2 rows. The minimum of one row keeps the picture from having no
    // height when there are no icons.
    int rows = std::max<int>(1, (static_cast<int>(files.size()) + kColumns - 1) / kColumns);
    gfx::IndexedPicture sheet;
    sheet.width = kColumns * kCellWidth;
    sheet.height = rows * kCellHeight;
    sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height), kWhite);
    // The order must stay that of kPalette, since the pixels hold its indexes.
    for (const auto& level : kPalette) {
        sheet.palette.push_back(
            {gfx::Level8(level[0]), gfx::Level8(level[1]), gfx::Level8(level[2])});
    }
    int status = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        // File 10, for example, goes to column 2 of row 1, at left 240 and top 96.
        int left = static_cast<int>(i % kColumns) * kCellWidth;
        int top = static_cast<int>(i / kColumns) * kCellHeight;
        // Each cell draws only its right and bottom edges; its other two sides are the lines of
        // its neighbours or the sheet's border.
        Fill(sheet, left + kCellWidth - 1, top, left + kCellWidth - 1, top + kCellHeight - 1,
             kGrey);
        Fill(sheet, left, top + kCellHeight - 1, left + kCellWidth - 1, top + kCellHeight - 1,
             kGrey);
        std::ifstream in(files[i], std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        std::string name = files[i].filename().string();
        auto icon = formats::ReadIconBytes(bytes, name);
        // An unreadable icon does not stop the sheet: its cell keeps the name without a picture,
        // and the exit status becomes 1.
        if (icon) {
            // The doubled icon has 74 columns before the small one at 80 and 68 rows before the
            // name at 74, enough for 37 by 34 icon pixels.
            DrawIcon(sheet, *icon.value, left + 6, top + 6, 2);
            DrawIcon(sheet, *icon.value, left + 80, top + 22, 1);
        } else {
            std::cerr << icon.error << "\n";
            status = 1;
        }
        DrawText(sheet, name, left + kCellWidth / 2, top + 74, kBlack);
    }
    std::string message;
    if (!gfx::WritePng(argv[2], sheet, &message)) {
        std::cerr << argv[2] << ": " << message << "\n";
        return 1;
    }
    return status;
}
