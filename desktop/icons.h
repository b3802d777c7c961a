#pragma once
// Desktop icons: a 32 x 32 picture from an .ICN file with its label centred
// below, the screen it covers kept so that it can move and vanish without a
// repaint; hit testing, highlight, dragging with the snap grid, double clicks
// and the push that moves a dropped icon off the icons beneath it.

#include "toolkit/standard_dialogs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

inline constexpr int kIconSize = 32;
inline constexpr int kIconAreaHeight = 48;           // the area spans y to y + 48
inline constexpr uint32_t kIconDoubleClickTicks = 7; // from one release to the next
inline constexpr size_t kIconFileBytes = 518;

struct DesktopIcon {
    int x = 0, y = 0;                  // top-left corner of the picture
    int labelLeft = 0, labelRight = 0; // x extent of picture and label
    std::vector<uint8_t> image;        // image block of the picture
    std::vector<uint8_t> background;   // the screen under the icon area
    std::string label;
    bool hasLabel = false;
};

// Where icons may lie. These do not follow the screen height: on a 350-line
// screen icons may sit below the visible area.
struct IconField {
    int FieldLeft = 0;
    int FieldRight = 640;
    int FieldTop = 0;
    int FieldBottom = 480;
};

struct ClickState {
    uint32_t LastClickTicks = 0;
    bool ClickRecorded = false;
};

// Creates an icon, clamped into the field, and draws it. A missing, short or
// malformed icon file shows DEFAULT.ICN, or an empty square without it.
std::unique_ptr<DesktopIcon> IconCreate(std::string_view icn_file, std::string_view label, int x,
                                        int y);
void IconFree(std::unique_ptr<DesktopIcon>& icon); // draws nothing
// Draws an icon file's picture alone with its corner at (x, y), for the
// icon choosers; false, with nothing drawn, when the file is no icon.
bool IconPictureAt(std::string_view icn_file, int x, int y);
// The picture of Select Icon and Open Icon: the selected icon file centred in
// the chooser's free place.
void IconChoicePicture(const std::string& icn_file, const toolkit::ChoiceArea& area);
void IconRestoreBackground(DesktopIcon& icon);
void IconPaint(DesktopIcon& icon);
void IconMoveBy(DesktopIcon& icon, int dx, int dy);
int IconHitTest(const DesktopIcon& icon);
// Follows a held button, dragging the icon; 1 when the release completes a
// double click (whichever icon the previous release was on).
int IconPressTrack(DesktopIcon& icon);
void IconLabelStyle();
void IconHighlight(DesktopIcon& icon);
void IconUnhighlight(DesktopIcon& icon);
void IconRelayout(DesktopIcon& icon);
// Pushes the dropped icon of `entry` off the icons it overlaps: right of one,
// else below it, else back to (oldX, oldY). Always ends: when the place the
// drag began overlaps too, the icon stays there the second time it gets back.
void IconResolveOverlap(int entry, int oldX, int oldY);
// Where a new icon with this label goes so that it covers none of the
// group's icons: (x, y) when its area there is free, else the free corner
// nearest to (x, y) on the snap grid (with AutoSnap) or on an 80 x 60 raster
// through (x, y), inside the field and the visible screen. (x, y) unchanged
// when no place is free.
void IconFreePlace(std::string_view label, int& x, int& y);

// Geometry, for drawing and for tests.
struct LabelExtent {
    int left = 0, right = 0;
};
// The icon area's x extent for a picture at x and a label tw pixels wide,
// before clamping to the field.
LabelExtent LabelExtentFor(int x, int tw, bool has_label);
// The picture's corner for a pointer at (mouse_x, mouse_y) on a grid of step s.
void SnapCorner(int mouse_x, int mouse_y, int step, int& nx, int& ny);
// Double-click test for a release at `ticks`; records the release.
bool ReleaseIsDoubleClick(ClickState& clicks, uint32_t ticks);

} // namespace desktop
