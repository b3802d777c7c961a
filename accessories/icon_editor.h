#pragma once
// The icon editor's pieces, shared by its files, its tests and its benchmark.
// The picture has no copy in memory: the actual-size image control on the
// screen is the picture, every tool draws into it, the magnified grid is
// repainted from its pixels, and Save writes the screen capture of it.

#include "toolkit/window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace accessories {

// Controls of icon2.win by index.
inline constexpr int kIconClose = 0;
inline constexpr int kIconNew = 1;
inline constexpr int kIconOpen = 2;
inline constexpr int kIconSave = 3;
inline constexpr int kIconSaveAs = 4;
inline constexpr int kFirstColourButton = 5; // to 20
inline constexpr int kImageControl = 21;
inline constexpr int kGridControl = 22;
inline constexpr int kIconUndo = 23;
inline constexpr int kCrossedBox = 30;
inline constexpr int kColourBox = 31;
inline constexpr int kIconControls = 34; // what icon2.win must hold at least

inline constexpr int kIconSide = 32; // pixels of an icon's edge
inline constexpr int kCellSide = 5;  // screen pixels of a grid cell's edge
inline constexpr int kToolCount = 8;
inline constexpr int kMaxVertices = 100;

// The colour of each colour button, controls 5 to 20: every dark colour
// followed by its light partner, black and dark grey first.
inline constexpr std::array<int, 16> kButtonColours = {0, 8,  1, 9,  5, 13, 4, 12,
                                                       6, 14, 2, 10, 3, 11, 7, 15};

// The current tool, 0 to 7; kept between openings of the editor.
extern int IconTool;
// The tool button (a control index) of each tool.
int ToolControl(int tool);
// The tool of a tool button, or -1 for any other control.
int ToolOfControl(int index);
// What the editor addresses in icon2.win, for WindowOpen: without it a short
// or altered file would make it reach past the control list.
std::vector<toolkit::ControlSlot> IconEditorLayout();

// ---- Grid arithmetic (icon_grid.cpp) --------------------------------------------------

struct GridPoint {
    int x = 0, y = 0;
    bool operator==(const GridPoint&) const = default;
};
// A cell of the grid, counted from 1 as the drawing loop counts it.
struct Cell {
    int column = 0, row = 0;
};
struct Square {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The cell under screen point (x, y): column = (x - X - 1) / 5 + 1 and row
// likewise, (X, Y) the grid's top-left corner.
Cell CellAt(const toolkit::Control& grid, int x, int y);
// The pointer's distance from the grid's first interior pixel.
GridPoint PointerOnGrid(const toolkit::Control& grid);
// The screen square of icon pixel (p, q): (X + 5p + 1, Y + 5q + 1) to
// (X + 5p + 5, Y + 5q + 5).
Square CellSquare(const toolkit::Control& grid, int p, int q);
// Viewports, each with clipping: the grid's interior (origin at its first
// interior pixel), the image's interior (origin at icon pixel (0, 0)), the
// whole screen.
void GridViewport(const toolkit::Control& grid);
void ImageViewport(const toolkit::Control& image);
void ScreenViewport();
// Repaints all 1024 cells from the image's pixels (1024 reads, 1024 bars);
// leaves the viewport on the grid's interior.
void RepaintMagnified(const toolkit::Control& grid, const toolkit::Control& image);
// Icon pixel (p, q) and its cell in the colour.
void PaintPixel(const toolkit::Control& grid, const toolkit::Control& image, int p, int q,
                int colour);
// The image's 32 x 32 interior as an image block, and back (copy mode).
void CaptureImage(const toolkit::Control& image, std::vector<uint8_t>& block);
void PutImage(const toolkit::Control& image, const std::vector<uint8_t>& block);
// Fills the interiors of the image and the grid with colour 15.
void ClearPicture(const toolkit::Control& grid, const toolkit::Control& image);

// ---- Tools (icon_tools.cpp) ----------------------------------------------------------

// An ellipse as the editor draws it between the icon pixels a and b: the
// corners are a + (1, 1) and b.
struct EllipseShape {
    int x = 0, y = 0, x_radius = 0, y_radius = 0;
};
EllipseShape EllipseBetween(GridPoint a, GridPoint b);
// Applies a tool from a press on the cell (counted from 1). The pencil paints
// that cell and returns; every other tool keeps the mouse until it is done.
// Leaves the viewport at the whole screen and copy mode.
void DrawWithTool(int tool, int column, int row, const toolkit::Control& image,
                  const toolkit::Control& grid, int colour);

// ---- The editor (icon_editor.cpp) and its file commands (icon_files.cpp) -----------

struct IconEditorState {
    toolkit::Window* window = nullptr;
    std::string name = "Untitled"; // what Save writes to
    int colour = 0;
    bool modified = false; // a tool drew since the last New, Open or Save
    std::vector<uint8_t> undo_copy, swap_copy;
    GridPoint cursor;          // the keyboard's cell, an icon pixel (0, 0) to (31, 31)
    bool cursor_used = false;  // an arrow or Space was pressed: the cursor is shown
    bool cursor_drawn = false; // its ring is on the screen now
};
const toolkit::Control& EditorImage();
const toolkit::Control& EditorGrid();
// Runs a standard dialog on top of the editor's window (the nested-dialog
// protocol) and returns what it returned.
template <typename Run>
int Nested(toolkit::Window* parent, Run run) {
    toolkit::WindowPaintInactive(parent);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    int result = run();
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(parent);
    return result;
}
// "Icon Editor - " and the name.
void ShowName(IconEditorState& editor);
// 1 when nothing was drawn since the last New, Open or Save, or the user
// agreed to discard it.
int AskDiscard(IconEditorState& editor, const char* title, const char* question);
// 1 with the file's bytes when it is an icon: exactly one 32 x 32 image
// block (518 bytes, width and height words 31); 0 otherwise.
int IconFileRead(const std::string& name, std::vector<uint8_t>& block);
void IconFileNew(IconEditorState& editor);
void IconFileOpen(IconEditorState& editor);
void IconFileSave(IconEditorState& editor);
void IconFileSaveAs(IconEditorState& editor);

// ---- The keyboard cursor (icon_cursor.cpp) --------------------------------------------

// The arrows move the cursor cell (it stops at the grid's edges) and Space
// paints it with the pencil, as a pencil press on it would; true for those
// keys. The cursor appears with the first of them.
bool GridKey(IconEditorState& editor, int ch, int scan);
// The cursor's ring on and off the grid (XOR); the editor takes it off
// whenever its dialog loop ends, before anything repaints the grid.
void GridCursorShow(IconEditorState& editor);
void GridCursorHide(IconEditorState& editor);

// Opens the editor and returns when the user closes it.
void IconEditor();
// IconTool back to program start; for tests.
void IconEditorReset();

} // namespace accessories
