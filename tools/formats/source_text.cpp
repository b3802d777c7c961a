/*
 * Turns source text into numbered lines of tokens and supplies the small checks that format
 * parsers build on. ReadSourceLines walks the text row by row and hands quoted parts to
 * ReadString, whose error text it wraps with SourceError. ParseInteger is the one number reader,
 * used by CommentIndex and ParseColour too. SplitLines is the stricter alternative for layouts
 * where blank lines matter: it keeps every line and does not look inside. No state is kept between
 * calls.
 */
#include "tools/formats/source_text.h"

#include <array>
#include <cctype>
#include <charconv>

namespace formats {

namespace {

// Counting the carriage return as a blank is what makes CR LF sources work: the row is cut at the
// line feed and the CR left at its end is skipped like a space.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads the string starting after its opening quote at `pos`; leaves `pos`
// after the closing quote.
std::string ReadString(std::string_view text, size_t& pos, std::string& error) {
    std::string out;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"') {
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character of the row has nothing to escape, so it ends up as an
        // unclosed string.
        if (pos >= text.size()) {
            break;
        }
        char e = text[pos++];
        switch (e) {
        case '"':
        case '\\':
            out += e;
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // Both digits are bounds-checked before reading, as the row may end right after the x.
            // For \x41 the values 4 and 1 give 4 * 16 + 1 = 65, the letter A.
            int high = pos < text.size() ? HexValue(text[pos]) : -1;
            int low = pos + 1 < text.size() ? HexValue(text[pos + 1]) : -1;
            if (high < 0 || low < 0) {
                error = "\\x needs two hex digits";
                return out;
            }
            out += static_cast<char>(high * 16 + low);
            pos += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + e;
            return out;
        }
    }
    error = "string not closed on this line";
    return out;
}

std::string Trim(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size() && IsBlank(s[begin])) {
        ++begin;
    }
    size_t end = s.size();
    while (end > begin && IsBlank(s[end - 1])) {
        --end;
    }
    return std::string(s.substr(begin, end - begin));
}

// The position in this table is the colour's index, for ColourName and ParseColour alike, so the
// order must stay. Names are lower case because ParseColour lowers its input before comparing.
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",    "blue",         "green",    "cyan",      "red",        "magenta",
    "brown",    "lightgray",    "darkgray", "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightmagenta", "yellow",   "white"};

} // namespace

Result<std::vector<SourceLine>> ReadSourceLines(std::string_view text, std::string_view file) {
    std::vector<SourceLine> lines;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view row = text.substr(start, end - start);
        start = end + 1;
        // Counted for dropped lines too, so messages match what an editor shows.
        ++number;
        SourceLine line;
        line.number = number;
        size_t pos = 0;
        while (pos < row.size()) {
            char c = row[pos];
            if (IsBlank(c)) {
                ++pos;
            } else if (c == '#') {
                // A "#" inside quotes does not get here, since ReadString has already moved pos
                // past the whole string.
                line.has_comment = true;
                line.comment = Trim(row.substr(pos + 1));
                break;
            } else if (c == '"') {
                ++pos;
                std::string error;
                // ReadString advances pos past the closing quote, so the scan goes on from there.
                Token token{Token::Kind::string, ReadString(row, pos, error)};
                if (!error.empty()) {
                    return Result<std::vector<SourceLine>>::Fail(SourceError(file, number, error));
                }
                line.tokens.push_back(std::move(token));
            } else {
                size_t word_end = pos;
                // A word also stops at "#" or a quote without any blank between: 12#x gives the
                // word 12 and the comment x.
                while (word_end < row.size() && !IsBlank(row[word_end]) && row[word_end] != '#' &&
                       row[word_end] != '"') {
                    ++word_end;
                }
                line.tokens.push_back(
                    {Token::Kind::word, std::string(row.substr(pos, word_end - pos))});
                pos = word_end;
            }
        }
        // A comment on a line of its own is dropped with that line, so CommentIndex can see only
        // comments that follow tokens.
        if (!line.tokens.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return Result<std::vector<SourceLine>>::Ok(std::move(lines));
}

std::string SourceError(std::string_view file, int line, std::string_view message) {
    return std::string(file) + ":" + std::to_string(line) + ": " + std::string(message);
}

std::string QuoteString(std::string_view bytes) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : bytes) {
        // Made unsigned before the shift below; a negative char would index outside kHex.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 32 && u < 127) {
            out += c;
        } else {
            // Control characters go out as hex as well: a line feed becomes \x0A, which ReadString
            // turns back into the same byte.
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out + "\"";
}

// `*value` is written only on success, so a caller's preset value survives a refusal.
bool ParseInteger(std::string_view word, long low, long high, long* value) {
    if (word.empty()) {
        return false;
    }
    long v = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // from_chars takes a minus sign but no plus sign or leading blank, and reports overflow
    // through ec. Comparing ptr with last refuses a tail, as in 12a.
    if (ec != std::errc() || ptr != last || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

long CommentIndex(const SourceLine& line) {
    if (!line.has_comment) {
        return -1;
    }
    std::string_view c = line.comment;
    size_t digits = 0;
    while (digits < c.size() && std::isdigit(static_cast<unsigned char>(c[digits]))) {
        ++digits;
    }
    // The number must be followed by the end, a blank or a colon: "12: red" claims 12, while "3rd
    // row" claims nothing.
    if (digits == 0 || (digits < c.size() && !IsBlank(c[digits]) && c[digits] != ':')) {
        return -1;
    }
    long v = -1;
    if (!ParseInteger(c.substr(0, digits), 0, 100000, &v)) {
        return -1;
    }
    return v;
}

std::string CheckIndexComment(const SourceLine& line, long index, std::string_view file,
                              std::string_view what) {
    long claimed = CommentIndex(line);
    // A negative result means no claim was made, so free-form comments pass.
    if (claimed < 0 || claimed == index) {
        return {};
    }
    return SourceError(file, line.number,
                       "the comment gives index " + std::to_string(claimed) + " but this " +
                           std::string(what) + " has index " + std::to_string(index));
}

bool IsDosName(std::string_view name, bool upper_only) {
    // Without a dot, find gives npos and substr takes the whole name as the base.
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    // The split is at the first dot, so a second one lands in ext and is refused here.
    if (base.empty() || base.size() > 8 || ext.size() > 3 ||
        ext.find('.') != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool ok = c == '.' || c == '-' || c == '_' || c == '!' || std::isdigit(u) ||
                  std::isupper(u) || (!upper_only && std::islower(u));
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The views point into `text`, which must outlive the result. Empty lines are kept, so element i
// is line i + 1; an empty text gives an empty list.
Result<std::vector<std::string_view>> SplitLines(std::string_view text, std::string_view file) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            return Result<std::vector<std::string_view>>::Fail(SourceError(
                file, static_cast<int>(lines.size() + 1), "the last line has no line end"));
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return Result<std::vector<std::string_view>>::Ok(std::move(lines));
}

std::string_view ColourName(int index) {
    if (index < 0 || index >= 16) {
        return {};
    }
    return kColourNames[static_cast<size_t>(index)];
}

int ParseColour(std::string_view word) {
    long v = 0;
    // Numbers are tried first; 16 is out of range, falls through to the names, matches none and
    // gives -1.
    if (ParseInteger(word, 0, 15, &v)) {
        return static_cast<int>(v);
    }
    std::string lower;
    for (char c : word) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (size_t i = 0; i < kColourNames.size(); ++i) {
        if (kColourNames[i] == lower) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace formats
