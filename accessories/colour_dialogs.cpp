// The colour dialogs: the palette of dithered mixes, the single colour, and
// the colour scheme of the windows.

#include "accessories/settings_dialogs.h"
#include "desktop/desktop.h"
#include "platform/graphics/graphics.h"
#include "toolkit/toolkit.h"

#include <string>

namespace accessories {

using toolkit::Control;
using toolkit::ControlList;

namespace {

constexpr int kSwatchWidth = 8;
constexpr int kSwatchHeight = 6;
constexpr int kColourButtons = 16;
constexpr int kColourPreview = 18;

void PreviewFill(const Control& preview, const desktop::ColourMix& mix) {
    toolkit::PointerHidden pointer =
        toolkit::HidePointerNear(preview.x1, preview.y1, preview.x2, preview.y2);
    desktop::PatternFill(preview.x1 + 1, preview.y1 + 1, preview.x2 - 1, preview.y2 - 1, mix);
}

// Neighbouring swatches share their border line.
void SwatchesDraw(const Control& area) {
    toolkit::PointerHidden pointer = toolkit::HidePointer();
    for (int row = 0; row < desktop::kPaletteRows; ++row)
        for (int column = 0; column < desktop::kPaletteColumns; ++column) {
            int x = area.x1 + kSwatchWidth * column, y = area.y1 + kSwatchHeight * row;
            desktop::PatternFill(x + 1, y + 1, x + kSwatchWidth + 1, y + kSwatchHeight + 1,
                                 *desktop::PaletteSwatchAt(row, column));
        }
}

// The swatch under the pointer, or nullptr where there is none (beyond the
// thirteenth column, below the last row).
const desktop::ColourMix* SwatchUnderPointer(const Control& area) {
    if (!toolkit::ControlHit(area))
        return nullptr;
    int column = (toolkit::MouseX - area.x1 - 2) / kSwatchWidth;
    int row = (toolkit::MouseY - area.y1 - 2) / kSwatchHeight;
    return desktop::PaletteSwatchAt(row, column);
}

// While the button is held, the swatch under the pointer becomes the current
// mix whenever the pointer moves; the press itself counts as a move.
void SwatchTrack(const Control& area, const Control& preview, desktop::ColourMix& current) {
    int last_x = toolkit::MouseX, last_y = toolkit::MouseY;
    auto pick = [&] {
        if (const desktop::ColourMix* swatch = SwatchUnderPointer(area)) {
            current = *swatch;
            PreviewFill(preview, current);
        }
    };
    pick();
    while (toolkit::MousePoll(0) != 0) {
        if (toolkit::MouseX == last_x && toolkit::MouseY == last_y)
            continue;
        last_x = toolkit::MouseX;
        last_y = toolkit::MouseY;
        pick();
    }
}

void FramedBar(int x1, int y1, int x2, int y2, int colour) {
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(toolkit::ColourScheme.WindowText);
    gfx::rectangle(x1, y1, x2, y2);
}

} // namespace

int ColourPaletteDialog(int* colourA, int* colourB, int* mix) {
    toolkit::Window* w = toolkit::WindowOpen("mclrs.win", "Color Palette");
    if (!w)
        return 0;
    if (toolkit::ControlCount < 4) {
        toolkit::WindowClose(w);
        return 0;
    }
    const Control& preview = *ControlList[2];
    const Control& area = *ControlList[3];
    desktop::ColourMix current{*colourA, *colourB, *mix};
    SwatchesDraw(area);
    PreviewFill(preview, current);
    while (true) {
        int result = toolkit::DialogRun(w);
        if (result == 3) {
            SwatchTrack(area, preview, current);
        } else if (result == 0 || result == 1) {
            toolkit::WindowClose(w);
            if (result == 1)
                return 0;
            *colourA = current.colourA;
            *colourB = current.colourB;
            *mix = current.mix;
            return 1;
        }
    }
}

int SelectColourDialog(int* colour) {
    toolkit::Window* w = toolkit::WindowOpen("dlg-col.win", "Select Color");
    if (!w)
        return 0;
    if (toolkit::ControlCount <= kColourPreview) {
        toolkit::WindowClose(w);
        return 0;
    }
    {
        toolkit::PointerHidden pointer = toolkit::HidePointer();
        for (int i = 1; i <= kColourButtons; ++i) {
            const Control& c = *ControlList[i];
            FramedBar(c.x2 + 3, c.y1, c.x2 + 18, c.y2, i - 1);
        }
        const Control& preview = *ControlList[kColourPreview];
        FramedBar(preview.x1, preview.y1, preview.x2, preview.y2, *colour);
    }
    int result = toolkit::DialogRun(w);
    toolkit::WindowClose(w);
    // A colour button ends the dialog at once with its colour.
    if (result < 1 || result > kColourButtons)
        return 0;
    *colour = result - 1;
    return 1;
}

int ColourSchemeDialog() {
    if (toolkit::FileOpenDialog("Select Color Scheme", "*.CLR", toolkit::TextBuffer) != 1)
        return 0;
    std::string name = toolkit::TextBuffer.substr(0, desktop::kSchemeNameLimit);
    // The name changes only with the colours: a scheme that does not load
    // would otherwise be looked for again at every start.
    if (toolkit::SchemeLoad(name) != 1)
        return 0;
    desktop::Desk().settings.ColorScheme = name;
    return 1;
}

} // namespace accessories
