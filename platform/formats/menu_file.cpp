/*
 * Writes menus as bytes and reads them back either strictly or forgivingly. The layout is a menu
 * count, all the titles, then an item count and the items for each menu, with ';' after every
 * text. As the titles come first, both readers create the menus in one pass and fill in their
 * items in a second. ReadMenuBytes stops at the first error and names its offset, while
 * MenuFromBytes keeps what it can.
 */
#include "platform/formats/menu_file.h"

#include "platform/formats/bytes.h"

namespace formats {

namespace {

using MenuResult = Result<MenuFile>;

// Moves `pos` only on success, so a caller's error message names the start of the bad text. A text
// of exactly kMaxMenuText bytes still passes if ';' follows it.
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

// Moves `pos` past the word even when the value is out of range, so a caller that reports the
// offset must save it first. The word is signed: 0xFFFF reads as -1 and is refused.
bool ReadCount(std::span<const uint8_t> bytes, size_t& pos, int limit, int* count) {
    if (bytes.size() - pos < 2) {
        return false;
    }
    *count = GetWord(bytes, pos);
    pos += 2;
    return *count >= 0 && *count <= limit;
}

// The desktop's cursor over the bytes: once the file has ended every read
// gives nothing.
struct ForgivingReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    bool ended = false;

    int Count() {
        if (bytes.size() - pos < 2) {
            ended = true;
            // A single leftover byte is skipped too, so later reads find nothing.
            pos = bytes.size();
            return 0;
        }
        // Only the low byte counts, though both are passed: the bytes 05 01 give 5 here, where
        // ReadCount would see 261.
        int low = bytes[pos];
        pos += 2;
        return low;
    }
    bool Text(std::string& text) {
        text.clear();
        for (; pos < bytes.size(); ++pos) {
            if (bytes[pos] == ';') {
                ++pos;
                return true;
            }
            // Text over the limit is dropped but still scanned up to its ';', so the next read
            // starts at the right place.
            if (text.size() < kMaxMenuText) {
                text.push_back(static_cast<char>(bytes[pos]));
            }
        }
        // A text cut off by the end of the file reports false, and the callers then discard what
        // was gathered.
        ended = true;
        return false;
    }
};

} // namespace

// Nothing is escaped or checked here. A ';' inside a title or item would read back as the end of
// that text and shift everything after it.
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
    // The count has passed its limit by now, so a damaged file cannot ask for a huge list.
    m.menus.resize(static_cast<size_t>(count));
    for (Menu& menu : m.menus) {
        if (!ReadText(bytes, pos, &menu.title)) {
            return MenuResult::Fail(
                ByteError(file, pos, "title not ended by ';' within 127 bytes"));
        }
    }
    for (Menu& menu : m.menus) {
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
    // Leftover bytes are an error, since they mean that the counts and the contents disagree.
    if (pos != bytes.size()) {
        return MenuResult::Fail(ByteError(
            file, pos, std::to_string(bytes.size() - pos) + " bytes after the last item"));
    }
    return MenuResult::Ok(std::move(m));
}

MenuFile MenuFromBytes(std::span<const uint8_t> bytes) {
    ForgivingReader in{bytes};
    MenuFile m;
    int declared = in.Count();
    std::string text;
    // Titles beyond kMaxMenus are read and thrown away, because the first item count comes only
    // after the last declared title.
    for (int i = 0; i < declared && in.Text(text); ++i) {
        if (m.menus.size() < kMaxMenus) {
            m.menus.push_back({text, {}});
        }
    }
    for (Menu& menu : m.menus) {
        // Once the bytes have run out, the remaining menus keep their titles and have no items.
        if (in.ended) {
            break;
        }
        int items = in.Count();
        for (int i = 0; i < items && in.Text(text); ++i) {
            // Surplus items are still read, or the next menu's count would be taken from the
            // middle of this menu's texts.
            if (menu.items.size() < kMaxMenuItems) {
                menu.items.push_back(text);
            }
        }
    }
    return m;
}

} // namespace formats
