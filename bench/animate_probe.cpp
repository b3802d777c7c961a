// animate_probe: redraws the whole screen as fast as it may, a new colour
// each time, until a key is pressed; the host can show at most one picture a
// display refresh of it, and what that costs the host is the figure.

#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

int main() {
    gfx::registerbgidriver(gfx::kBuiltinDriver);
    int driver = gfx::DETECT, mode = 0;
    gfx::initgraph(&driver, &mode, "");
    if (gfx::graphresult() != gfx::grOk)
        return 1;
    for (int colour = 1; !machine::kbhit(); colour = colour % 15 + 1) {
        gfx::setfillstyle(gfx::SOLID_FILL, colour);
        gfx::bar(0, 0, gfx::getmaxx(), gfx::getmaxy());
        // As busy as a game, but not so busy that the drawing starves the
        // display of the processor.
        machine::delay(2);
    }
    machine::getch();
    gfx::closegraph();
    return 0;
}
