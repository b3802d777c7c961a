// The program frame of the clock saver: command line and help text, graphics
// start, drifter.ini, the input loop with its keys and ending conditions, and
// the end.

#include "clock/drifter.h"

#include "platform/dos/dos.h"
#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/screen.h"

namespace drifter {
namespace {

ClockProgram the_clock;

constexpr const char* kHelpText[] = {
    "\n",
    "============================================================================= \n",
    "DRIFTER: A Screen Saver\n",
    "-----------------------------------------------------------------------------\n",
    "\n",
    "   - Enter DRIFTER with no parameters to run program.\n",
    "\n",
    "   - Use control keys below to change clock settings.  The settings will be\n"
    "     saved when the program quits normally, and will be retrieved for every\n"
    "     future clock session.\n",
    "\n",
    "       [UP ARROW] and [DOWN ARROW] . . . . . Clock size \n",
    "       [PAGE UP] and [PAGE DOWN] . . . . . . Movement distance \n",
    "       [HOME]  . . . . . . . . . . . . . . . Fast clock re-plot \n",
    "       [END] . . . . . . . . . . . . . . . . Slow clock re-plot (every second)\n",
    "       [LEFT ARROW] and [RIGHT ARROW]  . . . Change color scheme \n",
    "       [F1] and [F2] . . . . . . . . . . . . Change aspect ratio \n",
    "       [F10] . . . . . . . . . . . . . . . . Toggle ON/OFF for Gray Monitors \n",
    "\n",
    "\n",
    "   - Hit any other key, hit a mouse button or move the mouse to terminate.",
    "\n",
};

constexpr const char* kAdapterMessage =
    "CLOCK:  Requires EGA or VGA graphics adapter and monitor to run.\n";

// No parameter, or "/s" in any case, runs the saver.
bool RunsSaver(int argc, const char* const* argv) {
    if (argc < 2)
        return true;
    std::string_view first = argv[1];
    return first.size() == 2 && first[0] == '/' && (first[1] == 's' || first[1] == 'S');
}

void PrintHelp() {
    for (const char* piece : kHelpText)
        dos::printf("%s", piece);
}

// Handles a waiting key. True when it ends the saver.
bool HandleKey(ClockProgram& c) {
    if (machine::getch() != 0)
        return true;
    switch (ApplyClockKey(c.settings, machine::getch(), c.ScreenMaxY / 2)) {
    case KeyEffect::Ends:
        return true;
    case KeyEffect::Palette:
        ClockPaletteApply();
        break;
    case KeyEffect::Aspect:
        ClockAspectApply();
        break;
    case KeyEffect::None:
        break;
    }
    return false;
}

// Polls mouse, clock, shift state and keyboard in turn until one ends the
// saver; it never waits.
void InputLoop(ClockProgram& c) {
    // The pointer rests where MouseInit put it; without a mouse the position
    // never changes, so comparing with what it is now keeps the saver running.
    toolkit::MousePoll(0);
    const int rest_x = toolkit::Kit().MouseX, rest_y = toolkit::Kit().MouseY;
    bool end = false;
    while (!end) {
        // A closing session ends the saver as input does, so that the
        // desktop behind it can end in order.
        if (machine::CloseRequested())
            return;
        if (toolkit::MousePoll(0) != 0)
            end = true;
        ClockFrame();
        if (toolkit::Kit().MouseX != rest_x || toolkit::Kit().MouseY != rest_y)
            return;
        if (machine::bioskey(2) != c.start_shift_flags)
            end = true;
        if (machine::kbhit() && HandleKey(c))
            return;
    }
}

} // namespace

ClockProgram& Clock() {
    return the_clock;
}

void ClockReset() {
    the_clock = ClockProgram{};
}

void ClockSettingsLoad() {
    ClockProgram& c = Clock();
    dos::File* file = dos::fopen(kSettingsFileName, "rb");
    if (!file)
        return;
    SettingsBytes bytes{};
    size_t count = dos::fread(bytes.data(), 1, bytes.size(), file);
    dos::fclose(file);
    c.settings = DecodeClockSettings(bytes.data(), count, c.ScreenMaxY / 2);
}

int ClockSettingsSave() {
    dos::File* file = dos::OpenReplacing(kSettingsFileName, "wb");
    if (!file)
        return 0;
    SettingsBytes bytes = EncodeClockSettings(Clock().settings);
    dos::fwrite(bytes.data(), 1, bytes.size(), file);
    return dos::fclose(file) == 0 ? 0 : 255;
}

void ClockAspectApply() {
    const ClockProgram& c = Clock();
    gfx::setaspectratio(10000, AspectRatioY(c.settings.AspectValue, c.ScreenMaxY));
}

bool ClockGraphicsOpen() {
    ClockProgram& c = Clock();
    gfx::registerbgidriver(gfx::kBuiltinDriver);
    int driver = gfx::DETECT, mode = 0;
    gfx::detectgraph(&driver, &mode);
    if (driver != gfx::VGA && driver != gfx::EGA) {
        dos::printf("%s", kAdapterMessage);
        return false;
    }
    // EGA's 640 x 350 on VGA as well: it is the mode with two pages.
    driver = gfx::EGA;
    mode = gfx::EGAHI;
    gfx::initgraph(&driver, &mode, "");
    if (int error = gfx::graphresult(); error != gfx::grOk) {
        dos::printf("\n\r%s\n\r", gfx::grapherrormsg(error).c_str());
        return false;
    }
    c.ScreenMaxX = static_cast<float>(gfx::getmaxx());
    c.ScreenMaxY = static_cast<float>(gfx::getmaxy());
    c.motion.CentreX = c.ScreenMaxX / 2;
    c.motion.CentreY = c.ScreenMaxY / 2;
    c.last_frame.second = 0;
    for (int colour = HandColour; colour <= FaceColour; ++colour)
        gfx::setpalette(colour, colour);
    ClockPaletteApply();
    gfx::setactivepage(1);
    gfx::setvisualpage(0);
    return true;
}

int DrifterMain(int argc, const char* const* argv) {
    ClockReset();
    ClockProgram& c = Clock();
    c.start_shift_flags = machine::bioskey(2);
    if (!RunsSaver(argc, argv)) {
        PrintHelp();
        return 0;
    }
    if (!ClockGraphicsOpen())
        return 0;
    toolkit::MouseInit(100, 100);
    ClockSettingsLoad();
    ClockAspectApply();

    InputLoop(c);

    toolkit::MouseShutdown();
    gfx::closegraph();
    return ClockSettingsSave();
}

} // namespace drifter
