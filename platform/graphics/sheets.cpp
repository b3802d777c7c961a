// Draws two picture sheets of the graphics library for people to look at: all
// eleven fonts at sizes 1, 4 and 7 (and the small font at the sizes the
// desktop uses), and the drawing primitives.
//
//   graphics_sheets DISK_DIR OUT_DIR
//
// The fonts and the driver are read from DISK_DIR as drive A:.

#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace gfx;

// Indexed by font number, so the order must match the numbers that settextstyle takes.
constexpr const char* kFontNames[] = {"DEFAULT", "TRIP", "LITT", "SANS", "GOTH", "SCRI",
                                      "SIMP",    "TSCR", "LCOM", "EURO", "BOLD"};

// Appends rows `top` to `bottom` of the visible page to the sheet.
void Append(IndexedPicture& sheet, int top, int bottom) {
    // This takes the screen as it stands now, so a strip must be completely drawn before it is
    // appended.
    IndexedPicture screen = PictureOfVideo(machine::VideoMemory());
    sheet.width = screen.width;
    sheet.palette = screen.palette;
    // Callers pass a few rows of margin below their last line, which can run past the screen's
    // end.
    bottom = std::min(bottom, screen.height - 1);
    for (int y = std::max(top, 0); y <= bottom; ++y)
        sheet.pixels.insert(sheet.pixels.end(), screen.pixels.begin() + y * screen.width,
                            screen.pixels.begin() + (y + 1) * screen.width);
    // The height follows from the pixels gathered so far: 64000 pixels at a width of 640 make 100
    // rows.
    sheet.height = static_cast<int>(sheet.pixels.size()) / sheet.width;
}

// Appends the area (0, top) to (width / zoom - 1, bottom), magnified.
void AppendMagnified(IndexedPicture& sheet, int top, int bottom, int zoom) {
    // The sheet's width and palette are taken as they are, so an Append must have set them first.
    // Rows are not clamped here, and `bottom` has to lie on the screen. At width 640 and zoom 3,
    // sheet columns 0 to 2 show screen column 0 and column 639 shows 213; whatever is drawn
    // further right is left out.
    IndexedPicture screen = PictureOfVideo(machine::VideoMemory());
    for (int y = top; y <= bottom; ++y)
        for (int dy = 0; dy < zoom; ++dy)
            for (int x = 0; x < sheet.width; ++x)
                sheet.pixels.push_back(
                    screen.pixels[static_cast<size_t>(y * screen.width + x / zoom)]);
    sheet.height = static_cast<int>(sheet.pixels.size()) / sheet.width;
}

void ClearScreen() {
    // clearviewport clears no more than the current viewport, so that is widened to the full
    // screen first.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    clearviewport();
}

// Text on a baseline, with the baseline and the capital top marked in the
// margin, the text's width marked below.
int SampleLine(int font, int size, int y, const char* text) {
    settextstyle(font, HORIZ_DIR, size);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    // With h = 8 and y = 14 the baseline is 14 + 8 + 4 + 1 = 27. The capitals fill rows 20 to 27,
    // the width mark goes on row 31, and the next sample starts at row 33.
    int h = textheight(text), baseline = y + h + h / 2 + 1; // room for accents
    setcolor(RED);
    line(0, baseline, 4, baseline);
    // With BOTTOM_TEXT the text covers rows baseline - h + 1 to baseline, so this tick sits on the
    // capitals' top row.
    line(0, baseline - h + 1, 2, baseline - h + 1);
    setcolor(WHITE);
    outtextxy(8, baseline, text);
    setcolor(DARKGRAY);
    line(8, baseline + h / 3 + 2, 8 + textwidth(text) - 1, baseline + h / 3 + 2);
    char label[32];
    // textwidth measures in the current font, so the label is put together before the switch to
    // the default font.
    std::snprintf(label, sizeof label, "%d: %dx%d", size, textwidth(text), h);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(LIGHTCYAN);
    // The default font at size 1 is 8 pixels a character, which lets the label end just short of
    // the right edge: 8 characters start at 639 - 64 = 575.
    outtextxy(getmaxx() - 8 * static_cast<int>(std::string(label).size()), baseline - 7, label);
    return baseline + h / 3 + 4;
}

void FontSheet(const std::string& path) {
    IndexedPicture sheet;
    static const char* kSamples[] = {
        "The quick brown fox jumps over the lazy dog 0123456789 \x8E\x99\x9A\x82\x87\xA4",
        "Quick Fox 09:41 Agj \x8E\x82\xA4",
        "Agj 42 \x8E\xA4",
    };
    // Each size pairs with the sample of the same index; the texts get shorter as the letters
    // grow, to suit the screen's width.
    constexpr int kSizes[] = {1, 4, 7};
    for (int font = 0; font < 11; ++font) {
        ClearScreen();
        setcolor(YELLOW);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(8, 4, (std::to_string(font) + " " + kFontNames[font]).c_str());
        int y = 14;
        for (int i = 0; i < 3; ++i)
            y = SampleLine(font, kSizes[i], y, kSamples[i]);
        // A font that cannot be loaded is replaced by the default font in settextstyle, so its
        // strip is still appended and the error is only reported.
        if (int error = graphresult(); error != grOk)
            std::fprintf(stderr, "graphics_sheets: %s\n", grapherrormsg(error).c_str());
        Append(sheet, 0, y + 2);
    }
    // The small font where the desktop uses it (labels, the clock, the title),
    // then every character at sizes 3 to 5, magnified.
    ClearScreen();
    setcolor(YELLOW);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(8, 4, "LITT at sizes 3 to 6");
    int y = 14;
    for (int size : {3, 4, 5, 6})
        y = SampleLine(SMALL_FONT, size, y, "Previous Group  Wed Jun 15  9:30:00  Karvel Desktop");
    Append(sheet, 0, y + 2);
    ClearScreen();
    y = 0;
    for (int size : {3, 4, 5})
        for (const char* text : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
                                 "0123456789 !?.,:;'\"()[]{}+-*/=<>_@#$%&^~|\\`",
                                 "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                                 "\x90\x93\x94\x95\x96\x97\x98\x99\x9A\xA0\xA1\xA2\xA3\xA4\xA5"})
            y = SampleLine(SMALL_FONT, size, y, text);
    // All twelve lines, four texts at three sizes, are copied in one go, so together they must fit
    // on one screen.
    AppendMagnified(sheet, 0, y, 3);
    std::string error;
    if (!WritePng(path, sheet, &error))
        std::fprintf(stderr, "graphics_sheets: %s\n", error.c_str());
}

// ---- Primitives -----------------------------------------------------------------------

void Caption(int x, int y, const char* text) {
    // This changes the font, the justification and the colour, so a panel sets its own after the
    // caption.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(LIGHTGRAY);
    outtextxy(x, y, text);
}

void LinesPanel() {
    Caption(4, 2, "lines: solid, patterns, thick");
    for (int i = 0; i < 16; ++i) {
        // Colour 0 would not show on the black background, so the first line of the fan is white.
        setcolor(i == 0 ? WHITE : i);
        line(10, 20, 10 + 10 * i, 120 - 6 * i);
    }
    constexpr unsigned kStyles[] = {SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE};
    for (int i = 0; i < 4; ++i) {
        setcolor(LIGHTGREEN);
        setlinestyle(static_cast<int>(kStyles[i]), 0, NORM_WIDTH);
        line(180, 20 + 8 * i, 300, 20 + 8 * i);
        setlinestyle(static_cast<int>(kStyles[i]), 0, THICK_WIDTH);
        line(180 + 30 * i, 60, 210 + 30 * i, 118);
    }
    // The two patterns are complements. One on the even rows and the other on the odd rows make a
    // checkerboard of single pixels.
    setlinestyle(USERBIT_LINE, 0x5555, NORM_WIDTH);
    setcolor(YELLOW);
    for (int y = 20; y < 60; y += 2)
        line(310, y, 370, y);
    setlinestyle(USERBIT_LINE, 0xAAAA, NORM_WIDTH);
    for (int y = 21; y < 60; y += 2)
        line(310, y, 370, y);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(XOR_PUT);
    setcolor(WHITE);
    for (int i = 0; i < 4; ++i)
        rectangle(310 + 6 * i, 66 + 6 * i, 370 - 6 * i, 118 - 6 * i);
    // The write mode stays in force until it is changed, and the later panels expect plain
    // copying.
    setwritemode(COPY_PUT);
}

void FillsPanel() {
    Caption(384, 2, "bar: fill styles 0-12");
    const uint8_t user[8] = {0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18};
    for (int style = 0; style <= USER_FILL; ++style) {
        // Seven swatches fit in a row: style 9 goes to column 2 of the second row, at x = 384 + 72
        // = 456 and y = 16 + 50 = 66.
        int x = 384 + (style % 7) * 36, y = 16 + (style / 7) * 50;
        if (style == USER_FILL)
            setfillpattern(user, LIGHTRED);
        else
            setfillstyle(style, 1 + style % 15);
        bar(x, y, x + 31, y + 39);
        setcolor(WHITE);
        // The frame lies one pixel outside the 32 x 40 bar, so no part of the pattern is covered.
        rectangle(x - 1, y - 1, x + 32, y + 40);
    }
}

void CurvesPanel() {
    Caption(4, 130, "circles, arcs, pies, floodfill");
    setcolor(WHITE);
    circle(50, 190, 40);
    setcolor(LIGHTCYAN);
    ellipse(150, 190, 0, 360, 50, 25);
    setcolor(YELLOW);
    ellipse(150, 190, 30, 150, 40, 40);
    arc(150, 190, 200, 340, 45);
    setfillstyle(SOLID_FILL, MAGENTA);
    setcolor(WHITE);
    // The sweep is 315 - 45 = 270 degrees, which leaves the open quarter facing right.
    pieslice(260, 190, 45, 315, 40);
    setfillstyle(HATCH_FILL, GREEN);
    fillellipse(360, 190, 45, 30);
    setcolor(LIGHTRED);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    circle(460, 190, 35);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    circle(460, 190, 15);
    setfillstyle(SOLID_FILL, BLUE);
    // The seed is 30 pixels above the centre, between the radii 15 and 35, so this fills the ring.
    // Both circles are drawn in the border colour, which keeps the next fill, from the centre,
    // inside the inner one.
    floodfill(460, 160, LIGHTRED);
    setfillstyle(CLOSE_DOT_FILL, YELLOW);
    floodfill(460, 190, LIGHTRED);
}

void PolygonsPanel() {
    Caption(4, 240, "drawpoly, fillpoly, viewport clipping");
    int star[] = {60,  250, 72,  285, 110, 285, 80,  305, 92,  340, 60,
                  318, 28,  340, 40,  305, 10,  285, 48,  285, 60,  250};
    setcolor(LIGHTGREEN);
    // The eleventh point repeats the first to close the star. fillpoly below joins the last point
    // to the first itself and gets ten.
    drawpoly(11, star);
    int shifted[22];
    for (int i = 0; i < 22; ++i)
        shifted[i] = star[i] + (i % 2 == 0 ? 110 : 0);
    setfillstyle(SOLID_FILL, BROWN);
    setcolor(YELLOW);
    fillpoly(10, shifted);
    setcolor(WHITE);
    // The frame is drawn before the viewport is set and one pixel outside it, so the clipped lines
    // and bar cannot touch it.
    rectangle(239, 249, 361, 341);
    setviewport(240, 250, 360, 340, 1);
    setcolor(LIGHTMAGENTA);
    for (int i = 0; i < 12; ++i)
        line(-40 + 20 * i, -20, 20 * i - 100, 120);
    setfillstyle(SOLID_FILL, CYAN);
    bar(90, 60, 200, 200);
    // The panels after this one use screen coordinates and need the full viewport back.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
}

void ImagesPanel() {
    Caption(384, 130, "putimage: copy xor or and not");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            putpixel(384 + x, 146 + y, (x / 4 + y / 4) % 16);
    std::vector<uint8_t> block(imagesize(384, 146, 415, 177));
    getimage(384, 146, 415, 177, block.data());
    for (int op = 0; op <= NOT_PUT; ++op) {
        int x = 424 + op * 42;
        // AND with WHITE, 15, keeps every colour of the image, while LIGHTBLUE, 9, would mask some
        // out: 6 & 9 is 0.
        setfillstyle(SOLID_FILL, op == AND_PUT ? WHITE : LIGHTBLUE);
        bar(x, 146, x + 35, 177);
        // The image is 32 pixels wide on a bar of 36, so two columns of background remain on
        // either side for comparison.
        putimage(x + 2, 146, block.data(), op);
    }
}

void TextPanel() {
    Caption(384, 240, "settextjustify");
    const int x[] = {420, 500, 580};
    const int y[] = {270, 300, 330};
    for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 3; ++h) {
            setcolor(RED);
            line(x[h] - 3, y[v], x[h] + 3, y[v]);
            line(x[h], y[v] - 3, x[h], y[v] + 3);
            settextstyle(v == 1 ? SMALL_FONT : DEFAULT_FONT, HORIZ_DIR, v == 1 ? 5 : 1);
            // The vertical constants run from bottom to top, so 2 - v puts TOP_TEXT in the first
            // row and BOTTOM_TEXT in the last. The red cross marks the point given to outtextxy.
            settextjustify(h, 2 - v);
            setcolor(WHITE);
            outtextxy(x[h], y[v], "Hx");
        }
}

void PatternFillPanel() {
    Caption(4, 352, "dithered fills, one patterned line a row");
    const int colours[][2] = {{BLUE, LIGHTBLUE}, {RED, YELLOW}, {GREEN, LIGHTGRAY}};
    for (int i = 0; i < 3; ++i) {
        // The left edges are 10, 161 and 312, so the middle block begins on an odd column.
        int x1 = 10 + 150 * i + i, x2 = x1 + 130;
        setfillstyle(SOLID_FILL, colours[i][0]);
        bar(x1, 368, x2, 470);
        setcolor(colours[i][1]);
        for (int y = 368; y <= 470; ++y) {
            // The middle block gets a patterned line on every row, the other two on even rows
            // only, for a lighter mix.
            if (i != 1 && y % 2)
                continue;
            bool even_x = x1 % 2 == 0;
            // Swapping the patterns when x1 is odd ties the dots to screen columns instead of to
            // the line's start. Row 368 takes 0x5555 from x1 = 10 but 0xAAAA from x1 = 161.
            unsigned pattern = (y % 2 == 0) == even_x ? 0x5555 : 0xAAAA;
            setlinestyle(USERBIT_LINE, pattern, NORM_WIDTH);
            line(x1, y, x2, y);
        }
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    }
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(WHITE);
    outtextxy(540, 420, "Karvel");
}

// The panels share one screen and each draws in its own area. They also share the drawing state,
// so each one hands on solid thin lines, copy mode and the full viewport.
void PrimitivesSheet(const std::string& path) {
    ClearScreen();
    LinesPanel();
    FillsPanel();
    CurvesPanel();
    PolygonsPanel();
    ImagesPanel();
    TextPanel();
    PatternFillPanel();
    std::string error;
    if (!WriteVideoPng(path, machine::VideoMemory(), &error))
        std::fprintf(stderr, "graphics_sheets: %s\n", error.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: graphics_sheets DISK_DIR OUT_DIR\n");
        return 2;
    }
    machine::StartInProcess();
    if (!machine::MapDrive(0, argv[1])) {
        std::fprintf(stderr, "graphics_sheets: no directory %s\n", argv[1]);
        return 1;
    }
    // Drive A: has to be mapped and current before initgraph runs, because the driver and later
    // the fonts are read from it.
    machine::SetCurrentDrive(0);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    // initgraph returns nothing; its outcome has to be fetched with graphresult before anything is
    // drawn.
    if (int error = graphresult(); error != grOk) {
        std::fprintf(stderr, "graphics_sheets: %s\n", grapherrormsg(error).c_str());
        return 1;
    }
    FontSheet(std::string(argv[2]) + "/font_sheet.png");
    PrimitivesSheet(std::string(argv[2]) + "/primitives_sheet.png");
    closegraph();
    return 0;
}
