/*
 * Draws desktop icons, moves them and keeps them apart, all on shared state: the field limits,
 * settings, group entries and click record in Desk(), and the current text style of the graphics
 * library. An icon passes through a fixed order: its x extent is computed, the screen in that
 * extent is saved, then picture and label are drawn. A move first puts the saved pixels back, then
 * runs the same order at the new place. The saved block fits only the extent it was taken with, so
 * position and extent must not change between a save and its restore. Dragging and overlap pushing
 * both work through IconMoveBy, which holds the icon inside the field.
 */
#include "desktop/icons.h"

#include "desktop/desktop.h"
#include "platform/dos/dos.h"
#include "platform/formats/image_files.h"
#include "platform/graphics/graphics.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <cstdlib>

namespace desktop {

namespace {

IconField& Field() {
    return Desk().field;
}

// An icon file is usable when it is a whole 32 x 32 image block.
bool ReadIconFile(std::string_view name, std::vector<uint8_t>& image) {
    // The size of `image` decides how much is read, so the caller must size it first. It is
    // replaced only on success, which lets LoadPicture try a second file with the same buffer.
    dos::File* file = dos::fopen(name, "rb");
    if (!file)
        return false;
    std::vector<uint8_t> bytes(image.size());
    size_t got = dos::fread(bytes.data(), 1, bytes.size(), file);
    dos::fclose(file);
    // Cut to what was read, so that a short file reaches the check as short and not padded with
    // zeros.
    bytes.resize(got);
    if (!formats::IsIconBlock(bytes))
        return false;
    image = std::move(bytes);
    return true;
}

void LoadPicture(DesktopIcon& icon, std::string_view icn_file) {
    // Both corners are inclusive, so 1 to 32 gives 32 pixels each way.
    icon.image.assign(gfx::imagesize(1, 1, kIconSize, kIconSize), 0);
    if (ReadIconFile(icn_file, icon.image) || ReadIconFile("DEFAULT.ICN", icon.image))
        return;
    // An empty square: the header of a 32 x 32 block with all planes clear.
    std::fill(icon.image.begin(), icon.image.end(), 0);
    // The header holds width and height less one as 16-bit words, so each low byte becomes 31 and
    // the high bytes stay 0.
    icon.image[0] = icon.image[2] = kIconSize - 1;
}

void ComputeExtent(DesktopIcon& icon) {
    // textwidth measures in the current font, so the style has to be set before it.
    IconLabelStyle();
    int tw = icon.hasLabel ? gfx::textwidth(icon.label.c_str()) : 0;
    LabelExtent e = LabelExtentFor(icon.x, tw, icon.hasLabel);
    icon.labelLeft = std::max(e.left, Field().FieldLeft);
    icon.labelRight = std::min(e.right, Field().FieldRight);
}

// Must run after ComputeExtent and before the icon is drawn, or the icon's own pixels would be
// kept as its background. The block is sized anew each time because clamping at the field edges
// can change the width.
void SaveBackground(DesktopIcon& icon) {
    int bottom = icon.y + kIconAreaHeight;
    icon.background.assign(gfx::imagesize(icon.labelLeft, icon.y, icon.labelRight, bottom), 0);
    gfx::getimage(icon.labelLeft, icon.y, icon.labelRight, bottom, icon.background.data());
}

void DrawLabel(const DesktopIcon& icon, int colour) {
    if (!icon.hasLabel)
        return;
    IconLabelStyle();
    // Has to follow IconLabelStyle, which sets the colour to IconText and would undo a highlight
    // colour.
    gfx::setcolor(colour);
    gfx::outtextxy(icon.x + 16, icon.y + 36, icon.label.c_str());
}

struct Box {
    int left, top, right, bottom;
};
Box BoxOf(const DesktopIcon& icon) {
    return {icon.labelLeft, icon.y, icon.labelRight, icon.y + kIconAreaHeight};
}
// The comparisons are strict: an area ending at x = 132 and one starting at 132 count as apart.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

// The area an icon with a label tw pixels wide would cover at (x, y), placed
// and clamped as IconCreate places it.
Box BoxAt(int x, int y, int tw, bool has_label) {
    const IconField& f = Field();
    x = std::max(std::min(x, f.FieldRight - kIconSize), f.FieldLeft);
    y = std::max(std::min(y, f.FieldBottom - 52), f.FieldTop);
    LabelExtent e = LabelExtentFor(x, tw, has_label);
    return {std::max(e.left, f.FieldLeft), y, std::min(e.right, f.FieldRight), y + kIconAreaHeight};
}

// Tests against every icon in the group, so an icon already entered there would block its own
// place; ask before adding it.
bool IsFree(const Box& box) {
    for (const GroupEntry& e : Desk().group.entries)
        if (e.icon && Overlap(box, BoxOf(*e.icon)))
            return false;
    return true;
}

// The corners a new icon may take on one axis: multiples of the grid step,
// or the raster's steps from `from`, between low and high.
std::vector<int> Steps(int from, int low, int high, int step, bool on_grid) {
    std::vector<int> steps;
    // On the grid, low is rounded up: 35 with step 10 starts at 40. Otherwise whole steps are
    // taken back from `from`: 319 with low 0 and step 80 starts at 79, so the raster still passes
    // through 319.
    int first = on_grid ? (low + step - 1) / step * step : from - (from - low) / step * step;
    for (int v = first; v <= high; v += step)
        steps.push_back(v);
    return steps;
}

} // namespace

void IconFreePlace(std::string_view label, int& x, int& y) {
    IconLabelStyle();
    std::string text(label);
    int tw = text.empty() ? 0 : gfx::textwidth(text.c_str());
    if (IsFree(BoxAt(x, y, tw, !text.empty())))
        return;
    const IconField& f = Field();
    const Settings& s = Desk().settings;
    bool on_grid = s.AutoSnap != 0;
    // A snap step below 1 would divide by zero in Steps, so it becomes 1 and each pixel is a
    // candidate.
    int step_x = on_grid ? std::max(s.IconSnap, 1) : 80;
    int step_y = on_grid ? std::max(s.IconSnap, 1) : 60;
    // On a 350-line screen the field goes on below what is shown; a new
    // icon there would be lost to the user.
    int bottom = std::min(f.FieldBottom, toolkit::Kit().ScreenMaxY + 1) - 52;
    std::vector<int> xs = Steps(x, f.FieldLeft, f.FieldRight - kIconSize, step_x, on_grid);
    std::vector<int> ys = Steps(y, f.FieldTop, bottom, step_y, on_grid);
    long best = -1;
    int best_x = x, best_y = y;
    for (int cy : ys)
        for (int cx : xs) {
            long dx = cx - x, dy = cy - y, d = dx * dx + dy * dy;
            // The distance is compared first, so the group is searched only for corners that would
            // win. The strict comparison keeps the first of equally near corners: the upper one,
            // then the left one.
            if ((best < 0 || d < best) && IsFree(BoxAt(cx, cy, tw, !text.empty()))) {
                best = d;
                best_x = cx;
                best_y = cy;
            }
        }
    x = best_x;
    y = best_y;
}

LabelExtent LabelExtentFor(int x, int tw, bool has_label) {
    if (!has_label)
        return {x, x + kIconSize};
    // The label is centred on x + 16 with 2 pixels to spare on each side, and the area never gets
    // narrower than the picture. For x = 100 and tw = 81 the half is 40, giving 74 to 158.
    return {std::min(x + 14 - tw / 2, x), std::max(x + 18 + tw / 2, x + kIconSize)};
}

void SnapCorner(int mouse_x, int mouse_y, int step, int& nx, int& ny) {
    // A grid step below 1 would divide by zero; it means no grid.
    int s = std::max(step, 1);
    // Taking off 16 puts the pointer at the middle of the picture, and adding half a step rounds
    // to the nearest grid point: 105 with step 10 gives 89 + 5 = 94, then 90. The result may lie
    // outside the field; IconMoveBy clamps it.
    nx = ((mouse_x - 16) + s / 2) / s * s;
    ny = ((mouse_y - 16) + s / 2) / s * s;
}

bool ReleaseIsDoubleClick(ClickState& clicks, uint32_t ticks) {
    // The difference is unsigned: when the BIOS count starts again at midnight it becomes huge,
    // and the release counts as single.
    bool twice = clicks.ClickRecorded && ticks - clicks.LastClickTicks < kIconDoubleClickTicks;
    clicks.LastClickTicks = ticks;
    clicks.ClickRecorded = true;
    return twice;
}

void IconLabelStyle() {
    gfx::setcolor(Desk().settings.IconText);
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::TOP_TEXT);
}

std::unique_ptr<DesktopIcon> IconCreate(std::string_view icn_file, std::string_view label, int x,
                                        int y) {
    const IconField& f = Field();
    auto icon = std::make_unique<DesktopIcon>();
    icon->label = std::string(label);
    icon->hasLabel = !icon->label.empty();
    // The right and bottom limits come first, so in a field too small for the icon the left and
    // top limits win.
    if (x > f.FieldRight - kIconSize)
        x = f.FieldRight - kIconSize;
    if (y > f.FieldBottom - 52)
        y = f.FieldBottom - 52;
    if (x < f.FieldLeft)
        x = f.FieldLeft;
    if (y < f.FieldTop)
        y = f.FieldTop;
    icon->x = x;
    icon->y = y;
    ComputeExtent(*icon);
    LoadPicture(*icon, icn_file);
    // The pointer is hidden before the background is read, or its pixels would be saved and put
    // back later.
    toolkit::MouseHide();
    SaveBackground(*icon);
    gfx::putimage(icon->x, icon->y, icon->image.data(), gfx::COPY_PUT);
    DrawLabel(*icon, Desk().settings.IconText);
    toolkit::MouseShow();
    return icon;
}

bool IconPictureAt(std::string_view icn_file, int x, int y) {
    std::vector<uint8_t> image(gfx::imagesize(1, 1, kIconSize, kIconSize), 0);
    if (!ReadIconFile(icn_file, image))
        return false;
    toolkit::MouseHide();
    gfx::putimage(x, y, image.data(), gfx::COPY_PUT);
    toolkit::MouseShow();
    return true;
}

void IconChoicePicture(const std::string& icn_file, const toolkit::ChoiceArea& area) {
    // The area's corners are inclusive. From 10 to 73 (64 pixels) the picture starts at (84 - 32)
    // / 2 = 26, with 16 pixels free on each side.
    IconPictureAt(icn_file, (area.x1 + area.x2 + 1 - kIconSize) / 2,
                  (area.y1 + area.y2 + 1 - kIconSize) / 2);
}

// The saved background goes with the icon, so IconRestoreBackground must come first when the icon
// is to vanish from the screen.
void IconFree(std::unique_ptr<DesktopIcon>& icon) {
    icon.reset();
}

void IconRestoreBackground(DesktopIcon& icon) {
    toolkit::MouseHide();
    gfx::putimage(icon.labelLeft, icon.y, icon.background.data(), gfx::COPY_PUT);
    toolkit::MouseShow();
}

void IconPaint(DesktopIcon& icon) {
    toolkit::MouseHide();
    gfx::putimage(icon.x, icon.y, icon.image.data(), gfx::COPY_PUT);
    DrawLabel(icon, Desk().settings.IconText);
    toolkit::MouseShow();
}

void IconMoveBy(DesktopIcon& icon, int dx, int dy) {
    const IconField& f = Field();
    // Measured before x changes, since labelRight belongs to the old place. Without a label it is
    // 36, so the icon stops at 640 - 36 = 604.
    int reach = icon.labelRight - icon.x + 4;
    toolkit::MouseHide();
    // Uses the old labelLeft and y, so it has to come before both are changed.
    gfx::putimage(icon.labelLeft, icon.y, icon.background.data(), gfx::COPY_PUT);
    icon.x += dx;
    icon.y += dy;
    if (icon.x > f.FieldRight - reach)
        icon.x = f.FieldRight - reach;
    if (icon.y > f.FieldBottom - 52)
        icon.y = f.FieldBottom - 52;
    if (icon.x < f.FieldLeft)
        icon.x = f.FieldLeft;
    if (icon.y < f.FieldTop)
        icon.y = f.FieldTop;
    ComputeExtent(icon);
    SaveBackground(icon);
    gfx::putimage(icon.x, icon.y, icon.image.data(), gfx::COPY_PUT);
    DrawLabel(icon, Desk().settings.IconText);
    toolkit::MouseShow();
}

// Takes whatever is on the screen now as the background and draws nothing, so the icon must not be
// showing there when this is called.
void IconRelayout(DesktopIcon& icon) {
    toolkit::MouseHide();
    ComputeExtent(icon);
    SaveBackground(icon);
    toolkit::MouseShow();
}

// Reads the pointer position of the last poll. The edges themselves miss: an icon without a label
// at x = 100 is hit from 101 to 131.
int IconHitTest(const DesktopIcon& icon) {
    int mx = toolkit::Kit().MouseX, my = toolkit::Kit().MouseY;
    return icon.labelLeft < mx && mx < icon.labelRight && icon.y < my &&
                   my < icon.y + kIconAreaHeight
               ? 1
               : 0;
}

static void LabelOn(DesktopIcon& icon, const ColourMix& ground, int text_colour) {
    if (!icon.hasLabel)
        return;
    toolkit::MouseHide();
    IconLabelStyle();
    int tw = gfx::textwidth(icon.label.c_str());
    int th = gfx::textheight(icon.label.c_str());
    // Text drawing leaves the old letters standing, so the ground is filled first. It spans the
    // label, not the picture.
    PatternFill(icon.x + 14 - tw / 2, icon.y + 36, icon.x + 18 + tw / 2, icon.y + 38 + th, ground);
    DrawLabel(icon, text_colour);
    toolkit::MouseShow();
}

void IconHighlight(DesktopIcon& icon) {
    const Settings& s = Desk().settings;
    LabelOn(icon, s.IconHiliteBkgd, s.IconHiliteText);
}

void IconUnhighlight(DesktopIcon& icon) {
    const Settings& s = Desk().settings;
    LabelOn(icon, s.DeskTop, s.IconText);
}

int IconPressTrack(DesktopIcon& icon) {
    // The poll comes first because the hit test reads the position it leaves. Returning here
    // leaves the click record alone.
    if (toolkit::MousePoll(0) == 0 || IconHitTest(icon) == 0)
        return 0;
    const Settings& s = Desk().settings;
    int buttons = 1;
    while (buttons != 0) {
        int old_x = toolkit::Kit().MouseX, old_y = toolkit::Kit().MouseY;
        buttons = toolkit::MousePoll(0);
        // `continue` still tests the buttons, so a release without movement ends the loop.
        if (toolkit::Kit().MouseX == old_x && toolkit::Kit().MouseY == old_y)
            continue;
        if (s.AutoSnap != 0) {
            int nx = 0, ny = 0;
            SnapCorner(toolkit::Kit().MouseX, toolkit::Kit().MouseY, s.IconSnap, nx, ny);
            if (nx != icon.x || ny != icon.y)
                IconMoveBy(icon, nx - icon.x, ny - icon.y);
        } else {
            // Only the pointer's movement since the last poll is applied, so the icon keeps the
            // point it was gripped by until an edge stops it.
            IconMoveBy(icon, toolkit::Kit().MouseX - old_x, toolkit::Kit().MouseY - old_y);
        }
    }
    return ReleaseIsDoubleClick(Desk().clicks, toolkit::BiosTicks()) ? 1 : 0;
}

void IconResolveOverlap(int entry, int oldX, int oldY) {
    Group& g = Desk().group;
    if (entry < 0 || entry >= g.EntryCount() || !g.entries[entry].icon)
        return;
    DesktopIcon& a = *g.entries[entry].icon;
    const IconField& f = Field();
    int returns = 0;
    // Every push moves the icon right or down, so without the return to the
    // start the loop ends by itself; the bound covers clamping at the edges.
    for (int pass = 0; pass < 4 * kMaxEntries + 8; ++pass) {
        const DesktopIcon* b = nullptr;
        for (int i = 0; i < g.EntryCount() && !b; ++i)
            if (i != entry && g.entries[i].icon && Overlap(BoxOf(a), BoxOf(*g.entries[i].icon)))
                b = g.entries[i].icon.get();
        if (!b)
            return;
        Box ab = BoxOf(a), bb = BoxOf(*b);
        // Moving by w puts the left edge one pixel past the other's right edge: 310 against 332
        // gives 23, so 333.
        int w = std::abs(bb.right - ab.left) + 1;
        int h = std::abs(bb.bottom - ab.top) + 1;
        if (w < f.FieldRight - ab.right) {
            IconMoveBy(a, w, 0);
        } else if (h < f.FieldBottom - ab.bottom) {
            IconMoveBy(a, 0, h);
        } else {
            // The loop goes on from the start, where another icon may lie and a push may still
            // find room.
            IconMoveBy(a, oldX - a.x, oldY - a.y);
            if (++returns == 2)
                return;
        }
    }
}

} // namespace desktop
