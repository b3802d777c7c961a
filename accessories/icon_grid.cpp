// The icon editor's geometry: icon pixels on the image control, their 5 x 5
// cells on the magnified grid, and the grid rebuilt from the image.

#include "accessories/icon_editor.h"
#include "platform/graphics/graphics.h"
#include "toolkit/screen.h"

namespace accessories {

// Gives a 1-based column and row, which is why DrawWithTool subtracts 1 before painting. With
// 5-pixel cells, x1 + 1 to x1 + 5 is column 1 and x1 + 6 starts column 2. Nothing is clamped here.
Cell CellAt(const toolkit::Control& grid, int x, int y) {
    return {(x - grid.x1 - 1) / kCellSide + 1, (y - grid.y1 - 1) / kCellSide + 1};
}

// Shares its origin with GridViewport, so a band can be drawn straight from these values; dividing
// them by kCellSide gives the icon pixel. A pointer left of or above the interior gives negative
// values.
GridPoint PointerOnGrid(const toolkit::Control& grid) {
    return {toolkit::Kit().MouseX - grid.x1 - 1, toolkit::Kit().MouseY - grid.y1 - 1};
}

// Takes 0-based p and q and gives inclusive corners in screen coordinates, so bars need
// ScreenViewport first. For p = 2 the cell runs from x1 + 11 to x1 + 15.
Square CellSquare(const toolkit::Control& grid, int p, int q) {
    int x = grid.x1 + kCellSide * p + 1, y = grid.y1 + kCellSide * q + 1;
    return {x, y, x + kCellSide - 1, y + kCellSide - 1};
}

void GridViewport(const toolkit::Control& grid) {
    gfx::setviewport(grid.x1 + 1, grid.y1 + 1, grid.x2 - 1, grid.y2 - 1, 1);
}

// Puts (0, 0) on the first icon pixel, so shapes are drawn in icon pixels and clipped at the
// control's border.
void ImageViewport(const toolkit::Control& image) {
    gfx::setviewport(image.x1 + 1, image.y1 + 1, image.x2 - 1, image.y2 - 1, 1);
}

void ScreenViewport() {
    gfx::setviewport(0, 0, gfx::getmaxx(), gfx::getmaxy(), 1);
}

// The pixels on the screen are the source, so the pointer must be hidden or its arrow would be
// read as part of the icon.
void RepaintMagnified(const toolkit::Control& grid, const toolkit::Control& image) {
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    ScreenViewport();
    for (int q = 0; q < kIconSide; ++q)
        for (int p = 0; p < kIconSide; ++p) {
            auto colour = static_cast<int>(gfx::getpixel(image.x1 + 1 + p, image.y1 + 1 + q));
            Square s = CellSquare(grid, p, q);
            gfx::setfillstyle(gfx::SOLID_FILL, colour);
            gfx::bar(s.x1, s.y1, s.x2, s.y2);
        }
    // A band being stretched is redrawn right after this in grid coordinates; callers that draw
    // elsewhere must set their own viewport.
    GridViewport(grid);
}

void PaintPixel(const toolkit::Control& grid, const toolkit::Control& image, int p, int q,
                int colour) {
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    ScreenViewport();
    gfx::putpixel(image.x1 + 1 + p, image.y1 + 1 + q, colour);
    Square s = CellSquare(grid, p, q);
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    gfx::bar(s.x1, s.y1, s.x2, s.y2);
}

void CaptureImage(const toolkit::Control& image, std::vector<uint8_t>& block) {
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    ScreenViewport();
    int x = image.x1 + 1, y = image.y1 + 1;
    block.resize(gfx::imagesize(x, y, x + kIconSide - 1, y + kIconSide - 1));
    gfx::getimage(x, y, x + kIconSide - 1, y + kIconSide - 1, block.data());
}

// The block's own header sets the size drawn, so it must have been checked beforehand, as
// IconFileRead does. The grid is left for the caller to repaint.
void PutImage(const toolkit::Control& image, const std::vector<uint8_t>& block) {
    if (block.empty())
        return;
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    ScreenViewport();
    gfx::putimage(image.x1 + 1, image.y1 + 1, block.data(), gfx::COPY_PUT);
}

// Fills both controls with the same colour, so they agree without a RepaintMagnified.
void ClearPicture(const toolkit::Control& grid, const toolkit::Control& image) {
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    ScreenViewport();
    gfx::setfillstyle(gfx::SOLID_FILL, 15);
    gfx::bar(grid.x1 + 1, grid.y1 + 1, grid.x2 - 1, grid.y2 - 1);
    gfx::bar(image.x1 + 1, image.y1 + 1, image.x2 - 1, image.y2 - 1);
}

} // namespace accessories
