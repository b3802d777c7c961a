// Text: the 8 x 8 bitmap font of the driver, scaled by whole pixels, and the
// stroked fonts of the <NAME>.CHR files, scaled by the size. Text is always
// drawn in copy mode with solid strokes one pixel wide, on a transparent
// background.

#include "platform/graphics/library.h"

#include <cmath>

namespace gfx {
namespace {

constexpr const char* kFontNames[kFontCount] = {"",     "TRIP", "LITT", "SANS", "GOTH", "SCRI",
                                                "SIMP", "TSCR", "LCOM", "EURO", "BOLD"};

// Pixels per font unit of the current stroked font and size. Sizes 1 to 3
// shrink less than in proportion (0.6, 2/3 and 3/4 of size 4), so that small
// text keeps enough strokes to be read: the small font is 5 rows tall at
// size 1 instead of 3.
double StrokeScale(const StrokeFont& font, int size) {
    static constexpr double kSmallSizes[] = {0.0, 2.4, 8.0 / 3.0, 3.0};
    double steps = size >= 1 && size <= 3 ? kSmallSizes[size] : size;
    return steps * static_cast<double>(font.scale_q16) / 65536.0;
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

const StrokeFont* CurrentStrokeFont() {
    const Library& lib = Lib();
    if (lib.font == DEFAULT_FONT || !lib.fonts[static_cast<size_t>(lib.font)])
        return nullptr;
    return &*lib.fonts[static_cast<size_t>(lib.font)];
}

int CharWidth(const StrokeFont* font, int size, unsigned char c) {
    if (!font)
        return 8 * size;
    const StrokeGlyph* g = font->Glyph(c);
    return g ? Round(g->advance * StrokeScale(*font, size)) : 0;
}

void DrawBitmapChar(const Clip& clip, int x, int y, unsigned char c, int size, int colour) {
    const auto& glyph = Lib().driver.font[c];
    for (int row = 0; row < 8; ++row) {
        uint8_t bits = glyph[static_cast<size_t>(row)];
        for (int col = 0; bits && col < 8; ++col) {
            if (!(bits & (0x80 >> col)))
                continue;
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx)
                    PlotPixel(clip, x + col * size + dx, y + row * size + dy, colour, COPY_PUT);
        }
    }
}

void DrawStrokeChar(const Clip& clip, const StrokeFont& font, int x, int baseline, unsigned char c,
                    int size, int colour) {
    const StrokeGlyph* g = font.Glyph(c);
    if (!g)
        return;
    double k = StrokeScale(font, size);
    int pen_x = x, pen_y = baseline;
    for (const StrokeOp& op : g->ops) {
        int px = x + Round(op.x * k), py = baseline - Round(op.y * k);
        if (op.draw)
            PlainLine(clip, pen_x, pen_y, px, py, colour);
        pen_x = px;
        pen_y = py;
    }
}

} // namespace

void ForgetFonts() {
    Library& lib = Lib();
    for (auto& f : lib.fonts)
        f.reset();
    lib.font_failures.fill({});
}

bool EnsureFont(int font) {
    Library& lib = Lib();
    size_t i = static_cast<size_t>(font);
    if (lib.fonts[i])
        return true;
    FontFailure& failure = lib.font_failures[i];
    if (failure.code == grOk) {
        std::string file = std::string(kFontNames[i]) + ".CHR";
        std::string where, problem;
        auto bytes = ReadDosFile("", file, &where);
        if (bytes)
            lib.fonts[i] = DecodeFont(bytes->data(), bytes->size(), &problem);
        if (lib.fonts[i])
            return true;
        if (!bytes)
            failure = {grFontNotFound, "The font file " + file + " is missing in " + where};
        else
            failure = {grInvalidFont,
                       "The font file " + file + " in " + where + " cannot be used: " + problem};
    }
    // Not tried again until the next initgraph, but reported on every request.
    SetError(failure.code, failure.message);
    return false;
}

void settextstyle(int font, int direction, int size) {
    Library& lib = Lib();
    lib.direction = direction; // FIXME: vertical text (direction 1) is drawn horizontally
    lib.size = size < 1 ? 1 : size > 10 ? 10 : size;
    if (font < 0 || font >= kFontCount) {
        SetError(grInvalidFontNum);
        lib.font = DEFAULT_FONT;
        return;
    }
    lib.font = font != DEFAULT_FONT && !EnsureFont(font) ? DEFAULT_FONT : font;
}

void settextjustify(int horizontal, int vertical) {
    Library& lib = Lib();
    if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT ||
        vertical > TOP_TEXT) {
        SetError(grError);
        return;
    }
    lib.h_justify = horizontal;
    lib.v_justify = vertical;
}

int textwidth(const char* text) {
    if (!text)
        return 0;
    const StrokeFont* font = CurrentStrokeFont();
    int width = 0;
    for (const char* p = text; *p; ++p)
        width += CharWidth(font, Lib().size, static_cast<unsigned char>(*p));
    return width;
}

int textheight(const char*) {
    const StrokeFont* font = CurrentStrokeFont();
    if (!font)
        return 8 * Lib().size;
    return Round(font->cap_height * StrokeScale(*font, Lib().size)) + 1;
}

void outtextxy(int x, int y, const char* text) {
    const Library& lib = Lib();
    if (!lib.open || !text || !*text)
        return;
    const StrokeFont* font = CurrentStrokeFont();
    int width = textwidth(text), height = textheight(text);
    int ax = x + lib.view.left, ay = y + lib.view.top;
    if (lib.h_justify == CENTER_TEXT)
        ax -= width / 2;
    else if (lib.h_justify == RIGHT_TEXT)
        ax -= width;
    // The top row of the characters' cell (bitmap) or of their capitals.
    int top = lib.v_justify == TOP_TEXT      ? ay
              : lib.v_justify == CENTER_TEXT ? ay - height / 2
                                             : ay - height + 1;
    Clip clip = CurrentClip();
    for (const char* p = text; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (font)
            DrawStrokeChar(clip, *font, ax, top + height - 1, c, lib.size, lib.colour);
        else
            DrawBitmapChar(clip, ax, top, c, lib.size, lib.colour);
        ax += CharWidth(font, lib.size, c);
    }
    // Stroked characters may reach a cell's height above and below it.
    machine::VideoRowsChanged(lib.active_page, top - height, top + 2 * height);
}

void outtext(const char* text) {
    Library& lib = Lib();
    outtextxy(lib.cp_x, lib.cp_y, text);
    if (lib.h_justify == LEFT_TEXT)
        lib.cp_x += textwidth(text);
}

} // namespace gfx
