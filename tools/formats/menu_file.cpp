/*
 * Converts menus between a text source, a MenuFile in memory and the bytes of the binary file.
 * ParseMenuSource hands each tokenised line to ParseLine, which grows a single MenuFile and puts
 * items into its last menu, so line order decides where an item lands. ReadMenuBytes walks the
 * bytes with one position that ReadCount and ReadText advance. MenuSource and MenuBytes write what
 * they are given without checking it; the width limits belong to the source parser.
 */
#include "tools/formats/menu_file.h"

#include "tools/formats/source_text.h"

#include <algorithm>

namespace formats {

namespace {

using MenuResult = Result<MenuFile>;

constexpr size_t kBarCharacters = 80; // 640 pixels of the 8 x 8 font
constexpr size_t kWidestItem = 48;    // what the 3200-byte row highlight holds

// Returns the complaint, or an empty string when the text is usable. The length limit matches
// ReadText, which gives up when no ';' follows within 127 bytes.
std::string CheckText(const std::string& text, std::string_view what) {
    if (text.empty()) {
        return std::string(what) + " text is empty";
    }
    if (text.size() > kMaxMenuText) {
        return std::string(what) + " text is longer than 127 bytes";
    }
    if (text.find(';') != std::string::npos) {
        return std::string(what) + " text may not hold ';' (it ends the text in the file)";
    }
    return {};
}

// The text of "menu"/"item" lines; empty with an error set otherwise.
std::string LineText(const SourceLine& line, std::string_view keyword, std::string* error) {
    if (line.tokens.size() != 2 || line.tokens[1].kind != Token::Kind::string) {
        *error = std::string(keyword) + " needs one quoted text";
        return {};
    }
    *error = CheckText(line.tokens[1].text, keyword);
    // A text that CheckText refused is still returned here, so callers must decide by the error
    // and not by an empty result.
    return line.tokens[1].text;
}

// Adds one line's menu or item to m and returns an empty string, or a message with file and line.
// It needs at least one token on the line, which holds because ReadSourceLines drops lines without
// any.
std::string ParseLine(const SourceLine& line, MenuFile& m, std::string_view file) {
    const Token& head = line.tokens[0];
    std::string error;
    if (head.kind == Token::Kind::word && head.text == "menu") {
        std::string title = LineText(line, "menu", &error);
        if (error.empty() && m.menus.size() >= kMaxMenus) {
            error = "more than 16 menus";
        }
        if (!error.empty()) {
            return SourceError(file, line.number, error);
        }
        // Pushed before the comment check, so size() - 1 is this menu's own index: the first menu
        // gets 0.
        m.menus.push_back({title, {}});
        return CheckIndexComment(line, static_cast<long>(m.menus.size() - 1), file, "menu");
    }
    std::string text;
    if (head.kind == Token::Kind::word && head.text == "item") {
        text = LineText(line, "item", &error);
    } else if (head.kind == Token::Kind::word && head.text == "separator") {
        // A separator is stored as an ordinary item and takes up a position. After "Open" and a
        // separator, "Exit" has index 2.
        text = "-";
        if (line.tokens.size() != 1) {
            error = "separator takes no text";
        }
    } else {
        error = "expected menu, item or separator";
    }
    // Each check runs only while no error is set, so the first problem is the one reported. This
    // one must precede the next, which calls back() and needs a menu to exist.
    if (error.empty() && m.menus.empty()) {
        error = "an item before the first menu";
    }
    if (error.empty() && m.menus.back().items.size() >= kMaxMenuItems) {
        error = "more than 32 items in one menu";
    }
    // Texts over 127 bytes were already refused by CheckText, so this message covers items of 49
    // to 127.
    if (error.empty() && text.size() > kWidestItem) {
        error = "item wider than 48 characters (the drop-down cannot highlight it)";
    }
    if (!error.empty()) {
        return SourceError(file, line.number, error);
    }
    m.menus.back().items.push_back(text);
    return CheckIndexComment(line, static_cast<long>(m.menus.back().items.size() - 1), file,
                             "item");
}

// Reads up to the next ';' and leaves pos behind it. A text of exactly 127 bytes passes, as its
// ';' is then the byte the loop stops on. On failure pos stays at the start of the text, which is
// the offset the caller reports.
bool ReadText(std::span<const uint8_t> bytes, size_t& pos, std::string* text) {
    size_t end = pos;
    while (end < bytes.size() && bytes[end] != ';' && end - pos < kMaxMenuText) {
        ++end;
    }
    if (end >= bytes.size() || bytes[end] != ';') {
        return false;
    }
    text->assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                 bytes.begin() + static_cast<std::ptrdiff_t>(end));
    pos = end + 1;
    return true;
}

// Reads a two-byte count and accepts 0 to limit. The subtraction cannot wrap, because pos never
// passes the end of bytes. Refusing values below zero keeps the callers' casts to size_t from
// asking for a huge resize.
bool ReadCount(std::span<const uint8_t> bytes, size_t& pos, int limit, int* count) {
    if (bytes.size() - pos < 2) {
        return false;
    }
    *count = GetWord(bytes, pos);
    pos += 2;
    return *count >= 0 && *count <= limit;
}

} // namespace

Result<MenuFile> ParseMenuSource(std::string_view text, std::string_view file) {
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return MenuResult::Fail(lines.error);
    }
    MenuFile m;
    size_t bar = 0;
    for (const SourceLine& line : *lines.value) {
        std::string error = ParseLine(line, m, file);
        if (!error.empty()) {
            return MenuResult::Fail(error);
        }
        // ParseLine refuses a quoted "menu" as the first token, so comparing the text alone is
        // enough here.
        if (line.tokens[0].text == "menu") {
            // Each title takes its length plus two cells. Eight titles of "Settings" use 8 * 10 =
            // 80 and just fit; a ninth makes 90 and is refused on its own line.
            bar += m.menus.back().title.size() + 2;
            if (bar > kBarCharacters) {
                return MenuResult::Fail(SourceError(
                    file, line.number, "the menu titles no longer fit the 640-pixel bar"));
            }
        }
    }
    if (m.menus.empty()) {
        return MenuResult::Fail(SourceError(file, 1, "no menu"));
    }
    return MenuResult::Ok(std::move(m));
}

std::string MenuSource(const MenuFile& m) {
    std::string out;
    for (size_t i = 0; i < m.menus.size(); ++i) {
        std::string row = "menu " + QuoteString(m.menus[i].title);
        // Pads short rows so the index comments line up; max keeps resize from cutting a longer
        // row.
        row.resize(std::max<size_t>(row.size(), 36), ' ');
        out += row + "  # " + std::to_string(i) + "\n";
        for (size_t k = 0; k < m.menus[i].items.size(); ++k) {
            const std::string& item = m.menus[i].items[k];
            // Only the exact text "-" becomes a separator line. An item such as "-----" is written
            // quoted and so comes back unchanged.
            row = item == "-" ? "    separator" : "    item " + QuoteString(item);
            row.resize(std::max<size_t>(row.size(), 36), ' ');
            out += row + "  # " + std::to_string(k) + "\n";
        }
        if (i + 1 < m.menus.size()) {
            out += "\n";
        }
    }
    return out;
}

// Writes the menu count, all titles, and then for each menu its item count and items. Texts must
// not hold ';', as it is the only mark of where one ends.
std::vector<uint8_t> MenuBytes(const MenuFile& m) {
    std::vector<uint8_t> out;
    PutWord(out, static_cast<int>(m.menus.size()));
    for (const Menu& menu : m.menus) {
        out.insert(out.end(), menu.title.begin(), menu.title.end());
        out.push_back(';');
    }
    for (const Menu& menu : m.menus) {
        PutWord(out, static_cast<int>(menu.items.size()));
        for (const std::string& item : menu.items) {
            out.insert(out.end(), item.begin(), item.end());
            out.push_back(';');
        }
    }
    return out;
}

Result<MenuFile> ReadMenuBytes(std::span<const uint8_t> bytes, std::string_view file) {
    size_t pos = 0;
    int count = 0;
    if (!ReadCount(bytes, pos, kMaxMenus, &count)) {
        return MenuResult::Fail(ByteError(file, 0, "the menu count is missing or not 0 to 16"));
    }
    MenuFile m;
    m.menus.resize(static_cast<size_t>(count));
    for (Menu& menu : m.menus) {
        if (!ReadText(bytes, pos, &menu.title)) {
            return MenuResult::Fail(
                ByteError(file, pos, "title not ended by ';' within 127 bytes"));
        }
    }
    for (Menu& menu : m.menus) {
        // ReadCount moves pos even when the count is out of range, so the start is kept for the
        // error message.
        size_t at = pos;
        int items = 0;
        if (!ReadCount(bytes, pos, kMaxMenuItems, &items)) {
            return MenuResult::Fail(ByteError(file, at, "item count missing or not 0 to 32"));
        }
        menu.items.resize(static_cast<size_t>(items));
        for (std::string& item : menu.items) {
            if (!ReadText(bytes, pos, &item)) {
                return MenuResult::Fail(
                    ByteError(file, pos, "item not ended by ';' within 127 bytes"));
            }
        }
    }
    // The counts fix where the data ends, so any leftover byte means that file and counts
    // disagree.
    if (pos != bytes.size()) {
        return MenuResult::Fail(ByteError(
            file, pos, std::to_string(bytes.size() - pos) + " bytes after the last item"));
    }
    return MenuResult::Ok(std::move(m));
}

} // namespace formats
