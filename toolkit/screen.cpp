// Opening and closing the graphics screen, and the system palette.

#include "toolkit/screen.h"

#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "toolkit/scheme.h"

namespace toolkit {

namespace {

struct DacLevels {
    int red, green, blue;
};

// Levels of palette entries 1 to 14 on the 0 to 63 scale.
constexpr DacLevels kSystemPalette[14] = {
    {0, 0, 34},   {0, 44, 0}, {0, 42, 44}, {44, 0, 0},  {44, 0, 44}, {48, 48, 0}, {48, 48, 48},
    {36, 36, 36}, {0, 0, 63}, {0, 63, 0},  {0, 63, 63}, {63, 0, 0},  {63, 0, 63}, {63, 63, 0},
};

// Fewer than 16 colours: black on white, so that every window stays legible.
void UseTwoColours() {
    // Both field edges become 0, so that a field keeps a visible outline on the white ground.
    // Entries not named here keep their values.
    ColourSchemeRecord& s = Kit().ColourScheme;
    s.WindowBack = 15;
    s.WindowText = 0;
    s.WindowTitleText = 15;
    s.WindowTitleBack = 0;
    s.FrameColour = 0;
    s.ButtonFace = 15;
    s.ButtonShadow = 0;
    s.ButtonLight = 15;
    s.FieldShadow = 0;
    s.FieldLight = 0;
}

} // namespace

void GraphicsOpen(int driver, int mode, int detect) {
    ToolkitState& kit = Kit();
    kit.FileDialogFirstUse = true;
    // Detection overwrites the driver and mode that were passed in.
    if (detect != 0)
        gfx::detectgraph(&driver, &mode);
    gfx::initgraph(&driver, &mode, "");
    // graphresult clears the error as it reports it, so the code is read once and kept for the
    // message.
    if (int error = gfx::graphresult(); error != gfx::grOk) {
        dos::printf("\n\r%s\n\r", gfx::grapherrormsg(error).c_str());
        dos::exit(0);
    }
    kit.ScreenMaxX = gfx::getmaxx();
    kit.ScreenMaxY = gfx::getmaxy();
    kit.ScreenMinX = 0;
    kit.ScreenMinY = 0;
    kit.MaxColour = gfx::getmaxcolor();
    if (driver == gfx::EGA || driver == gfx::VGA)
        PaletteSetup();
    if (kit.MaxColour < 15)
        UseTwoColours();
    // Comes after initgraph because MouseInit reads the current video mode; on VGA the middle is
    // row 479 / 2 = 239, column 639 / 2 = 319.
    MouseInit(kit.ScreenMaxY / 2, kit.ScreenMaxX / 2);
    MouseShow();
}

void GraphicsClose() {
    // The pointer goes before the screen is cleared and the mode changes under it.
    MouseHide();
    MouseShutdown();
    gfx::clearviewport();
    gfx::closegraph();
}

void PaletteSetup() {
    for (int n = 1; n <= 14; ++n) {
        const DacLevels& level = kSystemPalette[n - 1];
        // Entry n is first pointed at DAC register n, since the adapter's default mapping sends
        // some entries to other registers and the levels set next would not show.
        gfx::setpalette(n, n);
        gfx::setrgbpalette(n, level.red, level.green, level.blue);
    }
}

} // namespace toolkit
