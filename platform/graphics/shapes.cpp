// Circles, ellipses and arcs, polygons and the flood fill.

#include "platform/graphics/library.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

struct Point {
    int x, y;
};

// The outline of an ellipse in its first quadrant, from (0, ry) to (rx, 0),
// by the midpoint rule; every row 0 to ry appears. 128-bit arithmetic keeps
// radii up to the int range exact.
std::vector<Point> QuadrantPoints(int rx, int ry) {
    std::vector<Point> points;
    if (rx <= 0 || ry <= 0) {
        for (int y = std::max(ry, 0); y > 0; --y)
            points.push_back({0, y});
        for (int x = 0; x <= std::max(rx, 0); ++x)
            points.push_back({x, 0});
        return points;
    }
    using Wide = __int128;
    const Wide a2 = static_cast<Wide>(rx) * rx, b2 = static_cast<Wide>(ry) * ry;
    Wide x = 0, y = ry;
    while (b2 * x < a2 * y) { // the slope is shallower than -1
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
        Wide f = 4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
        ++x;
        if (f >= 0)
            --y;
    }
    while (y >= 0) {
        points.push_back({static_cast<int>(x), static_cast<int>(y)});
        Wide f = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
        if (f < 0)
            ++x;
        --y;
    }
    return points;
}

// Whether the ellipse point (dx, dy) (screen y down) lies on the arc from
// `start` to `end` degrees, counter-clockwise from three o'clock.
struct ArcTest {
    bool full = true;
    double start = 0, sweep = 360;
    ArcTest(int start_angle, int end_angle) {
        if (end_angle - start_angle >= 360 || (start_angle == 0 && end_angle == 360))
            return;
        full = false;
        start = std::fmod(std::fmod(start_angle, 360.0) + 360.0, 360.0);
        sweep = std::fmod(std::fmod(end_angle - start_angle, 360.0) + 360.0, 360.0);
    }
    bool On(int dx, int dy, int rx, int ry) const {
        if (full)
            return true;
        double angle = std::atan2(-static_cast<double>(dy) * std::max(rx, 1),
                                  static_cast<double>(dx) * std::max(ry, 1)) *
                       180.0 / M_PI;
        double from_start = std::fmod(angle - start + 720.0, 360.0);
        return from_start <= sweep + 1e-9;
    }
};

// The vertical radius of a circle of radius r under the aspect ratio.
int AspectRadius(int r) {
    const Library& lib = Lib();
    return static_cast<int>(std::lround(static_cast<double>(r) * lib.x_aspect / lib.y_aspect));
}

void PlotOutline(const Clip& clip, int cx, int cy, int dx, int dy) {
    const Library& lib = Lib();
    PlotPixel(clip, cx + dx, cy + dy, lib.colour, COPY_PUT);
    if (lib.thickness == THICK_WIDTH) {
        PlotPixel(clip, cx + dx - 1, cy + dy, lib.colour, COPY_PUT);
        PlotPixel(clip, cx + dx + 1, cy + dy, lib.colour, COPY_PUT);
        PlotPixel(clip, cx + dx, cy + dy - 1, lib.colour, COPY_PUT);
        PlotPixel(clip, cx + dx, cy + dy + 1, lib.colour, COPY_PUT);
    }
}

// Outline of an ellipse (absolute centre) in the current colour and
// thickness; arcs and circles ignore the line pattern and the write mode.
void DrawEllipse(int cx, int cy, int start_angle, int end_angle, int rx, int ry) {
    Clip clip = CurrentClip();
    ArcTest arc(start_angle, end_angle);
    rx = std::abs(rx);
    ry = std::abs(ry);
    for (Point p : QuadrantPoints(rx, ry)) {
        const Point mirrored[4] = {{p.x, -p.y}, {-p.x, -p.y}, {-p.x, p.y}, {p.x, p.y}};
        for (Point m : mirrored)
            if (arc.On(m.x, m.y, rx, ry))
                PlotOutline(clip, cx, cy, m.x, m.y);
    }
}

// Fills a polygon's inside (absolute points) with the fill style: pixel rows
// sampled at their centre line, an edge holding its top row but not its bottom.
void FillPolygon(const std::vector<Point>& pts) {
    if (pts.size() < 3)
        return;
    Clip clip = CurrentClip();
    int top = pts[0].y, bottom = pts[0].y;
    for (Point p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> xs;
    for (int y = std::max(top, clip.top); y <= std::min(bottom, clip.bottom); ++y) {
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
                continue;
            xs.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            FillSpan(clip, y, static_cast<int>(std::ceil(xs[i])),
                     static_cast<int>(std::floor(xs[i + 1])));
    }
}

// The closed outline of a polygon in the current line style and write mode.
void OutlinePolygon(const std::vector<Point>& pts) {
    Clip clip = CurrentClip();
    PixelSet set;
    for (size_t i = 0; i < pts.size(); ++i) {
        Point a = pts[i], b = pts[(i + 1) % pts.size()];
        StrokeLine(clip, a.x, a.y, b.x, b.y, &set);
    }
    WritePixelSet(set);
}

std::vector<Point> AbsolutePoints(int point_count, const int* points) {
    const Library& lib = Lib();
    std::vector<Point> pts;
    for (int i = 0; i < point_count; ++i)
        pts.push_back({points[2 * i] + lib.view.left, points[2 * i + 1] + lib.view.top});
    return pts;
}

} // namespace

void circle(int x, int y, int radius) {
    ellipse(x, y, 0, 360, radius, AspectRadius(radius));
}

void arc(int x, int y, int start_angle, int end_angle, int radius) {
    ellipse(x, y, start_angle, end_angle, radius, AspectRadius(radius));
}

void ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
    if (!Lib().open)
        return;
    DrawEllipse(x + Lib().view.left, y + Lib().view.top, start_angle, end_angle, x_radius,
                y_radius);
    machine::VideoChanged();
}

void fillellipse(int x, int y, int x_radius, int y_radius) {
    const Library& lib = Lib();
    if (!lib.open)
        return;
    int cx = x + lib.view.left, cy = y + lib.view.top;
    int rx = std::abs(x_radius), ry = std::abs(y_radius);
    std::vector<int> reach(static_cast<size_t>(ry) + 1, 0);
    for (Point p : QuadrantPoints(rx, ry))
        reach[static_cast<size_t>(p.y)] = std::max(reach[static_cast<size_t>(p.y)], p.x);
    Clip clip = CurrentClip();
    for (int dy = -ry; dy <= ry; ++dy) {
        int half = reach[static_cast<size_t>(std::abs(dy))];
        FillSpan(clip, cy + dy, cx - half, cx + half);
    }
    DrawEllipse(cx, cy, 0, 360, rx, ry);
    machine::VideoChanged();
}

void pieslice(int x, int y, int start_angle, int end_angle, int radius) {
    const Library& lib = Lib();
    if (!lib.open)
        return;
    int cx = x + lib.view.left, cy = y + lib.view.top;
    int ry = AspectRadius(radius);
    int sweep = end_angle - start_angle;
    while (sweep <= 0)
        sweep += 360;
    sweep = std::min(sweep, 360);
    std::vector<Point> pts{{cx, cy}};
    for (int step = 0; step <= sweep; ++step) {
        double a = (start_angle + step) * M_PI / 180.0;
        pts.push_back({cx + static_cast<int>(std::lround(radius * std::cos(a))),
                       cy - static_cast<int>(std::lround(ry * std::sin(a)))});
    }
    FillPolygon(pts);
    OutlinePolygon(pts);
    machine::VideoChanged();
}

void fillpoly(int point_count, const int* points) {
    if (!Lib().open || point_count < 2 || !points)
        return;
    std::vector<Point> pts = AbsolutePoints(point_count, points);
    FillPolygon(pts);
    OutlinePolygon(pts);
    machine::VideoChanged();
}

void floodfill(int x, int y, int border_colour) {
    Library& lib = Lib();
    if (!lib.open)
        return;
    Clip clip = CurrentClip();
    int ax = x + lib.view.left, ay = y + lib.view.top;
    if (!clip.Contains(ax, ay))
        return;
    const int width = clip.right - clip.left + 1;
    std::vector<uint8_t>& marks = lib.fill_marks;
    marks.assign(static_cast<size_t>(width) * static_cast<size_t>(clip.bottom - clip.top + 1), 0);
    const uint8_t border = static_cast<uint8_t>(border_colour & 15);
    // Only marked pixels have been painted, so an unmarked pixel still shows
    // the colour it had: a pattern drawing the border colour cannot leak.
    auto open = [&](int px, int py) {
        return !marks[static_cast<size_t>((py - clip.top) * width + px - clip.left)] &&
               clip.Row(py)[px] != border;
    };
    std::vector<Point> seeds{{ax, ay}};
    while (!seeds.empty()) {
        Point s = seeds.back();
        seeds.pop_back();
        if (!open(s.x, s.y))
            continue;
        int left = s.x, right = s.x;
        while (left > clip.left && open(left - 1, s.y))
            --left;
        while (right < clip.right && open(right + 1, s.y))
            ++right;
        uint8_t* mark_row = marks.data() + static_cast<size_t>((s.y - clip.top) * width);
        std::fill(mark_row + (left - clip.left), mark_row + (right - clip.left) + 1, 1);
        FillSpan(clip, s.y, left, right);
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < clip.top || ny > clip.bottom)
                continue;
            for (int px = left; px <= right; ++px)
                if (open(px, ny) && (px == left || !open(px - 1, ny)))
                    seeds.push_back({px, ny});
        }
    }
    machine::VideoChanged();
}

} // namespace gfx
