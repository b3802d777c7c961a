/*
 * Stores a window as a ten-byte header, four coordinates and a control count, followed by one
 * variable-length record per control. WindowBytes writes that layout and ReadWindowBytes takes it
 * back, calling ReadControl once per record with a shared position. The first error ends the
 * reading, so no partly filled window is returned.
 */
#include "platform/formats/window_file.h"

#include "platform/formats/bytes.h"

namespace formats {

namespace {

struct TypeName {
    int type;
    std::string_view name;
};
// Both name lookups and the reader's type check rest on this table: a type without a row, such as
// 7, is refused.
constexpr TypeName kTypeNames[] = {
    {0, "button"},  {1, "checkbox"}, {2, "field"}, {3, "list"},     {4, "vscroll"},
    {5, "hscroll"}, {6, "progress"}, {8, "label"}, {9, "groupbox"}, {10, "icon"},
};

using WindowResult = Result<WindowFile>;

// One control record from `pos`, which it moves past the record; an error
// message when the record is cut short or malformed.
std::string ReadControl(std::span<const uint8_t> bytes, std::string_view file, size_t& pos,
                        ControlRecord& c) {
    size_t start = pos;
    // The type byte and four words take 9 bytes. The position never passes the end of the bytes,
    // so the unsigned subtraction cannot wrap.
    if (bytes.size() - pos < 9) {
        return ByteError(file, start, "control record cut short");
    }
    c.type = bytes[pos];
    if (ControlTypeName(c.type).empty()) {
        return ByteError(file, pos, "unknown control type " + std::to_string(c.type));
    }
    c.x1 = GetWord(bytes, pos + 1);
    c.y1 = GetWord(bytes, pos + 3);
    c.x2 = GetWord(bytes, pos + 5);
    c.y2 = GetWord(bytes, pos + 7);
    pos += 9;
    size_t text_end = pos;
    // The limit counts text bytes only: a text of exactly kMaxControlText bytes is accepted if the
    // next byte is the ';'.
    while (text_end < bytes.size() && bytes[text_end] != ';' && text_end - pos < kMaxControlText) {
        ++text_end;
    }
    if (text_end >= bytes.size() || bytes[text_end] != ';') {
        return ByteError(file, pos, "text not ended by ';' within 255 bytes");
    }
    c.text.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                  bytes.begin() + static_cast<std::ptrdiff_t>(text_end));
    pos = text_end + 1;
    // Six single bytes close the record, so a control with the text "OK" takes 9 + 2 + 1 + 6 = 18
    // bytes.
    if (bytes.size() - pos < 6) {
        return ByteError(file, start, "control record cut short");
    }
    c.keys = {bytes[pos], bytes[pos + 1], bytes[pos + 2]};
    c.group = bytes[pos + 3];
    c.option = bytes[pos + 4];
    c.exit = bytes[pos + 5];
    pos += 6;
    return {};
}

} // namespace

std::string_view ControlTypeName(int type) {
    for (const TypeName& t : kTypeNames) {
        if (t.type == type) {
            return t.name;
        }
    }
    return {};
}

// The match is exact, including case; -1 is free to mean unknown because the table's types start
// at 0.
int ControlTypeByName(std::string_view name) {
    for (const TypeName& t : kTypeNames) {
        if (t.name == name) {
            return t.type;
        }
    }
    return -1;
}

std::vector<uint8_t> WindowBytes(const WindowFile& w) {
    std::vector<uint8_t> out;
    PutWord(out, w.x1);
    PutWord(out, w.y1);
    PutWord(out, w.x2);
    PutWord(out, w.y2);
    PutWord(out, static_cast<int>(w.controls.size()));
    for (const ControlRecord& c : w.controls) {
        out.push_back(c.type);
        PutWord(out, c.x1);
        PutWord(out, c.y1);
        PutWord(out, c.x2);
        PutWord(out, c.y2);
        // The text goes out unescaped, so it must hold no ';' and at most kMaxControlText bytes,
        // or ReadControl will not give the same record back.
        out.insert(out.end(), c.text.begin(), c.text.end());
        out.push_back(';');
        out.insert(out.end(), c.keys.begin(), c.keys.end());
        out.push_back(c.group);
        out.push_back(c.option);
        out.push_back(c.exit);
    }
    return out;
}

Result<WindowFile> ReadWindowBytes(std::span<const uint8_t> bytes, std::string_view file,
                                   Trailing trailing) {
    if (bytes.size() < 10) {
        return WindowResult::Fail(ByteError(file, bytes.size(), "the 10-byte header is cut short"));
    }
    WindowFile w;
    w.x1 = GetWord(bytes, 0);
    w.y1 = GetWord(bytes, 2);
    w.x2 = GetWord(bytes, 4);
    w.y2 = GetWord(bytes, 6);
    int count = GetWord(bytes, 8);
    // Checked before the loop, so a bad count is reported at its own offset, 8, rather than as a
    // control cut short.
    if (count < 0 || count > kMaxControls) {
        return WindowResult::Fail(
            ByteError(file, 8, "control count " + std::to_string(count) + " is not 0 to 64"));
    }
    size_t pos = 10;
    for (int i = 0; i < count; ++i) {
        ControlRecord c;
        // An empty message means success, and only then does pos stand at the start of the next
        // record.
        std::string error = ReadControl(bytes, file, pos, c);
        if (!error.empty()) {
            return WindowResult::Fail(std::move(error));
        }
        w.controls.push_back(std::move(c));
    }
    // With any other Trailing value the bytes after the last control are left unread and the
    // window is still returned.
    if (trailing == Trailing::refused && pos != bytes.size()) {
        return WindowResult::Fail(ByteError(
            file, pos, std::to_string(bytes.size() - pos) + " bytes after the last control"));
    }
    return WindowResult::Ok(std::move(w));
}

} // namespace formats
