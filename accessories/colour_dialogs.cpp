// The colour dialogs: the palette of dithered mixes, the single colour, and
// the colour scheme of the windows.

#include "accessories/settings_dialogs.h"
#include "desktop/desktop.h"
#include "platform/graphics/graphics.h"
#include "toolkit/toolkit.h"

#include <string>

namespace accessories {

using toolkit::Control;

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
    int column = (toolkit::Kit().MouseX - area.x1 - 2) / kSwatchWidth;
    int row = (toolkit::Kit().MouseY - area.y1 - 2) / kSwatchHeight;
    return desktop::PaletteSwatchAt(row, column);
}

// While the button is held, the swatch under the pointer becomes the current
// mix whenever the pointer moves; the press itself counts as a move.
void SwatchTrack(const Control& area, const Control& preview, desktop::ColourMix& current) {
    int last_x = toolkit::Kit().MouseX, last_y = toolkit::Kit().MouseY;
    auto pick = [&] {
        if (const desktop::ColourMix* swatch = SwatchUnderPointer(area)) {
            current = *swatch;
            PreviewFill(preview, current);
        }
    };
    pick();
    while (toolkit::MousePoll(0) != 0) {
        if (toolkit::Kit().MouseX == last_x && toolkit::Kit().MouseY == last_y)
            continue;
        last_x = toolkit::Kit().MouseX;
        last_y = toolkit::Kit().MouseY;
        pick();
    }
}

void FramedBar(int x1, int y1, int x2, int y2, int colour) {
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setcolor(toolkit::Kit().ColourScheme.WindowText);
    gfx::rectangle(x1, y1, x2, y2);
}

} // namespace

int ColourPaletteDialog(int* colourA, int* colourB, int* mix) {
    // The chosen mix (2) and the swatches (3) are used only for their places.
    constexpr toolkit::ControlSlot kLayout[] = {{2, toolkit::kAnyKind}, {3, toolkit::kAnyKind}};
    toolkit::Window* w = toolkit::WindowOpen("mclrs.win", "Color Palette", kLayout);
    if (!w)
        return 0;
    const Control& preview = *toolkit::Kit().ControlList[2];
    const Control& area = *toolkit::Kit().ControlList[3];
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
    constexpr toolkit::ControlSlot kLayout[] = {{kColourPreview, toolkit::kAnyKind}};
    toolkit::Window* w = toolkit::WindowOpen("dlg-col.win", "Select Color", kLayout);
    if (!w)
        return 0;
    {
        toolkit::PointerHidden pointer = toolkit::HidePointer();
        for (int i = 1; i <= kColourButtons; ++i) {
            const Control& c = *toolkit::Kit().ControlList[i];
            FramedBar(c.x2 + 3, c.y1, c.x2 + 18, c.y2, i - 1);
        }
        const Control& preview = *toolkit::Kit().ControlList[kColourPreview];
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

namespace {

void Box(int x1, int y1, int x2, int y2, int fill, int edge) {
    gfx::setfillstyle(gfx::SOLID_FILL, fill);
    gfx::bar(x1, y1, x2, y2);
    gfx::setcolor(edge);
    gfx::rectangle(x1, y1, x2, y2);
}

void Word(int x, int y, const char* text, int colour) {
    gfx::setcolor(colour);
    gfx::outtextxy(x, y, text);
}

// A small window in a scheme's colours: frame and title bar, a field and a
// selected list line, and a button, each with a word in its text colour.
void SchemeSample(const toolkit::ColourSchemeRecord& c, const toolkit::ChoiceArea& a) {
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    Box(a.x1, a.y1, a.x2, a.y2, c.WindowBack, c.FrameColour);
    Box(a.x1 + 1, a.y1 + 1, a.x2 - 1, a.y1 + 11, c.WindowTitleBack, c.WindowTitleBack);
    Word(a.x1 + 4, a.y1 + 3, "Title", c.WindowTitleText);
    Box(a.x1 + 4, a.y1 + 15, a.x2 - 4, a.y1 + 26, c.FieldBack, c.FieldShadow);
    Word(a.x1 + 6, a.y1 + 17, "Text", c.FieldText);
    Box(a.x1 + 4, a.y1 + 29, a.x2 - 4, a.y1 + 39, c.ListSelBack, c.ListSelBack);
    Word(a.x1 + 6, a.y1 + 31, "Line", c.ListSelText);
    int bx = (a.x1 + a.x2) / 2;
    Box(bx - 14, a.y1 + 43, bx + 14, a.y2 - 3, c.ButtonFace, c.ButtonShadow);
    gfx::setcolor(c.ButtonLight);
    gfx::line(bx - 13, a.y1 + 44, bx + 13, a.y1 + 44);
    gfx::line(bx - 13, a.y1 + 44, bx - 13, a.y2 - 4);
    Word(bx - 7, (a.y1 + 43 + a.y2 - 3) / 2 - 3, "OK", c.ButtonText);
}

// The chooser's picture of a scheme file: read as SchemeLoad reads it, the
// colours of the running system put back at once. A file that is no scheme
// leaves the place empty.
void SchemeChoicePicture(const std::string& name, const toolkit::ChoiceArea& area) {
    toolkit::ColourSchemeRecord running = toolkit::Kit().ColourScheme;
    bool loaded = toolkit::SchemeLoad(name) == 1;
    toolkit::ColourSchemeRecord sample = toolkit::Kit().ColourScheme;
    toolkit::Kit().ColourScheme = running;
    if (loaded)
        SchemeSample(sample, area);
}

} // namespace

int ColourSchemeDialog() {
    if (toolkit::FileOpenDialog("Select Color Scheme", "*.CLR", toolkit::Kit().TextBuffer,
                                SchemeChoicePicture) != 1)
        return 0;
    std::string name = toolkit::Kit().TextBuffer.substr(0, desktop::kSchemeNameLimit);
    // The name changes only with the colours: a scheme that does not load
    // would otherwise be looked for again at every start.
    if (toolkit::SchemeLoad(name) != 1)
        return 0;
    desktop::Desk().settings.ColorScheme = name;
    return 1;
}

} // namespace accessories
