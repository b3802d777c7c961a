#pragma once
// The graphics library every program draws with: 16-colour EGA and VGA modes
// on the machine's indexed video memory, with the classic call names so that
// the programs read like their description. All coordinates are relative to
// the current viewport. Library state (colours, styles, viewport, fonts) is
// per process; the pixels, the mode and the palette are the machine's.

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx {

// Drivers and modes.
inline constexpr int DETECT = 0;
inline constexpr int CGA = 1;
inline constexpr int EGA = 3;
inline constexpr int VGA = 9;
inline constexpr int EGALO = 0; // 640 x 200, unsupported here
inline constexpr int EGAHI = 1; // 640 x 350, two pages
inline constexpr int VGALO = 0;
inline constexpr int VGAMED = 1; // 640 x 350, two pages
inline constexpr int VGAHI = 2;  // 640 x 480, one page

// graphresult codes.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grNoFloodMem = -7;
inline constexpr int grFontNotFound = -8;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grIOerror = -12;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

// Colours (palette indices).
enum Colours {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

// Fill styles.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int USER_FILL = 12;

// Line styles and widths.
inline constexpr int SOLID_LINE = 0;
inline constexpr int DOTTED_LINE = 1;
inline constexpr int CENTER_LINE = 2;
inline constexpr int DASHED_LINE = 3;
inline constexpr int USERBIT_LINE = 4;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;

// Write modes for lines and putimage operations.
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;
inline constexpr int OR_PUT = 2;
inline constexpr int AND_PUT = 3;
inline constexpr int NOT_PUT = 4;

// Fonts, directions and justification.
inline constexpr int DEFAULT_FONT = 0;
inline constexpr int TRIPLEX_FONT = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int SANS_SERIF_FONT = 3;
inline constexpr int GOTHIC_FONT = 4;
inline constexpr int SCRIPT_FONT = 5;
inline constexpr int SIMPLEX_FONT = 6;
inline constexpr int TRIPLEX_SCR_FONT = 7;
inline constexpr int COMPLEX_FONT = 8;
inline constexpr int EUROPEAN_FONT = 9;
inline constexpr int BOLD_FONT = 10;
inline constexpr int HORIZ_DIR = 0;
inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;

// ---- Modes --------------------------------------------------------------------
void detectgraph(int* driver, int* mode);
// Opens graphics. Driver DETECT picks the best mode. Unless a built-in driver
// was registered, the driver file EGAVGA.BGI is read from `driver_path` (empty:
// the current directory) through the DOS services.
void initgraph(int* driver, int* mode, const char* driver_path);
int graphresult(); // the last error, then grOk
std::string grapherrormsg(int error);
void closegraph();
void restorecrtmode();
int getmaxx();
int getmaxy();
int getmaxcolor();
int getgraphmode();
// Lets initgraph work without the driver file: `driver` is the file's bytes,
// linked into the program. Returns a driver number >= 0, or a negative error
// when the bytes are not a valid driver.
int registerbgidriver(const void* driver);

// ---- Viewport and state -----------------------------------------------------------
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport(); // fills the viewport with colour 0 and moves to its origin
struct ViewPort {
    int left, top, right, bottom, clip;
};
void getviewsettings(ViewPort* viewport);
void setcolor(int colour);
int getcolor();
void setbkcolor(int colour);
void setfillstyle(int pattern, int colour);
// Set bits of the eight rows are drawn in the fill colour, clear bits in 0.
void setfillpattern(const uint8_t pattern[8], int colour);
// A user pattern's bit 15 is the leftmost pixel of each line.
void setlinestyle(int style, unsigned pattern, int thickness);
void setwritemode(int mode); // COPY_PUT or XOR_PUT, for lines and rectangles
void moveto(int x, int y);
int getx();
int gety();

// ---- Shapes -----------------------------------------------------------------------
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom); // filled, no outline
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);
void circle(int x, int y, int radius);
void arc(int x, int y, int start_angle, int end_angle, int radius);
void ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
void fillellipse(int x, int y, int x_radius, int y_radius);
void pieslice(int x, int y, int start_angle, int end_angle, int radius);
void drawpoly(int point_count, const int* points); // x, y pairs
void fillpoly(int point_count, const int* points);
void floodfill(int x, int y, int border_colour);

// ---- Image blocks -------------------------------------------------------------------
// Layout: 16-bit little-endian width - 1 and height - 1, then per row four
// planes (3, 2, 1, 0) of (width + 7) / 8 bytes, most significant bit leftmost,
// then two trailing bytes.
unsigned long imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* block);
void putimage(int left, int top, const void* block, int operation);

// ---- Text -----------------------------------------------------------------------------
void settextstyle(int font, int direction, int size);
void settextjustify(int horizontal, int vertical);
void outtextxy(int x, int y, const char* text);
void outtext(const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// ---- Palette and pages --------------------------------------------------------------------
void setpalette(int entry, int dac_entry);
void setrgbpalette(int dac_entry, int red, int green, int blue);
void setactivepage(int page);
void setvisualpage(int page);
void setaspectratio(int x_aspect, int y_aspect);
void getaspectratio(int* x_aspect, int* y_aspect);

} // namespace gfx
