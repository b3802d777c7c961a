// Builds a code page 437 bitmap font table from console fonts in the PC
// Screen Font format (version 1 or 2, gzip-compressed or plain) through their
// Unicode tables. The fonts are searched in the order given; glyphs none of
// them has come from a text file of glyphs drawn by hand, or stay blank with a
// warning.
//
//   psf_to_cp437 --height 8 [--glyphs FILE] [--bin OUT] [--cpp OUT --symbol NAME
//                --header PATH] FONT.psf.gz ...
//
// --bin writes 256 x height bytes, one byte a row, most significant bit
// leftmost; --cpp writes the same table as a C++ array `uint8_t NAME[256][height]`
// in namespace gfx, for the header PATH that declares it.

#include "platform/base/little_endian.h"
#include "tools/fonts/cp437.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

struct PsfFont {
    int height = 0;
    int bytes_per_row = 1;
    std::vector<std::vector<uint8_t>> glyphs;    // rows, bytes_per_row each
    std::map<char32_t, size_t> glyph_of_unicode; // first glyph that shows it
};

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = n == 0;
    gzclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return base::Get32(b.data() + at);
}

// Decodes one UTF-8 character at `at`, advancing it; 0xFFFFFFFF for a bad byte.
char32_t NextUtf8(const std::vector<uint8_t>& b, size_t& at) {
    uint8_t lead = b[at++];
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= b.size())
            return 0xFFFFFFFF;
        c = c << 6 | (b[at++] & 0x3F);
    }
    return c;
}

void ReadUnicodeTable1(const std::vector<uint8_t>& b, size_t at, PsfFont& font) {
    size_t glyph = 0;
    bool in_sequence = false;
    while (glyph < font.glyphs.size() && at + 1 < b.size()) {
        char32_t c = static_cast<char32_t>(base::Get16(b.data() + at));
        at += 2;
        if (c == 0xFFFF) {
            ++glyph;
            in_sequence = false;
        } else if (c == 0xFFFE) {
            in_sequence = true; // combining sequences are not single characters
        } else if (!in_sequence) {
            font.glyph_of_unicode.emplace(c, glyph);
        }
    }
}

void ReadUnicodeTable2(const std::vector<uint8_t>& b, size_t at, PsfFont& font) {
    size_t glyph = 0;
    bool in_sequence = false;
    while (glyph < font.glyphs.size() && at < b.size()) {
        if (b[at] == 0xFF) {
            ++at;
            ++glyph;
            in_sequence = false;
        } else if (b[at] == 0xFE) {
            ++at;
            in_sequence = true;
        } else {
            char32_t c = NextUtf8(b, at);
            if (!in_sequence)
                font.glyph_of_unicode.emplace(c, glyph);
        }
    }
}

std::optional<PsfFont> LoadPsf(const std::string& path, std::string& error) {
    auto bytes = ReadGzip(path);
    if (!bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t>& b = *bytes;
    PsfFont font;
    size_t glyph_count = 0, header = 0, glyph_bytes = 0;
    bool has_table = false, version2 = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        glyph_count = (b[2] & 1) ? 512 : 256;
        has_table = (b[2] & 6) != 0;
        font.height = b[3];
        header = 4;
        glyph_bytes = font.height;
    } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572) {
        version2 = true;
        header = Le32(b, 8);
        has_table = (Le32(b, 12) & 1) != 0;
        glyph_count = Le32(b, 16);
        glyph_bytes = Le32(b, 20);
        font.height = static_cast<int>(Le32(b, 24));
        font.bytes_per_row = static_cast<int>((Le32(b, 28) + 7) / 8);
    } else {
        error = path + " is not a PC Screen Font";
        return std::nullopt;
    }
    if (header + glyph_count * glyph_bytes > b.size()) {
        error = path + " is truncated";
        return std::nullopt;
    }
    for (size_t g = 0; g < glyph_count; ++g) {
        auto first = b.begin() + static_cast<std::ptrdiff_t>(header + g * glyph_bytes);
        font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(glyph_bytes));
    }
    size_t table = header + glyph_count * glyph_bytes;
    if (has_table && version2)
        ReadUnicodeTable2(b, table, font);
    else if (has_table)
        ReadUnicodeTable1(b, table, font);
    return font;
}

using Glyph = std::vector<uint8_t>; // one byte a row

// Hand-drawn glyphs: "code 0xNN" then `height` rows of eight '#' or '.'.
bool LoadDrawnGlyphs(const std::string& path, int height, std::map<int, Glyph>& out,
                     std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.rfind("code ", 0) != 0) // anything else is commentary
            continue;
        int code = static_cast<int>(std::strtol(line.c_str() + 5, nullptr, 0));
        Glyph glyph;
        for (int row = 0; row < height; ++row) {
            if (!std::getline(in, line) || line.size() < 8) {
                error = path + ":" + std::to_string(line_number) + ": glyph needs " +
                        std::to_string(height) + " rows of 8 pixels";
                return false;
            }
            ++line_number;
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x)
                if (line[x] == '#')
                    bits |= static_cast<uint8_t>(0x80 >> x);
            glyph.push_back(bits);
        }
        out[code] = glyph;
    }
    return true;
}

std::optional<Glyph> FindGlyph(const std::vector<PsfFont>& fonts, char16_t unicode) {
    for (const PsfFont& font : fonts) {
        auto it = font.glyph_of_unicode.find(unicode);
        if (it == font.glyph_of_unicode.end())
            continue;
        const std::vector<uint8_t>& rows = font.glyphs[it->second];
        Glyph glyph;
        for (int row = 0; row < font.height; ++row)
            glyph.push_back(rows[static_cast<size_t>(row * font.bytes_per_row)]);
        return glyph;
    }
    return std::nullopt;
}

bool WriteCpp(const std::string& path, const std::string& symbol, const std::string& header,
              int height, const std::vector<Glyph>& table, const std::string& sources) {
    std::ostringstream out;
    out << "// Generated by psf_to_cp437 from " << sources << ". Do not edit.\n"
        << "#include \"" << header << "\"\n\nnamespace gfx {\n\n"
        << "const uint8_t " << symbol << "[256][" << height << "] = {\n";
    for (int code = 0; code < 256; ++code) {
        out << "    {";
        for (int row = 0; row < height; ++row) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", table[static_cast<size_t>(code)][row]);
            out << hex << (row + 1 < height ? ", " : "");
        }
        out << "}, // " << code << "\n";
    }
    out << "};\n\n} // namespace gfx\n";
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    return static_cast<bool>(file);
}

struct Arguments {
    int height = 0;
    std::string glyphs, bin, cpp, symbol, header;
    std::vector<std::string> fonts;
};

bool ParseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string height;
        if (arg == "--height" && value(height))
            a.height = std::atoi(height.c_str());
        else if (arg == "--glyphs" && value(a.glyphs)) {
        } else if (arg == "--bin" && value(a.bin)) {
        } else if (arg == "--cpp" && value(a.cpp)) {
        } else if (arg == "--symbol" && value(a.symbol)) {
        } else if (arg == "--header" && value(a.header)) {
        } else if (arg.rfind("--", 0) == 0)
            return false;
        else
            a.fonts.push_back(arg);
    }
    return a.height > 0 && !a.fonts.empty() && (!a.cpp.empty() || !a.bin.empty()) &&
           (a.cpp.empty() || (!a.symbol.empty() && !a.header.empty()));
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: psf_to_cp437 --height N [--glyphs FILE] [--bin OUT] "
                             "[--cpp OUT --symbol NAME --header PATH] FONT...\n");
        return 2;
    }
    std::string error, sources;
    std::vector<PsfFont> fonts;
    for (const std::string& path : args.fonts) {
        auto font = LoadPsf(path, error);
        if (!font || font->height != args.height) {
            std::fprintf(
                stderr, "psf_to_cp437: %s\n",
                font ? (path + " is not " + std::to_string(args.height) + " pixels high").c_str()
                     : error.c_str());
            return 1;
        }
        fonts.push_back(std::move(*font));
        sources += (sources.empty() ? "" : ", ") + path.substr(path.find_last_of('/') + 1);
    }
    std::map<int, Glyph> drawn;
    if (!args.glyphs.empty() && !LoadDrawnGlyphs(args.glyphs, args.height, drawn, error)) {
        std::fprintf(stderr, "psf_to_cp437: %s\n", error.c_str());
        return 1;
    }
    std::vector<Glyph> table(256, Glyph(static_cast<size_t>(args.height), 0));
    for (int code = 1; code < 256; ++code) {
        char16_t u = fonts::kCp437ToUnicode[code];
        std::optional<Glyph> glyph = FindGlyph(fonts, u);
        for (const auto& alt : fonts::kAlternatives)
            if (!glyph && alt.wanted == u)
                glyph = FindGlyph(fonts, alt.instead);
        if (auto it = drawn.find(code); !glyph && it != drawn.end())
            glyph = it->second;
        if (!glyph)
            std::fprintf(stderr, "psf_to_cp437: warning: no glyph for code %d (U+%04X)\n", code,
                         static_cast<unsigned>(u));
        else
            table[static_cast<size_t>(code)] = *glyph;
    }
    if (!args.bin.empty()) {
        std::ofstream out(args.bin, std::ios::binary);
        for (const Glyph& g : table)
            out.write(reinterpret_cast<const char*>(g.data()),
                      static_cast<std::streamsize>(g.size()));
        if (!out) {
            std::fprintf(stderr, "psf_to_cp437: cannot write %s\n", args.bin.c_str());
            return 1;
        }
    }
    if (!args.cpp.empty() &&
        !WriteCpp(args.cpp, args.symbol, args.header, args.height, table, sources)) {
        std::fprintf(stderr, "psf_to_cp437: cannot write %s\n", args.cpp.c_str());
        return 1;
    }
    return 0;
}
