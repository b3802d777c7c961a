// Modes, the driver, errors, palette and pages.

#include "platform/graphics/library.h"

#include <cstring>

namespace gfx {
namespace {

// Serves both the search, where ReadDosFile ignores case, and the wording of the error messages.
constexpr const char* kDriverFileName = "EGAVGA.BGI";

struct ErrorText {
    int code;
    const char* text;
};
// Searched from the top by grapherrormsg, which comes here only when no detail text is held for
// the code asked about.
constexpr ErrorText kErrorTexts[] = {
    {grOk, "No error"},
    {grNoInitGraph, "Graphics are not open"},
    {grNotDetected, "No EGA or VGA graphics adapter was found"},
    {grFileNotFound, "The graphics driver file EGAVGA.BGI was not found"},
    {grInvalidDriver, "The graphics driver file is not valid"},
    {grNoLoadMem, "Not enough memory to load the graphics driver"},
    {-6, "Not enough memory to fill the shape"},
    {grNoFloodMem, "Not enough memory for the flood fill"},
    {grFontNotFound, "A font file was not found"},
    {-9, "Not enough memory to load the font"},
    {grInvalidMode, "The graphics mode is not one of the driver's"},
    {grError, "Graphics error: a value out of range"},
    {grIOerror, "Graphics input or output error"},
    {grInvalidFont, "A font file is not valid"},
    {grInvalidFontNum, "The font number is not one of the fonts 0 to 10"},
};

// The driver: the registered one, else the file.
std::optional<DriverData> LoadDriver(const char* path) {
    // Callers get either a decoded driver or nullopt with the error already recorded; initgraph
    // relies on the latter and passes lib.result on to its caller.
    Library& lib = Lib();
    // The return copies the registered driver, so initgraph may move from its result and a later
    // initgraph still finds the registration.
    if (lib.registered)
        return lib.registered;
    std::string where, problem;
    // A null path becomes the empty string, which ReadDosFile takes as the current DOS directory.
    auto bytes = ReadDosFile(path ? path : "", kDriverFileName, &where);
    if (!bytes) {
        SetError(grFileNotFound, std::string("The graphics driver file ") + kDriverFileName +
                                     " is missing in " + where);
        return std::nullopt;
    }
    auto driver = DecodeDriver(bytes->data(), bytes->size(), &problem);
    if (!driver)
        SetError(grInvalidDriver, std::string("The graphics driver file ") + kDriverFileName +
                                      " in " + where + " cannot be used: " + problem);
    return driver;
}

// The modes a driver number stands for on this adapter; an error when none.
bool CheckAdapter(int driver) {
    // Each refusal calls SetError before returning false, because initgraph copies lib.result into
    // the caller's driver variable.
    machine::Adapter adapter = machine::DetectedAdapter();
    if (adapter == machine::Adapter::None) {
        SetError(grNotDetected);
        return false;
    }
    if (driver != EGA && driver != VGA) {
        SetError(grInvalidDriver, "Graphics driver " + std::to_string(driver) +
                                      " is not available; this library has EGA (3) and VGA (9)");
        return false;
    }
    // The check works one way only: a VGA adapter also accepts the EGA driver number, while an EGA
    // adapter refuses VGA.
    if (driver == VGA && adapter != machine::Adapter::Vga) {
        SetError(grNotDetected, "The VGA driver needs a VGA adapter; this machine has an EGA");
        return false;
    }
    return true;
}

// Puts the mode on the display but leaves lib.open and the sizes in Library to initgraph, which
// sets them once this returns.
void ShowMode(const DriverData& driver, const DriverMode& m) {
    Library& lib = Lib();
    if (!lib.open)
        lib.saved_bios_mode = machine::BiosVideoMode();
    machine::SetBiosVideoMode(static_cast<uint8_t>(m.bios_mode));
    machine::Video& v = machine::VideoMemory();
    v.graphics = 1;
    v.width = static_cast<int16_t>(m.width);
    v.height = static_cast<int16_t>(m.height);
    v.page_count = static_cast<uint8_t>(m.pages);
    v.visual_page = 0;
    std::memcpy(v.palette, driver.palette.data(), sizeof v.palette);
    for (size_t i = 0; i < driver.dac.size(); ++i)
        v.dac[i] = driver.dac[i];
    // The size is that of the whole array, so in a mode with two pages the hidden one starts blank
    // too.
    std::memset(v.pixels, 0, sizeof v.pixels);
    // Called last, when mode, palette, DAC and pixels already agree with each other.
    machine::VideoChanged();
}

// Changes only the machine side. closegraph and restorecrtmode clear lib.open themselves.
void ShowText() {
    machine::SetBiosVideoMode(machine::kBiosModeText);
    machine::Video& v = machine::VideoMemory();
    v.graphics = 0;
    v.visual_page = 0;
    machine::ConsoleClear(); // a mode set clears the screen
}

} // namespace

// The static local is built on the first call, so code that runs during program start can use it
// whatever the order of initialisation.
Library& Lib() {
    static Library library;
    return library;
}

// Goes further than closegraph: the registered driver, the pending error and its detail are
// dropped as well. Video memory is not touched.
void ResetLibrary() {
    Lib() = Library{};
}

// The detail is replaced even when the new one is empty, so the text of an earlier error can't be
// shown for this code.
void SetError(int code, std::string detail) {
    Library& lib = Lib();
    lib.result = code;
    lib.detail_code = code;
    lib.detail = std::move(detail);
}

// Needs max_x and max_y of the new mode, since the viewport is made from them; initgraph stores
// them first. It changes only the library's record, not the palette registers or the screen.
void ResetDrawingState() {
    Library& lib = Lib();
    lib.view = {0, 0, lib.max_x, lib.max_y, 1};
    lib.colour = getmaxcolor();
    lib.bk_colour = 0;
    lib.fill_style = SOLID_FILL;
    lib.fill_colour = getmaxcolor();
    lib.user_fill.fill(0xFF);
    lib.line_style = SOLID_LINE;
    lib.line_pattern = lib.user_line = 0xFFFF;
    lib.thickness = NORM_WIDTH;
    lib.write_mode = COPY_PUT;
    lib.cp_x = lib.cp_y = 0;
    lib.font = DEFAULT_FONT;
    lib.direction = HORIZ_DIR;
    lib.size = 1;
    lib.h_justify = LEFT_TEXT;
    lib.v_justify = TOP_TEXT;
}

// With no adapter the caller gets grNotDetected and mode 0, and the error is recorded too. Either
// pointer may be null.
void detectgraph(int* driver, int* mode) {
    int d = grNotDetected, m = 0;
    switch (machine::DetectedAdapter()) {
    case machine::Adapter::Vga:
        d = VGA, m = VGAHI;
        break;
    case machine::Adapter::Ega:
        d = EGA, m = EGAHI;
        break;
    case machine::Adapter::None:
        SetError(grNotDetected);
        break;
    }
    if (driver)
        *driver = d;
    if (mode)
        *mode = m;
}

// On failure the caller's driver variable receives the negative error code and the mode variable
// stays as it was. On success both receive the values in use, which matters after DETECT.
void initgraph(int* driver, int* mode, const char* driver_path) {
    Library& lib = Lib();
    int d = driver ? *driver : DETECT;
    int m = mode ? *mode : 0;
    // Detection replaces the mode as well, so a mode passed along with DETECT has no effect.
    if (d == DETECT) {
        detectgraph(&d, &m);
        if (d == grNotDetected) {
            if (driver)
                *driver = grNotDetected;
            return;
        }
    }
    if (!CheckAdapter(d)) {
        if (driver)
            *driver = lib.result;
        return;
    }
    auto loaded = LoadDriver(driver_path);
    if (!loaded) {
        if (driver)
            *driver = lib.result;
        return;
    }
    // Both numbers must match, since mode numbers are counted per driver. On an EGA, EGALO passes
    // CheckAdapter but finds no entry here and gives grInvalidMode.
    const DriverMode* entry = nullptr;
    for (const DriverMode& candidate : loaded->modes)
        if (candidate.driver == d && candidate.mode == m)
            entry = &candidate;
    if (!entry) {
        SetError(grInvalidMode, "Mode " + std::to_string(m) + " is not a mode of the " +
                                    (d == VGA ? "VGA" : "EGA") + " driver");
        if (driver)
            *driver = grInvalidMode;
        return;
    }
    // Everything that can be refused has been checked by now, so a failed initgraph leaves the
    // screen and any open mode as they were. ShowMode must run before lib.open is set, because it
    // reads the old value.
    ShowMode(*loaded, *entry);
    lib.driver = std::move(*loaded);
    lib.open = true;
    lib.driver_number = d;
    lib.mode = m;
    // Largest coordinates, not sizes: a mode 640 wide gives 639.
    lib.max_x = entry->width - 1;
    lib.max_y = entry->height - 1;
    lib.pages = entry->pages;
    lib.active_page = 0;
    lib.x_aspect = entry->x_aspect;
    lib.y_aspect = entry->y_aspect;
    ResetDrawingState();
    ForgetFonts();
    // Clears an error left by an earlier call, so graphresult speaks for this initgraph alone. The
    // detail text is kept.
    lib.result = grOk;
    if (driver)
        *driver = d;
    if (mode)
        *mode = m;
}

// The length is read from the data itself, so the caller passes only a pointer. A null pointer
// counts as size 0 and fails. After a failure an earlier registration stays in force.
int registerbgidriver(const void* driver) {
    const auto* bytes = static_cast<const uint8_t*>(driver);
    size_t size = bytes ? DriverFileSize(bytes) : 0;
    // This text is used when the size is 0, because DecodeDriver is then not called to give a
    // reason.
    std::string problem = "it is not a graphics driver";
    auto decoded = size ? DecodeDriver(bytes, size, &problem) : std::nullopt;
    if (!decoded) {
        SetError(grInvalidDriver, "The built-in graphics driver cannot be used: " + problem);
        return grInvalidDriver;
    }
    Lib().registered = std::move(decoded);
    return VGA;
}

// Reading clears the code, so a second call returns grOk. Callers must keep the value if they need
// it twice. The detail stays, which lets grapherrormsg still explain the code afterwards.
int graphresult() {
    int r = Lib().result;
    Lib().result = grOk;
    return r;
}

// The detail wins only for the code recorded last. After a missing driver file, grFileNotFound
// names the directory searched, while grNotDetected still gets its general text from the table.
std::string grapherrormsg(int error) {
    const Library& lib = Lib();
    if (error == lib.detail_code && !lib.detail.empty())
        return lib.detail;
    for (const ErrorText& e : kErrorTexts)
        if (e.code == error)
            return e.text;
    return "Graphics error " + std::to_string(error);
}

// Does nothing when graphics are closed, so repeated calls are harmless. The registered driver is
// kept for the next initgraph.
void closegraph() {
    Library& lib = Lib();
    if (!lib.open)
        return;
    ShowText();
    lib.open = false;
    ForgetFonts();
}

// Unlike closegraph this keeps the loaded fonts. A closegraph that follows returns early, so they
// stay until the next initgraph forgets them.
void restorecrtmode() {
    Library& lib = Lib();
    if (!lib.open)
        return; // the mode before initgraph is still on
    ShowText();
    lib.open = false;
}

int getmaxx() {
    return Lib().max_x;
}
int getmaxy() {
    return Lib().max_y;
}
int getmaxcolor() {
    return 15;
}
int getgraphmode() {
    return Lib().mode;
}

// Pixels hold palette entries, and an entry selects a DAC register, so pixels already drawn change
// colour without being redrawn.
void setpalette(int entry, int dac_entry) {
    if (entry < 0 || entry > 15 || dac_entry < 0 || dac_entry > 63) {
        SetError(grError);
        return;
    }
    machine::VideoMemory().palette[entry] = static_cast<uint8_t>(dac_entry);
    machine::VideoChanged();
}

void setrgbpalette(int dac_entry, int red, int green, int blue) {
    if (dac_entry < 0 || dac_entry > 255)
        return;
    // Levels have six bits and higher bits are cut off, not limited: 64 becomes 0, not 63.
    machine::VideoMemory().dac[dac_entry] = {static_cast<uint8_t>(red & 63),
                                             static_cast<uint8_t>(green & 63),
                                             static_cast<uint8_t>(blue & 63)};
    machine::VideoChanged();
}

// Reads the driver's default palette, not the live registers, so an earlier setpalette on that
// colour has no influence. Every pixel of index 0 changes at once.
void setbkcolor(int colour) {
    Library& lib = Lib();
    if (colour < 0 || colour > 15)
        return;
    lib.bk_colour = colour;
    // The background is palette entry 0; it takes the colour's default value.
    machine::VideoMemory().palette[0] = lib.driver.palette[static_cast<size_t>(colour)];
    machine::VideoChanged();
}
int getbkcolor() {
    return Lib().bk_colour;
}

// A page out of range is ignored without an error. With two pages, 0 and 1 are accepted and 2
// changes nothing.
void setactivepage(int page) {
    Library& lib = Lib();
    if (page >= 0 && page < lib.pages)
        lib.active_page = page;
}

void setvisualpage(int page) {
    if (page < 0 || page >= Lib().pages)
        return;
    machine::VideoMemory().visual_page = static_cast<uint8_t>(page);
    machine::VideoChanged();
}

// Both values are checked before either is stored, so a refused call can't leave half a ratio
// behind.
void setaspectratio(int x_aspect, int y_aspect) {
    if (x_aspect <= 0 || y_aspect <= 0)
        return;
    Lib().x_aspect = x_aspect;
    Lib().y_aspect = y_aspect;
}

void getaspectratio(int* x_aspect, int* y_aspect) {
    if (x_aspect)
        *x_aspect = Lib().x_aspect;
    if (y_aspect)
        *y_aspect = Lib().y_aspect;
}

} // namespace gfx
