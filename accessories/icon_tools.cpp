// The icon editor's eight drawing tools. A tool is what its press does on the
// grid (paint one cell, stretch a rubber band, or collect vertices), the band
// it shows meanwhile, and the shape it leaves on the image.
//
// Bands are drawn on the grid with its interior as the viewport. Lines and
// rectangles go in XOR mode in colour 15, so drawing one again removes it;
// ellipses are drawn in copy mode, so an ellipse's band is drawn in colour 0
// and removed by repainting the grid.

#include "accessories/icon_editor.h"
#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/screen.h"

#include <cstdlib>

namespace accessories {

int IconTool = 0;

namespace {

enum class Gesture { Cell, Band, Vertices };

using BandFn = void (*)(GridPoint s, GridPoint e);
using ShapeFn = void (*)(GridPoint a, GridPoint b);

void LineBetween(GridPoint a, GridPoint b) {
    gfx::line(a.x, a.y, b.x, b.y);
}

void RectangleBetween(GridPoint a, GridPoint b) {
    gfx::rectangle(a.x, a.y, b.x, b.y);
}

void BarBetween(GridPoint a, GridPoint b) {
    gfx::bar(a.x, a.y, b.x, b.y);
}

void EllipseBand(GridPoint s, GridPoint e) {
    gfx::ellipse((s.x + e.x) / 2, (s.y + e.y) / 2, 0, 360, std::abs(e.x - s.x) / 2,
                 std::abs(e.y - s.y) / 2);
}

void EllipseOutline(GridPoint a, GridPoint b) {
    EllipseShape e = EllipseBetween(a, b);
    gfx::ellipse(e.x, e.y, 0, 360, e.x_radius, e.y_radius);
}

void EllipseFilled(GridPoint a, GridPoint b) {
    EllipseShape e = EllipseBetween(a, b);
    gfx::fillellipse(e.x, e.y, e.x_radius, e.y_radius);
}

struct ToolKind {
    int control;     // its button in icon2.win
    Gesture gesture; // what a press on the grid does
    BandFn band;     // the rubber band while the button is held
    bool xor_band;   // removed by drawing it again; otherwise by repainting the grid
    ShapeFn shape;   // what a band leaves on the image
    bool filled;     // vertices: a filled polygon rather than an open polyline
};

constexpr ToolKind kTools[kToolCount] = {
    {24, Gesture::Cell, nullptr, false, nullptr, false},                  // pencil
    {25, Gesture::Band, LineBetween, true, LineBetween, false},           // line
    {26, Gesture::Band, RectangleBetween, true, RectangleBetween, false}, // rectangle
    {27, Gesture::Band, RectangleBetween, true, BarBetween, false},       // filled rectangle
    {28, Gesture::Band, EllipseBand, false, EllipseOutline, false},       // ellipse
    {29, Gesture::Band, EllipseBand, false, EllipseFilled, false},        // filled ellipse
    {32, Gesture::Vertices, LineBetween, true, nullptr, false},           // open polyline
    {33, Gesture::Vertices, LineBetween, true, nullptr, true},            // filled polygon
};

GridPoint ToIconPixel(GridPoint g) {
    return {g.x / kCellSide, g.y / kCellSide};
}

void ShowBand(const ToolKind& tool, GridPoint s, GridPoint e) {
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    gfx::setwritemode(tool.xor_band ? gfx::XOR_PUT : gfx::COPY_PUT);
    gfx::setcolor(tool.xor_band ? 15 : 0);
    tool.band(s, e);
}

// Leaves the grid's viewport either way, as the band was drawn in it.
void RemoveBand(const ToolKind& tool, GridPoint s, GridPoint e, const toolkit::Control& image,
                const toolkit::Control& grid) {
    if (tool.xor_band)
        ShowBand(tool, s, e);
    else
        RepaintMagnified(grid, image);
}

// Copy mode, the colour and its solid fill, drawing in icon pixels.
void StartShape(const toolkit::Control& image, int colour) {
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setcolor(colour);
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    ImageViewport(image);
}

void StretchBand(const ToolKind& tool, const toolkit::Control& image, const toolkit::Control& grid,
                 int colour) {
    GridViewport(grid);
    GridPoint s = PointerOnGrid(grid), e = s;
    ShowBand(tool, s, e);
    while (toolkit::MousePoll(0) != 0) {
        GridPoint at = PointerOnGrid(grid);
        if (at == e || !toolkit::ControlHit(grid))
            continue;
        RemoveBand(tool, s, e, image, grid);
        e = at;
        ShowBand(tool, s, e);
    }
    RemoveBand(tool, s, e, image, grid);
    StartShape(image, colour);
    {
        toolkit::PointerHidden hidden = toolkit::HidePointer();
        tool.shape(ToIconPixel(s), ToIconPixel(e));
    }
    RepaintMagnified(grid, image);
}

// Press at the first vertex, drag to the second and release; click at each
// further one; click without moving to finish. A press outside the grid
// while waiting for a vertex cancels the whole polygon.
//   state     event                     effect
//   held      moved inside the grid     band from A to the pointer (E)
//   released  E == A                    finished
//   released  E != A                    vertex E / 5; 100 of them finish; A = E
//   waiting   press outside the grid    cancelled, nothing drawn
//   waiting   press inside the grid     held again
std::vector<int> CollectVertices(const ToolKind& tool, const toolkit::Control& grid) {
    GridViewport(grid);
    GridPoint a = PointerOnGrid(grid), e = a;
    ShowBand(tool, a, e);
    std::vector<int> points = {ToIconPixel(e).x, ToIconPixel(e).y};
    bool waiting = false;
    for (;;) {
        int buttons = toolkit::MousePoll(0);
        bool inside = toolkit::ControlHit(grid) != 0;
        if (buttons != 0 && waiting && !inside)
            return {};
        if (buttons != 0) {
            waiting = false;
            GridPoint at = PointerOnGrid(grid);
            if (inside && !(at == e)) {
                ShowBand(tool, a, e);
                e = at;
                ShowBand(tool, a, e);
            }
            continue;
        }
        if (waiting)
            continue;
        if (e == a)
            return points;
        points.push_back(ToIconPixel(e).x);
        points.push_back(ToIconPixel(e).y);
        if (static_cast<int>(points.size()) / 2 == kMaxVertices)
            return points;
        a = e;
        ShowBand(tool, a, e);
        waiting = true;
    }
}

void PlaceVertices(const ToolKind& tool, const toolkit::Control& image,
                   const toolkit::Control& grid, int colour) {
    std::vector<int> points = CollectVertices(tool, grid);
    StartShape(image, colour);
    if (!points.empty()) {
        toolkit::PointerHidden hidden = toolkit::HidePointer();
        int count = static_cast<int>(points.size()) / 2;
        if (tool.filled)
            gfx::fillpoly(count, points.data());
        else
            gfx::drawpoly(count, points.data());
    }
    // Also removes every band line left on the grid.
    RepaintMagnified(grid, image);
}

} // namespace

int ToolControl(int tool) {
    return tool >= 0 && tool < kToolCount ? kTools[tool].control : -1;
}

int ToolOfControl(int index) {
    for (int tool = 0; tool < kToolCount; ++tool)
        if (kTools[tool].control == index)
            return tool;
    return -1;
}

EllipseShape EllipseBetween(GridPoint a, GridPoint b) {
    GridPoint corner = {a.x + 1, a.y + 1};
    return {(corner.x + b.x) / 2, (corner.y + b.y) / 2, std::abs(b.x - corner.x) / 2,
            std::abs(b.y - corner.y) / 2};
}

void DrawWithTool(int tool, int column, int row, const toolkit::Control& image,
                  const toolkit::Control& grid, int colour) {
    if (tool < 0 || tool >= kToolCount)
        return;
    const ToolKind& kind = kTools[tool];
    if (kind.gesture == Gesture::Cell)
        PaintPixel(grid, image, column - 1, row - 1, colour);
    else if (kind.gesture == Gesture::Band)
        StretchBand(kind, image, grid, colour);
    else
        PlaceVertices(kind, image, grid, colour);
    gfx::setwritemode(gfx::COPY_PUT);
    ScreenViewport();
}

} // namespace accessories
