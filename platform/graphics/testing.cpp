/*
 * Opens graphics on the running machine and reads pixels straight from its video memory, so
 * coordinates are absolute whatever the viewport. Sketch goes through PagePixel for each pixel and
 * inherits its bounds check.
 */
#include "platform/graphics/testing.h"

#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

namespace gfx {

bool OpenTestGraphics(int driver, int mode) {
    ResetLibrary();
    if (registerbgidriver(kBuiltinDriver) < 0)
        return false;
    initgraph(&driver, &mode, "");
    return graphresult() == grOk;
}

int PagePixel(int x, int y, int page) {
    const machine::Video& v = machine::VideoMemory();
    if (x < 0 || y < 0 || x >= machine::kVideoWidth || y >= machine::kVideoHeight || page < 0 ||
        page >= machine::kVideoPages)
        return -1;
    return v.pixels[page][y * machine::kVideoWidth + x];
}

std::string Sketch(int left, int top, int right, int bottom, int page) {
    std::string out;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            int p = PagePixel(x, y, page);
            // A pixel off the screen or on a page that does not exist shows as '?', so an area may
            // overlap the edges.
            out += p < 0 ? '?' : p == 0 ? '.' : "0123456789ABCDEF"[p & 15];
        }
        out += '\n';
    }
    return out;
}

} // namespace gfx
