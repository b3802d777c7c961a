// A small program for the host's end-to-end test: it opens graphics, draws,
// waits for a click and a key, and prints what it got in text mode.

#include "platform/dos/dos.h"
#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

int main() {
    gfx::registerbgidriver(gfx::kBuiltinDriver);
    int driver = gfx::VGA, mode = gfx::VGAHI;
    gfx::initgraph(&driver, &mode, "");
    if (gfx::graphresult() != gfx::grOk) {
        dos::printf("no graphics\n");
        return 1;
    }
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::RED);
    gfx::bar(80, 60, 239, 179);
    gfx::setcolor(gfx::YELLOW);
    gfx::rectangle(70, 50, 249, 189);
    gfx::setcolor(gfx::LIGHTCYAN);
    gfx::circle(420, 240, 60);
    gfx::setcolor(gfx::WHITE);
    gfx::outtextxy(20, 440, "Click, then press a key");
    machine::MouseReset();
    machine::MouseShowPointer();

    // While it waits, a bar grows with the tick count, so that a picture
    // shows the machine time it was taken at.
    machine::MouseReading r;
    uint32_t drawn_ticks = 0;
    do {
        r = machine::MouseRead();
        uint32_t ticks = machine::BiosTicks();
        if (ticks != drawn_ticks) {
            drawn_ticks = ticks;
            gfx::setfillstyle(gfx::SOLID_FILL, gfx::BLACK);
            gfx::bar(20, 400, 531, 409);
            gfx::setfillstyle(gfx::SOLID_FILL, gfx::GREEN);
            gfx::bar(20, 400, 20 + static_cast<int>(ticks % 512), 409);
        }
    } while (r.buttons == 0);
    int buttons = r.buttons;
    do
        r = machine::MouseRead();
    while (r.buttons != 0);
    int key = machine::getch();
    int second = key == 0 ? machine::getch() : -1;

    machine::MouseHidePointer();
    gfx::closegraph();
    dos::printf("click %d %d %s\n", r.x, r.y, buttons & 2 ? "right" : "left");
    if (second >= 0)
        dos::printf("key 0 %d\n", second);
    else
        dos::printf("key %d\n", key);
    return 3;
}
