// One frame of the clock: move it, then paint the whole clock on the hidden
// page and show that page, so nothing is ever seen half drawn.

#include "clock/drifter.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"

#include <cmath>

namespace drifter {
namespace {

constexpr const char* kNumerals[12] = {"3", "4",  "5",  "6",  "7", "8",
                                       "9", "10", "11", "12", "1", "2"};

// Sizes from which each element is drawn.
constexpr float kSecondHandSize = 20;
constexpr float kNumeralSize = 30;
constexpr float kDayTextSize = 40; // also thick hands
constexpr float kMinuteDotSize = 50;
constexpr float kBoldSize = 80; // bold text and the centre dot

constexpr double kTailHalfAngle = 0.08; // radians either side of the tail's direction

// The graphics library takes whole pixels; coordinates are cut toward zero.
int Pixel(double v) {
    return static_cast<int>(v);
}

// A point at `factor` of the radius in the direction `angle`.
struct Point {
    int x, y;
};
Point OnFace(const ClockProgram& c, double angle, double factor, float ry) {
    return {Pixel(c.motion.CentreX + std::cos(angle) * factor * c.settings.ClockSize),
            Pixel(c.motion.CentreY + std::sin(angle) * factor * ry)};
}

void SetTextStyle(const ClockProgram& c) {
    int size = static_cast<int>(c.settings.ClockSize / 18);
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, size);
    // Without the font file the text is drawn in the 8x8 font, at the scale
    // nearest to the stroked font's height (its capitals are 1.6 pixels a size).
    if (gfx::graphresult() != gfx::grOk)
        gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, size < 8 ? 1 : 2);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
}

// Text, again one pixel to the right on large clocks (bold).
void Text(const ClockProgram& c, int x, int y, const char* text) {
    gfx::outtextxy(x, y, text);
    if (c.settings.ClockSize >= kBoldSize)
        gfx::outtextxy(x + 1, y, text);
}

// A filled circle: outline in `colour`, then filled from the centre.
void Disc(const ClockProgram& c, int colour, int radius) {
    int x = Pixel(c.motion.CentreX), y = Pixel(c.motion.CentreY);
    gfx::setcolor(colour);
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    gfx::circle(x, y, radius);
    gfx::floodfill(x, y, colour);
}

void DrawFaceAndDay(const ClockProgram& c, float ry, int minute) {
    Disc(c, FaceColour, Pixel(c.settings.ClockSize));
    if (c.settings.ClockSize < kDayTextSize)
        return;
    gfx::setcolor(DayColour);
    Text(c, Pixel(c.motion.CentreX), Pixel(DayTextY(c.motion.CentreY, ry, minute)),
         c.day_text.c_str());
}

void DrawMarks(const ClockProgram& c, float ry) {
    const float size = c.settings.ClockSize;
    gfx::setcolor(MarkColour);
    gfx::setfillstyle(gfx::SOLID_FILL, MarkColour);
    // The float sum gives 61 dots; the last falls on the first.
    if (size >= kMinuteDotSize)
        for (float a = 0; a < kFullTurn; a += kMinuteStep) {
            Point p = OnFace(c, a, 0.65, ry);
            gfx::putpixel(p.x, p.y, MarkColour);
        }
    if (size < kNumeralSize)
        return;
    const double d = 0.015 * size; // the marks are square, not scaled vertically
    float a = 0;
    for (const char* numeral : kNumerals) {
        Point n = OnFace(c, a, 0.87, ry);
        Text(c, n.x, n.y, numeral);
        double x = c.motion.CentreX + std::cos(a) * 0.65 * size;
        double y = c.motion.CentreY + std::sin(a) * 0.65 * ry;
        gfx::bar(Pixel(x - d), Pixel(y - d), Pixel(x + d), Pixel(y + d));
        a += kHourStep;
    }
}

void DrawHands(const ClockProgram& c, float ry, int hour, int minute) {
    const int x = Pixel(c.motion.CentreX), y = Pixel(c.motion.CentreY);
    Disc(c, HandColour, Pixel(0.05 * c.settings.ClockSize));
    // Below 40 the width is whatever is selected: normal, as the second hand
    // leaves it and thick lines only come with sizes from 40.
    if (c.settings.ClockSize >= kDayTextSize)
        gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
    Point h = OnFace(c, HourHandAngle(hour, minute), 0.45, ry);
    gfx::line(x, y, h.x, h.y);
    Point m = OnFace(c, MinuteHandAngle(minute), 0.75, ry);
    gfx::line(x, y, m.x, m.y);
    if (c.settings.ClockSize >= kBoldSize)
        Disc(c, SecondColour, Pixel(0.02 * c.settings.ClockSize));
}

void DrawSecondHand(const ClockProgram& c, float ry, int second) {
    if (c.settings.ClockSize < kSecondHandSize)
        return;
    const int x = Pixel(c.motion.CentreX), y = Pixel(c.motion.CentreY);
    gfx::setcolor(SecondColour);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    Point s = OnFace(c, SecondHandAngle(second), 0.82, ry);
    gfx::line(x, y, s.x, s.y);
    const float t = kMinuteStep * static_cast<float>(second) + kQuarterTurn;
    Point left = OnFace(c, t + kTailHalfAngle, 0.25, ry);
    Point right = OnFace(c, t - kTailHalfAngle, 0.25, ry);
    const int tail[] = {x, y, left.x, left.y, right.x, right.y};
    gfx::setfillstyle(gfx::SOLID_FILL, SecondColour);
    gfx::fillpoly(3, tail);
}

} // namespace

void ClockPaletteApply() {
    const ClockSettings& s = Clock().settings;
    for (int colour = HandColour; colour <= FaceColour; ++colour) {
        Rgb rgb = SchemeColour(s.SchemeIndex, colour, s.GrayMode != 0);
        gfx::setrgbpalette(colour, rgb.red, rgb.green, rgb.blue);
    }
}

void ClockFrame() {
    ClockProgram& c = Clock();
    dos::TimeOfDay t;
    dos::gettime(&t);
    const TimeOfDay now{t.ti_hour, t.ti_min, t.ti_sec, t.ti_hund};
    if (!FrameDue(now, c.last_frame, c.settings.FastReplot))
        return;
    c.last_frame = now;
    // The page drawn on now was made active when the last frame was shown.
    c.VisiblePage = static_cast<int16_t>(1 - c.VisiblePage);
    c.day_text = DayText(dos::ctime(dos::time(nullptr)));
    SetTextStyle(c);

    gfx::setfillstyle(gfx::SOLID_FILL, 0);
    gfx::bar(0, 0, Pixel(c.ScreenMaxX), Pixel(c.ScreenMaxY));
    if (ClockMove(c.motion, c.settings, c.ScreenMaxX, c.ScreenMaxY))
        c.settings.SchemeIndex = static_cast<int16_t>(NextScheme(c.settings.SchemeIndex));
    ClockPaletteApply();

    // Back to front, so the second hand lies on top.
    const float ry = VerticalRadius(c.settings, c.ScreenMaxY);
    DrawFaceAndDay(c, ry, now.minute);
    DrawMarks(c, ry);
    DrawHands(c, ry, FaceHour(now.hour), now.minute);
    DrawSecondHand(c, ry, now.second);

    gfx::setactivepage(1 - c.VisiblePage);
    gfx::setvisualpage(c.VisiblePage);
}

} // namespace drifter
