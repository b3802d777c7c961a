// The icon editor from the keyboard: the arrows move a cursor cell over the
// magnified grid and Space paints it with the pencil, so an icon can be drawn
// without a mouse. The cursor is a ring in XOR on the cell's own border
// pixels: the cell's colour still shows in its middle, and drawing the ring
// again takes it off. It is on the screen only while the editor's dialog
// loop runs, so no repaint of the grid ever meets it.

#include "accessories/icon_editor.h"
#include "platform/graphics/graphics.h"
#include "toolkit/screen.h"

#include <algorithm>

namespace accessories {

namespace {

constexpr int kSpace = 32;
constexpr int kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;

void CursorRing(GridPoint cell) {
    Square s = CellSquare(EditorGrid(), cell.x, cell.y);
    toolkit::PointerHidden hidden = toolkit::HidePointerNear(s.x1, s.y1, s.x2, s.y2);
    ScreenViewport();
    gfx::setwritemode(gfx::XOR_PUT);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(15);
    gfx::rectangle(s.x1, s.y1, s.x2, s.y2);
    gfx::setwritemode(gfx::COPY_PUT);
}

// The arrow's step, or (0, 0) for any other key.
GridPoint StepOf(int ch, int scan) {
    if (ch != 0)
        return {};
    switch (scan) {
    case kScanUp:
        return {0, -1};
    case kScanDown:
        return {0, 1};
    case kScanLeft:
        return {-1, 0};
    case kScanRight:
        return {1, 0};
    default:
        return {};
    }
}

// One Space is one pencil press on the cursor's cell: the undo copy is taken
// first, and the modified flag is set, whatever tool is chosen.
void PaintCursorCell(IconEditorState& editor) {
    const toolkit::Control& image = EditorImage();
    const toolkit::Control& grid = EditorGrid();
    gfx::setfillstyle(gfx::SOLID_FILL, editor.colour);
    CaptureImage(image, editor.undo_copy);
    DrawWithTool(0, editor.cursor.x + 1, editor.cursor.y + 1, image, grid, editor.colour);
    editor.modified = true;
}

} // namespace

void GridCursorShow(IconEditorState& editor) {
    if (editor.cursor_used && !editor.cursor_drawn) {
        CursorRing(editor.cursor);
        editor.cursor_drawn = true;
    }
}

void GridCursorHide(IconEditorState& editor) {
    if (editor.cursor_drawn) {
        CursorRing(editor.cursor);
        editor.cursor_drawn = false;
    }
}

bool GridKey(IconEditorState& editor, int ch, int scan) {
    GridPoint step = StepOf(ch, scan);
    bool arrow = step.x != 0 || step.y != 0;
    if (!arrow && ch != kSpace)
        return false;
    GridCursorHide(editor);
    if (arrow) {
        editor.cursor.x = std::clamp(editor.cursor.x + step.x, 0, kIconSide - 1);
        editor.cursor.y = std::clamp(editor.cursor.y + step.y, 0, kIconSide - 1);
    } else {
        PaintCursorCell(editor);
    }
    editor.cursor_used = true;
    GridCursorShow(editor);
    return true;
}

} // namespace accessories
