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

// Fill styles: pattern bits set in the fill colour, clear bits in colour 0.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int LINE_FILL = 2;
inline constexpr int LTSLASH_FILL = 3;
inline constexpr int SLASH_FILL = 4;
inline constexpr int BKSLASH_FILL = 5;
inline constexpr int LTBKSLASH_FILL = 6;
inline constexpr int HATCH_FILL = 7;
inline constexpr int XHATCH_FILL = 8;
inline constexpr int INTERLEAVE_FILL = 9;
inline constexpr int WIDE_DOT_FILL = 10;
inline constexpr int CLOSE_DOT_FILL = 11;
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
// VGA adapter: VGA with VGAHI; EGA adapter: EGA with EGAHI; none: driver
// grNotDetected and the error grNotDetected.
void detectgraph(int* driver, int* mode);
// Opens graphics: sets the mode, clears both pages, loads the adapter's
// default palette and DAC and resets the drawing state (whole-screen viewport
// with clipping, colour 15, solid fill 15, solid thin lines, copy mode, font 0
// at size 1, left and top justification). Driver DETECT picks the best mode;
// EGA (3) mode EGAHI and VGA (9) mode VGAMED are 640 x 350 with two pages, VGA
// mode VGAHI is 640 x 480 with one. Unless a built-in driver was registered,
// the driver file EGAVGA.BGI is read from `driver_path` (a DOS directory;
// empty: the current directory). On failure *driver holds the error, and
// graphresult and grapherrormsg say what went wrong and which file.
void initgraph(int* driver, int* mode, const char* driver_path);
int graphresult(); // the last error, then grOk
// The text of an error; for the last error, with what was wrong and where.
std::string grapherrormsg(int error);
void closegraph();     // back to the 80 x 25 text screen, cleared
void restorecrtmode(); // the same; before initgraph it does nothing
int getmaxx();
int getmaxy();
int getmaxcolor();
int getgraphmode();
// Lets initgraph work without the driver file: `driver` is the file's bytes,
// linked into the program. Returns a driver number >= 0, or a negative error
// when the bytes are not a valid driver.
int registerbgidriver(const void* driver);
// Forgets everything, the registered driver included: a fresh process.
void ResetLibrary();

// ---- Viewport and state -----------------------------------------------------------
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport(); // fills the viewport with colour 0 and moves to its origin
struct ViewPort {
    int left, top, right, bottom, clip;
};
void getviewsettings(ViewPort* viewport);
void setcolor(int colour);
int getcolor();
// Colour 0 shows the default colour of palette entry `colour`.
void setbkcolor(int colour);
int getbkcolor();
void setfillstyle(int pattern, int colour);
// Set bits of the eight rows are drawn in the fill colour, clear bits in 0.
void setfillpattern(const uint8_t pattern[8], int colour);
// A pattern's bit 15 is the first pixel of each line: its left end, or its top
// end when it is steeper than 45 degrees; so patterns line up on screen
// columns wherever a line starts. Thickness NORM_WIDTH (1) or THICK_WIDTH (3).
void setlinestyle(int style, unsigned pattern, int thickness);
// COPY_PUT or XOR_PUT, for lines, rectangles and polylines (and the outline of
// fillpoly); in XOR mode every pixel of one call changes once, corners too.
void setwritemode(int mode);
void moveto(int x, int y);
int getx();
int gety();

// ---- Shapes -----------------------------------------------------------------------
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom); // filled, no outline
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y); // 0 off the screen
// Circles take the vertical radius radius x x_aspect / y_aspect. Circles,
// arcs and ellipses use the line thickness but not the pattern or write mode.
// Angles are degrees counter-clockwise from three o'clock.
void circle(int x, int y, int radius);
void arc(int x, int y, int start_angle, int end_angle, int radius);
void ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
// Filled with the fill style, outlined in the current colour.
void fillellipse(int x, int y, int x_radius, int y_radius);
void pieslice(int x, int y, int start_angle, int end_angle, int radius);
void drawpoly(int point_count, const int* points); // x, y pairs
void fillpoly(int point_count, const int* points); // closed; filled and outlined
// Fills the 4-connected region around (x, y) up to pixels of `border_colour`,
// within the viewport.
void floodfill(int x, int y, int border_colour);

// ---- Image blocks -------------------------------------------------------------------
// Layout: 16-bit little-endian width - 1 and height - 1, then per row four
// planes (3, 2, 1, 0) of (width + 7) / 8 bytes, most significant bit leftmost,
// then two trailing bytes.
// 6 + 4 x ((width + 7) / 8) x height; blocks may exceed 64 KB.
unsigned long imagesize(int left, int top, int right, int bottom);
// Pixels off the screen read as 0. The viewport does not clip a capture.
void getimage(int left, int top, int right, int bottom, void* block);
// COPY_PUT, XOR_PUT, OR_PUT, AND_PUT or NOT_PUT (the inverted block); clipped
// to the viewport (when clipping) and to the screen.
void putimage(int left, int top, const void* block, int operation);

// ---- Text -----------------------------------------------------------------------------
// Font 0 is the 8 x 8 font, 8 x size pixels a character. Fonts 1 to 10 are
// read from <NAME>.CHR in the current directory on first use; one that cannot
// be read falls back to font 0 and sets graphresult (grFontNotFound or
// grInvalidFont). Sizes 1 to 10.
void settextstyle(int font, int direction, int size);
// Vertical: BOTTOM_TEXT puts the baseline (font 0: the bottom row of the cell)
// on y, TOP_TEXT the top of the capitals (of the cell), CENTER_TEXT their middle.
void settextjustify(int horizontal, int vertical);
void outtextxy(int x, int y, const char* text);
void outtext(const char* text); // at the current position, which moves on when left-justified
int textwidth(const char* text);
// Font 0: 8 x size; stroked fonts: the height of a capital, whatever the text.
int textheight(const char* text);

// ---- Palette and pages --------------------------------------------------------------------
void setpalette(int entry, int dac_entry);
void setrgbpalette(int dac_entry, int red, int green, int blue);
void setactivepage(int page);
void setvisualpage(int page);
void setaspectratio(int x_aspect, int y_aspect);
void getaspectratio(int* x_aspect, int* y_aspect);

} // namespace gfx
