/*
 * Turns the text source of a window definition into a checked WindowFile and writes such a record
 * back as source. ParseWindowSource reads the frame line first, because each control line after it
 * is parsed into a ControlRecord and then tested against that frame. The helpers return an empty
 * string for success or a bare message, to which ParseWindowSource adds the file name and line
 * number. WindowSource goes the other way and picks key and clause spellings that the parser maps
 * back to the same values.
 */
#include "tools/formats/window_file.h"

#include "tools/formats/source_text.h"

#include <algorithm>
#include <cstdio>

namespace formats {

namespace {

struct KeyName {
    uint8_t code;
    std::string_view name;
};
// ParseKey searches this table by name and KeySource by code, so a name or a code must not appear
// twice: the first match wins.
constexpr KeyName kKeyNames[] = {
    {13, "ENTER"}, {27, "ESC"}, {9, "TAB"}, {8, "BACKSPACE"}, {32, "SPACE"},
};

constexpr int kScreenWidth = 640;
constexpr int kVgaLastRow = 479;
constexpr int kEgaLastRow = 349;
constexpr int kTopLimit = 20; // the desktop's title bar stays visible
constexpr int kCharWidth = 8;

using WindowResult = Result<WindowFile>;

// The bottom row a window ends on once the loader has shifted it for a screen
// whose last row is `last_row`.
int ShiftedBottom(int y1, int y2, int last_row) {
    // Half of the missing rows: a last row of 349 gives (479 - 349) / 2 = 65, so a frame from row
    // 120 to 220 ends on row 155.
    int shift = last_row >= kVgaLastRow ? 0 : (kVgaLastRow - last_row) / 2;
    // The top stops at row 20: y1 40 and y2 400 give a shift of 20 and a bottom of 380. A y1 under
    // 20 makes the shift negative, which moves the frame down.
    if (y1 - shift < kTopLimit) {
        shift = y1 - kTopLimit;
    }
    return y2 - shift;
}

bool ParseKey(const Token& token, uint8_t* code) {
    if (token.kind == Token::Kind::string) {
        // A quoted key is exactly one byte. Quoted "5" is the character with code 53, while the
        // bare word 5 is code 5.
        if (token.text.size() != 1) {
            return false;
        }
        *code = static_cast<uint8_t>(token.text[0]);
        return true;
    }
    for (const KeyName& k : kKeyNames) {
        if (token.text == k.name) {
            *code = k.code;
            return true;
        }
    }
    long v = 0;
    if (ParseInteger(token.text, 0, 255, &v)) {
        *code = static_cast<uint8_t>(v);
        return true;
    }
    return false;
}

std::string KeySource(uint8_t code) {
    for (const KeyName& k : kKeyNames) {
        if (k.code == code) {
            return std::string(k.name);
        }
    }
    // Space has already been found in the table. The quote, the backslash and codes outside 33 to
    // 126 are written as numbers, so a quote becomes 34.
    if (code > 32 && code < 127 && code != '"' && code != '\\') {
        return QuoteString(std::string(1, static_cast<char>(code)));
    }
    return std::to_string(code);
}

// Moves pos and writes the value only on success; the optional number after exit depends on that.
bool ParseByte(const std::vector<Token>& tokens, size_t& pos, uint8_t* value) {
    long v = 0;
    if (pos >= tokens.size() || tokens[pos].kind != Token::Kind::word ||
        !ParseInteger(tokens[pos].text, 0, 255, &v)) {
        return false;
    }
    *value = static_cast<uint8_t>(v);
    ++pos;
    return true;
}

// Reads the clauses after a control's rectangle and text.
std::string ParseClauses(const std::vector<Token>& tokens, size_t pos, ControlRecord& c) {
    while (pos < tokens.size()) {
        const Token& t = tokens[pos++];
        if (t.kind != Token::Kind::word) {
            return "unexpected string " + QuoteString(t.text) + " (a control has one text)";
        }
        if (t.text == "keys") {
            size_t count = 0;
            uint8_t code = 0;
            // Stops after three keys or at the first token that is no key, and leaves that token
            // to the outer loop. In "keys ENTER group 2" the word group ends the list; a fourth
            // key is refused there as an unknown word or a stray string.
            while (pos < tokens.size() && count < 3 && ParseKey(tokens[pos], &code)) {
                c.keys[count++] = code;
                ++pos;
            }
            if (count == 0) {
                return "keys needs one to three keys (ENTER, ESC, TAB, BACKSPACE, SPACE, "
                       "\"c\" or a number)";
            }
        } else if (t.text == "group") {
            if (!ParseByte(tokens, pos, &c.group)) {
                return "group needs a number 0 to 255";
            }
        } else if (t.text == "option") {
            if (!ParseByte(tokens, pos, &c.option)) {
                return "option needs a number 0 to 255";
            }
        } else if (t.text == "left") {
            // Shares its byte with option, so the later of the two on a line wins.
            c.option = 1;
        } else if (t.text == "exit") {
            // The 1 stands when no number follows, which is why the result of ParseByte is
            // ignored: "exit group 2" gives 1, "exit 5" gives 5.
            c.exit = 1;
            ParseByte(tokens, pos, &c.exit);
        } else {
            return "unknown word '" + t.text + "' (expected keys, group, option, left or exit)";
        }
    }
    return {};
}

// `first` is the index of the X1 token. Coordinates are stored as they are read, so after an error
// some of `out` may already be changed; the callers then drop the whole record.
std::string ParseRectangle(const std::vector<Token>& tokens, size_t first, int16_t* out[4]) {
    if (tokens.size() < first + 4) {
        return "needs four coordinates X1 Y1 X2 Y2";
    }
    for (size_t i = 0; i < 4; ++i) {
        long v = 0;
        if (tokens[first + i].kind != Token::Kind::word ||
            !ParseInteger(tokens[first + i].text, -32768, 32767, &v)) {
            return "coordinate '" + tokens[first + i].text + "' is not a number";
        }
        *out[i] = static_cast<int16_t>(v);
    }
    return {};
}

std::string CheckFrame(const WindowFile& w) {
    if (w.x1 < 0 || w.y1 < 0 || w.x2 >= kScreenWidth || w.y2 > kVgaLastRow || w.x1 >= w.x2 ||
        w.y1 >= w.y2) {
        return "the frame must lie on the 640 x 480 screen with X1 < X2 and Y1 < Y2";
    }
    int bottom = ShiftedBottom(w.y1, w.y2, kEgaLastRow);
    if (bottom > kEgaLastRow) {
        return "the frame does not fit a 640 x 350 screen: after the shift its bottom is row " +
               std::to_string(bottom);
    }
    return {};
}

// The area a control paints, as far as the file tells it.
void PaintedArea(const ControlRecord& c, int* x1, int* x2, int* y2) {
    int text_width = static_cast<int>(c.text.size()) * kCharWidth;
    *x1 = c.x1;
    *x2 = c.x2;
    *y2 = c.y2;
    // Covers 32 by 32 pixels from the top left corner, whatever x2 and y2 hold.
    if (c.type == 10) {
        *x2 = c.x1 + 31;
        *y2 = c.y1 + 31;
    } else if (c.type == 8) {
        *x2 = std::max<int>(c.x2, c.x1 + text_width + 8);
    } else if (c.type == 1 && !c.text.empty()) {
        // The label sits 5 pixels from the box. For a box from 150 to 162 with "Snap" (4 * 8 = 32
        // pixels), it starts at 150 - 5 - 32 = 113 on the left or ends at 162 + 5 + 32 = 199 on
        // the right.
        if (c.option != 0) {
            *x1 = c.x1 - 5 - text_width;
        } else {
            *x2 = c.x2 + 5 + text_width;
        }
    }
}

std::string CheckControl(const WindowFile& w, const ControlRecord& c) {
    // Type 10 is exempt because its area does not depend on x2 and y2, which may both be 0.
    if (c.type != 10 && (c.x1 > c.x2 || c.y1 > c.y2)) {
        return "the rectangle needs X1 <= X2 and Y1 <= Y2";
    }
    int x1 = 0, x2 = 0, y2 = 0;
    PaintedArea(c, &x1, &x2, &y2);
    // Two pixels stay free on each side: in a frame from 100 to 300 a control may span 102 to 298.
    if (x1 < w.x1 + 2 || x2 > w.x2 - 2 || c.y1 < w.y1 + 2 || y2 > w.y2 - 2) {
        return "the control (with its text) reaches outside the frame";
    }
    // Type 4 must be taller than wide and type 5 wider than tall; equal sides are refused too.
    if ((c.type == 4 && c.y2 - c.y1 <= c.x2 - c.x1) ||
        (c.type == 5 && c.x2 - c.x1 <= c.y2 - c.y1)) {
        return "a scroll bar must be longer than it is wide";
    }
    return {};
}

std::string ParseControl(const SourceLine& line, ControlRecord& c) {
    const std::vector<Token>& t = line.tokens;
    // A quoted first token is refused like an unknown name, even if it spells a valid type.
    int type = t[0].kind == Token::Kind::word ? ControlTypeByName(t[0].text) : -1;
    if (type < 0) {
        return "unknown control type '" + t[0].text +
               "' (button, checkbox, field, list, vscroll, hscroll, progress, label, groupbox, "
               "icon)";
    }
    c.type = static_cast<uint8_t>(type);
    int16_t* rect[4] = {&c.x1, &c.y1, &c.x2, &c.y2};
    std::string error = ParseRectangle(t, 1, rect);
    if (!error.empty()) {
        return error;
    }
    // Tokens 0 to 4 are the type and the four coordinates, so a text can only come directly after
    // them.
    size_t pos = 5;
    if (pos < t.size() && t[pos].kind == Token::Kind::string) {
        c.text = t[pos++].text;
        if (c.text.size() > kMaxControlText) {
            return "the text is longer than 255 bytes";
        }
        if (c.text.find(';') != std::string::npos) {
            return "the text may not hold ';' (it ends the text in the file)";
        }
    }
    return ParseClauses(t, pos, c);
}

} // namespace

Result<WindowFile> ParseWindowSource(std::string_view text, std::string_view file) {
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return WindowResult::Fail(lines.error);
    }
    if (lines.value->empty()) {
        return WindowResult::Fail(SourceError(file, 1, "expected 'frame X1 Y1 X2 Y2'"));
    }
    WindowFile w;
    const SourceLine& head = lines.value->front();
    int16_t* frame[4] = {&w.x1, &w.y1, &w.x2, &w.y2};
    std::string error = head.tokens[0].text != "frame" || head.tokens[0].kind != Token::Kind::word
                            ? "expected 'frame X1 Y1 X2 Y2' first"
                            : ParseRectangle(head.tokens, 1, frame);
    // ParseRectangle ignores tokens after the fourth coordinate, so extra ones must be refused
    // here.
    if (error.empty() && head.tokens.size() > 5) {
        error = "unexpected words after the frame";
    }
    if (error.empty()) {
        error = CheckFrame(w);
    }
    if (!error.empty()) {
        return WindowResult::Fail(SourceError(file, head.number, error));
    }
    for (size_t i = 1; i < lines.value->size(); ++i) {
        const SourceLine& line = (*lines.value)[i];
        long index = static_cast<long>(w.controls.size());
        // The index is the number of controls already stored, so the 65th control line fails
        // before it is parsed.
        if (index >= kMaxControls) {
            return WindowResult::Fail(SourceError(file, line.number, "more than 64 controls"));
        }
        ControlRecord c;
        error = ParseControl(line, c);
        if (error.empty()) {
            error = CheckControl(w, c);
        }
        if (!error.empty()) {
            return WindowResult::Fail(SourceError(file, line.number, error));
        }
        // This message is passed on as it is, since CheckIndexComment gets the file and line
        // itself; the other errors still need SourceError.
        error = CheckIndexComment(line, index, file, "control");
        if (!error.empty()) {
            return WindowResult::Fail(error);
        }
        w.controls.push_back(std::move(c));
    }
    return WindowResult::Ok(std::move(w));
}

std::string WindowSource(const WindowFile& w) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "frame %d %d %d %d\n", w.x1, w.y1, w.x2, w.y2);
    std::string out = buffer;
    for (size_t i = 0; i < w.controls.size(); ++i) {
        const ControlRecord& c = w.controls[i];
        std::string_view name = ControlTypeName(c.type);
        // The precision limits the read to the view's length, as a string_view need not end in a
        // null byte. The width of 9 lines up the coordinates.
        std::snprintf(buffer, sizeof buffer, "%-9.*s %4d %4d %4d %4d",
                      static_cast<int>(name.size()), name.data(), c.x1, c.y1, c.x2, c.y2);
        std::string row = buffer;
        if (!c.text.empty()) {
            row += " " + QuoteString(c.text);
        }
        if (c.keys[0] != 0 || c.keys[1] != 0 || c.keys[2] != 0) {
            // Counts up to the last nonzero key, so a zero between keys keeps its place: {13, 0,
            // 27} is written as ENTER 0 ESC.
            size_t count = c.keys[2] != 0 ? 3 : c.keys[1] != 0 ? 2 : 1;
            row += " keys";
            for (size_t k = 0; k < count; ++k) {
                row += " " + KeySource(c.keys[k]);
            }
        }
        if (c.group != 0) {
            row += " group " + std::to_string(c.group);
        }
        // Only type 1 gets the word left; a value of 1 on another type is written as "option 1".
        // Both parse to the same byte.
        if (c.option == 1 && c.type == 1) {
            row += " left";
        } else if (c.option != 0) {
            row += " option " + std::to_string(c.option);
        }
        if (c.exit == 1) {
            row += " exit";
        } else if (c.exit != 0) {
            row += " exit " + std::to_string(c.exit);
        }
        // Lines up the index comments; a longer row is kept whole.
        if (row.size() < 60) {
            row.resize(60, ' ');
        }
        out += row + "  # " + std::to_string(i) + "\n";
    }
    return out;
}

} // namespace formats
