// The look of each control type, flat and 3-D.

#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

namespace toolkit {
namespace {

// Returns a reference to the live scheme, so colours are looked up at each draw and a scheme
// change shows with the next redraw.
const ColourSchemeRecord& S() {
    return Kit().ColourScheme;
}

bool ThreeD() {
    return Kit().ColourScheme.ThreeD != 0;
}

// The cross of a checked box, three lines per diagonal, m pixels inside.
void CheckCross(const Control& c, int m) {
    // Each diagonal is a middle line with a neighbour one pixel to either side, which gives the
    // stroke its thickness. With a box from 100 to 112 and m = 2, the middle line runs from
    // (102,102) to (110,110), and its neighbours start at (103,102) and (102,103).
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, colour = S().CheckMark;
    Line(x1 + m + 1, y1 + m, x2 - m, y2 - m - 1, colour);
    Line(x1 + m, y1 + m, x2 - m, y2 - m, colour);
    Line(x1 + m, y1 + m + 1, x2 - m - 1, y2 - m, colour);
    Line(x2 - m - 1, y1 + m, x1 + m, y2 - m - 1, colour);
    Line(x2 - m, y1 + m, x1 + m, y2 - m, colour);
    Line(x2 - m, y1 + m + 1, x1 + m + 1, y2 - m, colour);
}

// A track with a square thumb as wide as the bar (vertical) or as high as
// the slider (horizontal). A bar shorter than its thumb is lengthened, and an
// offset beyond the travel is clamped into the control's value.
void ScrollBarDraw(Control& c, int offset, bool vertical) {
    // The thumb's side is the bar's thickness: a vertical bar from x 600 to 616 has a 16-pixel
    // thumb.
    int a = vertical ? c.x2 - c.x1 : c.y2 - c.y1;
    // This is a reference, so lengthening the bar changes the control itself: with y from 100 to
    // 105 and a 16-pixel thumb, y2 becomes 116.
    int& end = vertical ? c.y2 : c.x2;
    int start = vertical ? c.y1 : c.x1;
    if (end - start < a)
        end = start + a;
    // Taken only after the lengthening, so that the rectangle covers the whole bar about to be
    // painted.
    PointerHidden pointer = HidePointerNear(c.x1, c.y1, c.x2, c.y2);
    Fill(c.x1 + 1, c.y1 + 1, c.x2 - 1, c.y2 - 1, S().ButtonFace);
    Frame(c.x1, c.y1, c.x2, c.y2, S().WindowText);
    // Cannot be negative after the lengthening above. A bar from 100 to 300 with a 16-pixel thumb
    // leaves a travel of 184.
    int travel = end - start - a;
    // Only a clamped offset is written to value; one within the travel is drawn but not stored, so
    // the caller has to keep value in step itself.
    if (offset > travel)
        offset = c.value = travel;
    if (offset < 0)
        offset = c.value = 0;
    int x1 = vertical ? c.x1 : c.x1 + offset, y1 = vertical ? c.y1 + offset : c.y1;
    int x2 = vertical ? c.x2 : x1 + a, y2 = vertical ? y1 + a : c.y2;
    Frame(x1, y1, x2, y2, S().WindowText);
    RaisedBevel(x1, y1, x2, y2);
}

} // namespace

void ButtonDraw(const Control& c, int pressed) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    PointerHidden pointer = HidePointerNear(x1, y1, x2, y2);
    // The fill includes the four corner pixels, which the outline then skips, so they keep the
    // face colour.
    Fill(x1, y1, x2, y2, S().ButtonFace);
    // Outline with its corner pixels left out, which rounds the corners.
    Line(x1 + 1, y1, x2 - 1, y1, S().WindowText);
    Line(x1 + 1, y2, x2 - 1, y2, S().WindowText);
    Line(x1, y1 + 1, x1, y2 - 1, S().WindowText);
    Line(x2, y1 + 1, x2, y2 - 1, S().WindowText);
    int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2 + 1;
    // The pressed look has shadow lines at the top and left only, and the caption moves two pixels
    // right and down. The fill above has already removed the raised bevel.
    if (pressed) {
        Line(x1 + 1, y1 + 1, x2 - 1, y1 + 1, S().ButtonShadow);
        Line(x1 + 1, y1 + 1, x1 + 1, y2 - 1, S().ButtonShadow);
        Text(cx + 2, cy + 2, c.text, S().ButtonText, gfx::CENTER_TEXT);
    } else {
        RaisedBevel(x1, y1, x2, y2);
        Text(cx, cy, c.text, S().ButtonText, gfx::CENTER_TEXT);
    }
}

void CheckBoxDraw(const Control& c, int state) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    PointerHidden pointer = HidePointer();
    // The pressed look leaves the inside unpainted, so a cross that is already there stays visible
    // while the button is held.
    if (state != -1)
        Fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, S().CheckBack);
    // The cross has to start inside the edge, which is one pixel wide in the flat look and two in
    // the 3-D look.
    int m = 1;
    if (ThreeD()) {
        m = 2;
        // Swapping the two colours turns the sunken edge into a raised one.
        if (state == -1)
            TwoPixelEdge(x1, y1, x2, y2, S().CheckShadow, S().CheckLight);
        else
            TwoPixelEdge(x1, y1, x2, y2, S().CheckLight, S().CheckShadow);
    } else if (state == -1) {
        // The flat pressed look adds a second frame inside the outline. Drawing state 0 or 1 later
        // removes it, because their fill starts at x1 + 1.
        Frame(x1 + 1, y1 + 1, x2 - 1, y2 - 1, S().WindowText);
    } else {
        Frame(x1, y1, x2, y2, S().WindowText);
    }
    if (state == 1)
        CheckCross(c, m);
    int y = (y1 + y2) / 2 + 1;
    if (c.option != 0)
        Text(x1 - 5, y, c.text, S().WindowText, gfx::RIGHT_TEXT);
    else
        Text(x2 + 5, y, c.text, S().WindowText, gfx::LEFT_TEXT);
}

void TextFieldDraw(const Control& c) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    {
        // The inner block ends this object's life before ControlText, which makes its own for the
        // text.
        PointerHidden pointer = HidePointerNear(x1, y1, x2, y2);
        Fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, S().FieldBack);
        if (ThreeD())
            TwoPixelEdge(x1, y1, x2, y2, S().FieldLight, S().FieldShadow);
        else
            Frame(x1, y1, x2, y2, S().WindowText);
    }
    ControlText(c.text, c, 0);
}

void VScrollDraw(Control& c, int offset) {
    ScrollBarDraw(c, offset, true);
}

void HScrollDraw(Control& c, int offset) {
    ScrollBarDraw(c, offset, false);
}

void LabelDraw(Control& c) {
    // Four pixels of margin on each side of the text: a 32-pixel caption at x1 = 100 gives x2 =
    // 140. This must come before the pointer is hidden, which needs the final rectangle.
    c.x2 = c.x1 + TextWidth(c.text) + 8;
    PointerHidden pointer = HidePointerNear(c.x1, c.y1, c.x2, c.y2);
    Text(c.x1 + 4, (c.y1 + c.y2) / 2, c.text, S().WindowText, gfx::LEFT_TEXT);
}

void GroupBoxDraw(const Control& c) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // The area starts four pixels above the box because the flat caption's gap reaches up to y1 -
    // 4.
    PointerHidden pointer = HidePointerNear(x1, y1 - 4, x2, y2);
    if (ThreeD()) {
        TwoPixelEdge(x1, y1, x2, y2, S().GroupDark, S().GroupLight);
        if (!c.text.empty())
            Text(x1 + 8, y1 + 8, c.text, S().WindowText, gfx::LEFT_TEXT);
        return;
    }
    // The frame is drawn whole first and the caption's gap painted over it, so the order matters.
    // For a 40-pixel caption at x1 = 100 the gap runs from 105 to 151.
    Frame(x1, y1, x2, y2, S().WindowText);
    if (!c.text.empty()) {
        // A gap in the top line for the caption.
        Fill(x1 + 5, y1 - 4, x1 + TextWidth(c.text) + 11, y1 + 4, S().WindowBack);
        Text(x1 + 8, y1 + 3, c.text, S().WindowText, gfx::LEFT_TEXT);
    }
}

void IconDraw(const Control& c, int selected) {
    if (c.image.empty())
        return;
    int hidden = MouseHideNear(c.x1, c.y1, c.x2, c.y2);
    // NOT_PUT writes the inverted image and COPY_PUT the plain one. Both replace what is on the
    // screen, so drawing the same state twice does no harm.
    gfx::putimage(c.x1, c.y1, c.image.data(), selected ? gfx::NOT_PUT : gfx::COPY_PUT);
    // The pointer is shown again only if the call above reported hiding it, which keeps hide and
    // show paired.
    if (hidden)
        MouseShow();
}

} // namespace toolkit
