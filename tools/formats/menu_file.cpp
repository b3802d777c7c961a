/*
 * Reads the menu source line by line into a MenuFile and writes a MenuFile back as source.
 * ParseLine appends a menu, or an entry to the menu added last, so the order of the lines alone
 * decides which menu an entry belongs to. ParseMenuSource adds up the width of the titles as menus
 * arrive and stops at the first fault. The index comments MenuSource writes are of the kind
 * ParseLine has checked when the source is read again.
 */
#include "tools/formats/menu_file.h"

#include "tools/formats/source_text.h"

#include <algorithm>

namespace formats {

namespace {

using MenuResult = Result<MenuFile>;

constexpr size_t kBarCharacters = 80; // 640 pixels of the 8 x 8 font
constexpr size_t kWidestItem = 48;    // what the 3200-byte row highlight holds

// Returns the bare message; ParseLine puts the file and line in front.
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
    // A text that CheckText refuses is still returned, so callers must go by `error` and not by an
    // empty result.
    if (line.tokens.size() != 2 || line.tokens[1].kind != Token::Kind::string) {
        *error = std::string(keyword) + " needs one quoted text";
        return {};
    }
    *error = CheckText(line.tokens[1].text, keyword);
    return line.tokens[1].text;
}

// Each check runs only while `error` is empty, which keeps the first message and stops
// menus.back() from being called without a menu.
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
        m.menus.push_back({title, {}});
        // The menu is already added, so its own index is size() - 1. A failed comment check leaves
        // it in `m`, which ParseMenuSource then drops.
        return CheckIndexComment(line, static_cast<long>(m.menus.size() - 1), file, "menu");
    }
    std::string text;
    if (head.kind == Token::Kind::word && head.text == "item") {
        text = LineText(line, "item", &error);
    } else if (head.kind == Token::Kind::word && head.text == "separator") {
        // A separator is stored as an item "-", so it takes an index and counts towards the 32
        // items.
        text = "-";
        if (line.tokens.size() != 1) {
            error = "separator takes no text";
        }
    } else {
        error = "expected menu, item or separator";
    }
    if (error.empty() && m.menus.empty()) {
        error = "an item before the first menu";
    }
    if (error.empty() && m.menus.back().items.size() >= kMaxMenuItems) {
        error = "more than 32 items in one menu";
    }
    // Tighter than the 127 bytes CheckText allows, and applied to items only, not to menu titles.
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
        // The token's kind needs no test here, as ParseLine has refused a quoted "menu" at the
        // head of a line. Each title takes two characters more than its text: "File" and "Edit"
        // use 12 of the 80.
        if (line.tokens[0].text == "menu") {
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
        // Pads to 36 characters to line up the index comments; max() keeps longer rows from being
        // cut. "    separator" has 13 characters and gets 23 blanks.
        row.resize(std::max<size_t>(row.size(), 36), ' ');
        out += row + "  # " + std::to_string(i) + "\n";
        for (size_t k = 0; k < m.menus[i].items.size(); ++k) {
            const std::string& item = m.menus[i].items[k];
            // An item whose text is "-" is written as a separator too, since both are stored
            // alike.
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

} // namespace formats
