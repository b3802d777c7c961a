// KALEIDO.EXE: a kaleidoscope of mirrored coloured lines, or with the word
// STARS a flight through a field of stars. Any key or mouse click returns.

#include "platform/base/text.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// A xorshift generator: a state of zero would stay zero for good, so whoever fills it in must give
// a nonzero seed. Below needs a positive n; its remainder is taken unsigned, so the result lies in
// 0 to n - 1.
struct Random {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

struct Screen {
    int cx, cy;
    int max_y;
    // Vertical distances are scaled so that circles stay round on the
    // 350-line screen too.
    int Y(int dy) const { return dy * (max_y + 1) / 480; }
};

bool WantsToLeave() {
    if (machine::kbhit()) {
        // An extended key arrives as 0 and then a second code; both are read so that none is left
        // for the next reader.
        if (machine::getch() == 0)
            machine::getch();
        return true;
    }
    if (toolkit::MousePoll(1) != 0)
        return true;
    return false;
}

void Caption(const Screen& s) {
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::BOTTOM_TEXT);
    gfx::setcolor(gfx::DARKGRAY);
    gfx::outtextxy(s.cx, s.max_y - 2, "Press any key or click to return to Karvel");
}

// One segment drawn in its eight mirror images around the centre.
void Mirrored(const Screen& s, int x1, int y1, int x2, int y2, int colour) {
    gfx::setcolor(colour);
    // Four sign pairs, each drawn once as given and once with x and y swapped, make the eight
    // images.
    const int signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& sign : signs) {
        int ax = sign[0], ay = sign[1];
        gfx::line(s.cx + ax * x1, s.cy + s.Y(ay * y1), s.cx + ax * x2, s.cy + s.Y(ay * y2));
        gfx::line(s.cx + ax * y1, s.cy + s.Y(ay * x1), s.cx + ax * y2, s.cy + s.Y(ay * x2));
    }
}

void Kaleidoscope(const Screen& s, Random& random) {
    struct Segment {
        int x1, y1, x2, y2;
    };
    // The oldest segments are wiped as new ones come, so the pattern keeps
    // changing without ever filling the screen.
    std::array<Segment, 160> trail{};
    int x = 0, y = 0, dx = 3, dy = 2;
    int colour = 9;
    for (size_t step = 0; !WantsToLeave(); ++step) {
        if (step % 40 == 0) {
            // A new speed of 1 to 6 keeps the old direction, so neither step is ever zero.
            dx = (1 + random.Below(6)) * (dx < 0 ? -1 : 1);
            dy = (1 + random.Below(6)) * (dy < 0 ? -1 : 1);
            colour = 1 + random.Below(15);
        }
        // At x = 218 with dx = 5 the sum 223 passes the edge, so dx turns to -5 and the segment
        // ends at 213.
        if (x + dx < 0 || x + dx > 220)
            dx = -dx;
        if (y + dy < 0 || y + dy > 220)
            dy = -dy;
        int nx = std::clamp(x + dx, 0, 220), ny = std::clamp(y + dy, 0, 220);
        Segment& slot = trail[step % trail.size()];
        // In the first 160 steps the slot holds no drawn segment yet; from step 160 on it holds
        // the one drawn 160 steps ago.
        if (step >= trail.size())
            Mirrored(s, slot.x1, slot.y1, slot.x2, slot.y2, gfx::BLACK);
        slot = {x, y, nx, ny};
        Mirrored(s, x, y, nx, ny, colour);
        x = nx;
        y = ny;
        machine::delay(15);
    }
}

void Stars(const Screen& s, Random& random) {
    struct Star {
        int x = 0, y = 0, z = 0;
        int sx = -1, sy = -1;
    };
    std::array<Star, 180> stars;
    auto spawn = [&random](Star& star) {
        star.x = random.Below(1600) - 800;
        star.y = random.Below(1600) - 800;
        star.z = 200 + random.Below(800);
    };
    for (Star& star : stars)
        spawn(star);
    while (!WantsToLeave()) {
        for (Star& star : stars) {
            if (star.sx >= 0)
                gfx::putpixel(star.sx, star.sy, gfx::BLACK);
            star.z -= 8;
            // A star starts anew before z can reach zero, which the projection below divides by.
            if (star.z < 16)
                spawn(star);
            // A star at x = 400 appears 80 pixels from the centre at z = 800 and 160 at z = 400,
            // so it drifts outward as it nears.
            int sx = s.cx + star.x * 160 / star.z;
            int sy = s.cy + s.Y(star.y * 160 / star.z);
            // The bottom 14 lines are left out to keep the caption whole.
            if (sx < 0 || sx > 639 || sy < 0 || sy > s.max_y - 14) {
                spawn(star);
                // Nothing is drawn for this star now, so the next pass must not wipe a pixel for
                // it.
                star.sx = -1;
                continue;
            }
            int colour = star.z > 700 ? gfx::DARKGRAY : star.z > 350 ? gfx::LIGHTGRAY : gfx::WHITE;
            gfx::putpixel(sx, sy, colour);
            star.sx = sx;
            star.sy = sy;
        }
        machine::delay(20);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    mode = base::UpperCase(mode);
    toolkit::GraphicsOpen(0, 0, 1);
    toolkit::MouseHide();
    Screen screen{320, (toolkit::Kit().ScreenMaxY - 14) / 2, toolkit::Kit().ScreenMaxY};
    // The low bit is set so that the seed is never zero.
    Random random{toolkit::BiosTicks() | 1};
    // Drawn once, since neither picture clears the screen.
    Caption(screen);
    if (mode == "STARS")
        Stars(screen, random);
    else
        Kaleidoscope(screen, random);
    toolkit::GraphicsClose();
    return 0;
}
