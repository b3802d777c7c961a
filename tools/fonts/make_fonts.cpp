// Writes the ten stroked font files <NAME>.CHR: nine from the Hershey vector
// fonts (.jhf), and our small font LITT from its drawing in litt.txt. Each
// font also gets the accented letters of code page 437, composed from its own
// letters and accent strokes.
//
//   make_fonts HERSHEY_DIR LITT.txt OUT_DIR

#include "platform/graphics/chr_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A glyph while it is built: polylines of points in font units, y up.
struct Outline {
    int advance = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

struct Source {
    const char* name;
    const char* hershey;      // nullptr: litt.txt
    int unit = 1;             // font units per Hershey unit
    int x_num = 1, x_den = 1; // horizontal squeeze
};
// Index = font number - 1.
constexpr Source kSources[] = {
    {"TRIP", "rowmant"},
    {"LITT", nullptr},
    {"SANS", "futuram"},
    {"GOTH", "gothiceng"},
    {"SCRI", "scripts"},
    {"SIMP", "rowmans"},
    {"TSCR", "timesib"},
    {"LCOM", "timesr"},
    // A condensed sans serif: the simple sans at three quarters of its width.
    {"EURO", "futural", 4, 3, 4},
    {"BOLD", "timesrb"},
};

// Hershey capitals stand from y -12 to the baseline at 9 (y grows down).
constexpr int kHersheyBaseline = 9, kHersheyCap = 21;
// Capitals are 7 pixels above the baseline at size 1 (8 rows), so the triplex
// logo at size 10 stands 71 rows high.
constexpr double kCapPixelsAtSize1 = 7.0;
// LITT: capitals 6 units high, one unit one pixel at size 4.
constexpr int kLittCap = 6;
constexpr double kLittPixelsPerUnitAtSize1 = 0.25;

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// A .jhf file: per glyph a number (5 columns), a vertex count (3), the left
// and right bounds, then vertex pairs; " R" lifts the pen. Coordinates are
// letters with 'R' as 0. Long glyphs may continue on the next line.
std::optional<std::vector<Outline>> ReadHershey(const std::string& text, const Source& s,
                                                std::string& error) {
    std::vector<Outline> glyphs;
    size_t pos = 0;
    auto next = [&](char& c) {
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
        if (pos >= text.size())
            return false;
        c = text[pos++];
        return true;
    };
    while (glyphs.size() < 95) { // ASCII 32 to 126
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
        if (pos + 8 > text.size()) {
            error = "too few glyphs";
            return std::nullopt;
        }
        int count = std::atoi(text.substr(pos + 5, 3).c_str());
        pos += 8;
        std::string pairs;
        char c = 0;
        while (static_cast<int>(pairs.size()) < 2 * count && next(c))
            pairs += c;
        if (static_cast<int>(pairs.size()) < 2 * count || count < 1) {
            error = "glyph " + std::to_string(glyphs.size()) + " is cut short";
            return std::nullopt;
        }
        int left = pairs[0] - 'R', right = pairs[1] - 'R';
        auto x_of = [&](int hx) { return (hx - left) * s.unit * s.x_num / s.x_den; };
        Outline g;
        g.advance = x_of(right);
        bool pen_up = true;
        for (size_t i = 2; i + 1 < pairs.size(); i += 2) {
            if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
                pen_up = true;
                continue;
            }
            if (pen_up)
                g.strokes.emplace_back();
            pen_up = false;
            g.strokes.back().push_back(
                {x_of(pairs[i] - 'R'), (kHersheyBaseline - (pairs[i + 1] - 'R')) * s.unit});
        }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

// litt.txt: "<char or name> <advance> x,y x,y | x,y ..." lines; lines whose
// second word is not a number are commentary.
std::optional<std::vector<Outline>> ReadLitt(const std::string& text, std::string& error) {
    std::vector<Outline> glyphs(95);
    std::vector<bool> seen(95, false);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const std::map<std::string, char> names = {{"space", ' '}, {"bar", '|'}, {"hash", '#'}};
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string name, advance, word;
        if (!(words >> name >> advance) ||
            advance.find_first_not_of("0123456789") != std::string::npos)
            continue;
        char c = names.count(name) ? names.at(name) : name.size() == 1 ? name[0] : 0;
        if (c < 32 || c > 126) {
            error = "line " + std::to_string(number) + ": unknown character " + name;
            return std::nullopt;
        }
        Outline& g = glyphs[static_cast<size_t>(c - 32)];
        seen[static_cast<size_t>(c - 32)] = true;
        g.advance = std::stoi(advance);
        g.strokes.emplace_back();
        while (words >> word) {
            int x = 0, y = 0;
            if (word == "|") {
                g.strokes.emplace_back();
            } else if (std::sscanf(word.c_str(), "%d,%d", &x, &y) == 2) {
                g.strokes.back().push_back({x, y});
            } else {
                error = "line " + std::to_string(number) + ": bad point " + word;
                return std::nullopt;
            }
        }
        std::erase_if(g.strokes, [](const auto& s) { return s.empty(); });
    }
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) {
            error = "no drawing for character " + std::to_string(i + 32);
            return std::nullopt;
        }
    return glyphs;
}

// ---- Accented letters of code page 437 ---------------------------------------------

enum class Accent { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };
struct Composed {
    int code;
    char base;
    Accent accent;
};
constexpr Composed kComposed[] = {
    {0x80, 'C', Accent::Cedilla},    {0x81, 'u', Accent::Diaeresis},
    {0x82, 'e', Accent::Acute},      {0x83, 'a', Accent::Circumflex},
    {0x84, 'a', Accent::Diaeresis},  {0x85, 'a', Accent::Grave},
    {0x86, 'a', Accent::Ring},       {0x87, 'c', Accent::Cedilla},
    {0x88, 'e', Accent::Circumflex}, {0x89, 'e', Accent::Diaeresis},
    {0x8A, 'e', Accent::Grave},      {0x8B, 'i', Accent::Diaeresis},
    {0x8C, 'i', Accent::Circumflex}, {0x8D, 'i', Accent::Grave},
    {0x8E, 'A', Accent::Diaeresis},  {0x8F, 'A', Accent::Ring},
    {0x90, 'E', Accent::Acute},      {0x93, 'o', Accent::Circumflex},
    {0x94, 'o', Accent::Diaeresis},  {0x95, 'o', Accent::Grave},
    {0x96, 'u', Accent::Circumflex}, {0x97, 'u', Accent::Grave},
    {0x98, 'y', Accent::Diaeresis},  {0x99, 'O', Accent::Diaeresis},
    {0x9A, 'U', Accent::Diaeresis},  {0xA0, 'a', Accent::Acute},
    {0xA1, 'i', Accent::Acute},      {0xA2, 'o', Accent::Acute},
    {0xA3, 'u', Accent::Acute},      {0xA4, 'n', Accent::Tilde},
    {0xA5, 'N', Accent::Tilde},
};

// Accent strokes on a grid where 1 is a sixth of the capital height, x from
// the letter's middle, y from one step above the letter's top (the cedilla
// from the baseline). A stroke of one point is a dot.
std::vector<std::vector<std::pair<double, double>>> AccentStrokes(Accent a) {
    switch (a) {
    case Accent::Acute:
        return {{{-0.5, 0}, {0.5, 1}}};
    case Accent::Grave:
        return {{{0.5, 0}, {-0.5, 1}}};
    case Accent::Circumflex:
        return {{{-1, 0}, {0, 1}, {1, 0}}};
    case Accent::Diaeresis:
        return {{{-1, 0.5}}, {{1, 0.5}}};
    case Accent::Ring:
        return {{{-0.5, 0}, {0.5, 0}, {0.5, 1}, {-0.5, 1}, {-0.5, 0}}};
    case Accent::Tilde:
        return {{{-1, 0}, {-0.4, 0.6}, {0.4, 0}, {1, 0.6}}};
    case Accent::Cedilla:
        return {{{0, 0}, {0, -1}, {0.6, -1.4}, {-0.4, -2}}};
    }
    return {};
}

int TopOf(const Outline& g) {
    int top = 0;
    for (const auto& s : g.strokes)
        for (auto [x, y] : s)
            top = std::max(top, y);
    return top;
}

Outline Compose(const std::vector<Outline>& glyphs, const Composed& c, double step_x,
                double step_y) {
    Outline g = glyphs[static_cast<size_t>(c.base - 32)];
    if (c.base == 'i') { // the accent takes the place of the dot
        int x_height = TopOf(glyphs['x' - 32]);
        std::erase_if(g.strokes, [x_height](const auto& s) {
            return std::all_of(s.begin(), s.end(),
                               [x_height](auto p) { return p.second > x_height; });
        });
    }
    int left = 1 << 20, right = -(1 << 20);
    for (const auto& s : g.strokes)
        for (auto [x, y] : s) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    double mid = (left + right) / 2.0;
    double base_y = c.accent == Accent::Cedilla ? 0 : TopOf(g) + step_y;
    for (const auto& stroke : AccentStrokes(c.accent)) {
        std::vector<std::pair<int, int>> points;
        for (auto [ax, ay] : stroke)
            points.push_back({static_cast<int>(std::lround(mid + ax * step_x)),
                              static_cast<int>(std::lround(base_y + ay * step_y))});
        if (points.size() == 1 && step_y > 1.5) // a dot big enough to be a short stroke
            points.push_back({points[0].first + 1, points[0].second});
        g.strokes.push_back(points);
    }
    return g;
}

gfx::StrokeFont Build(const Source& s, const std::vector<Outline>& ascii) {
    gfx::StrokeFont font;
    font.name = s.name;
    font.first = 32;
    int cap = s.hershey ? kHersheyCap * s.unit : kLittCap;
    double step_y = cap / 6.0, step_x = step_y * s.x_num / s.x_den;
    std::vector<Outline> all = ascii;
    all.resize(0xA6 - 32); // through code 0xA5; codes without a glyph stay empty
    for (const Composed& c : kComposed)
        all[static_cast<size_t>(c.code - 32)] = Compose(ascii, c, step_x, step_y);
    int descent = 0;
    for (const Outline& g : all) {
        for (const auto& stroke : g.strokes)
            for (auto [x, y] : stroke)
                if (x < -128 || x > 127 || y < -128 || y > 127 || g.advance > 255) {
                    std::fprintf(stderr, "make_fonts: %s: a glyph is too large\n", s.name);
                    std::exit(1);
                }
        gfx::StrokeGlyph out;
        out.advance = g.advance;
        for (const auto& stroke : g.strokes) {
            for (size_t i = 0; i < stroke.size(); ++i) {
                auto [x, y] = stroke[i];
                descent = std::max(descent, -y);
                out.ops.push_back({i > 0, static_cast<int8_t>(x), static_cast<int8_t>(y)});
                if (stroke.size() == 1) // a dot
                    out.ops.push_back({true, static_cast<int8_t>(x), static_cast<int8_t>(y)});
            }
        }
        font.glyphs.push_back(std::move(out));
    }
    font.cap_height = cap;
    font.descent = descent;
    double scale = s.hershey ? kCapPixelsAtSize1 / cap : kLittPixelsPerUnitAtSize1;
    font.scale_q16 = static_cast<uint32_t>(std::lround(scale * 65536.0));
    return font;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_fonts HERSHEY_DIR LITT.txt OUT_DIR\n");
        return 2;
    }
    for (const Source& s : kSources) {
        std::string path = s.hershey ? std::string(argv[1]) + "/" + s.hershey + ".jhf" : argv[2];
        std::string text, error;
        if (!ReadFile(path, text)) {
            std::fprintf(stderr, "make_fonts: cannot read %s\n", path.c_str());
            return 1;
        }
        auto ascii = s.hershey ? ReadHershey(text, s, error) : ReadLitt(text, error);
        if (!ascii) {
            std::fprintf(stderr, "make_fonts: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes = gfx::EncodeFont(Build(s, *ascii));
        std::string out_path = std::string(argv[3]) + "/" + s.name + ".CHR";
        std::ofstream out(out_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_fonts: cannot write %s\n", out_path.c_str());
            return 1;
        }
    }
    return 0;
}
