#include "tools/formats/group_files.h"

#include "platform/base/text.h"
#include "platform/formats/group_file.h"
#include "platform/formats/item_file.h"
#include "tools/formats/source_text.h"
#include "tools/formats/text_files.h"

#include <algorithm>

namespace formats {

namespace {

using BytesResult = Result<std::vector<uint8_t>>;
using TextResult = Result<std::string>;

// CheckTitle compares with the group limit alone but also serves item titles, so the two limits
// must stay equal.
static_assert(kItemTextLimit == kGroupTextLimit, "titles have one limit");

// Searches the upper-cased title for section words anywhere, not just at its start. An empty title
// passes.
std::string CheckTitle(std::string_view title) {
    if (title.size() > kGroupTextLimit) {
        return "the title holds at most 127 characters";
    }
    std::string upper = base::UpperCase(title);
    for (std::string_view word : kGroupSectionWords) {
        if (upper.find(word) != std::string::npos) {
            return "the title may not hold " + std::string(word) +
                   " (the reader would take it for a section)";
        }
    }
    return {};
}

bool IsPosition(std::string_view s) {
    size_t blank = s.find(' ');
    if (blank == std::string_view::npos) {
        return false;
    }
    long v = 0;
    std::string_view x = s.substr(0, blank), y = s.substr(blank + 1);
    // Turning the number back into text rejects other spellings: "3 -4" passes, but "03 4" fails
    // because 3 prints as "3". A second blank lands in y and fails the same way.
    return ParseInteger(x, -32768, 32767, &v) && std::to_string(v) == x &&
           ParseInteger(y, -32768, 32767, &v) && std::to_string(v) == y;
}

// "NAME.EXT X Y" with the given extension.
bool IsEntry(std::string_view line, std::string_view extension) {
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
        return false;
    }
    std::string name = base::UpperCase(line.substr(0, blank));
    // The longer-than-extension test demands something before the dot, so ".PGM 1 2" is refused.
    return IsDosName(line.substr(0, blank)) && name.size() > extension.size() &&
           name.ends_with(extension) && IsPosition(line.substr(blank + 1));
}

// Cursor over the split lines. It only refers to them, so the split result must outlive it.
struct Reader {
    const std::vector<std::string_view>& lines;
    std::string_view file;
    size_t n = 0;

    std::string_view At() const { return n < lines.size() ? lines[n] : "\x01"; }
    // Reports the line under the cursor, counted from 1, so call it before moving past the bad
    // line.
    std::string Fail(std::string_view what) const {
        return SourceError(file, static_cast<int>(n + 1),
                           n < lines.size() ? what : "the file ends early: " + std::string(what));
    }
    bool Take(std::string_view expected) {
        if (At() != expected) {
            return false;
        }
        ++n;
        return true;
    }
    // A section header, its entry lines up to "*", and the empty line after it.
    std::string Section(std::string_view header, std::string_view extension, size_t* entries) {
        if (!Take(header)) {
            return Fail("expected '" + std::string(header) + "'");
        }
        while (!Take("*")) {
            if (n >= lines.size() || !IsEntry(At(), extension)) {
                return Fail("expected 'NAME" + std::string(extension) + " X Y' or '*'");
            }
            // The caller passes one counter to both sections, so programs and groups share the
            // limit: 60 of one leave room for 40 of the other.
            if (++*entries > size_t{kMaxGroupEntries}) {
                return Fail("more than 100 entries in one group");
            }
            ++n;
        }
        return Take("") ? "" : Fail("expected an empty line");
    }
};

std::string CheckHeader(Reader& r) {
    std::string error = CheckTitle(r.At());
    if (!error.empty()) {
        return r.Fail(error);
    }
    ++r.n;
    if (!IsDosName(r.At())) {
        return r.Fail("expected the group's icon file (an 8.3 name)");
    }
    ++r.n;
    if (!r.Take("")) {
        return r.Fail("expected an empty line after the title and icon");
    }
    // The back entry is optional; without it the cursor stays put for the programs section to be
    // matched next.
    if (!r.Take(kBackSection)) {
        return {};
    }
    if (!IsDosName(r.At())) {
        return r.Fail("expected the back entry's icon file");
    }
    ++r.n;
    if (!IsPosition(r.At())) {
        return r.Fail("expected the back entry's position 'X Y'");
    }
    ++r.n;
    // The result is ignored because the closing "*" may be absent; the empty line after it may
    // not.
    r.Take("*");
    return r.Take("") ? "" : r.Fail("expected an empty line after the back entry");
}

} // namespace

std::string CheckGroupLayout(std::string_view text, std::string_view file) {
    auto split = SplitLines(text, file);
    if (!split) {
        return split.error;
    }
    Reader r{*split.value, file};
    // A group may start straight at its programs section, with no title or icon.
    if (r.At() != kProgramsSection) {
        std::string error = CheckHeader(r);
        if (!error.empty()) {
            return error;
        }
    }
    size_t entries = 0;
    std::string error = r.Section(kProgramsSection, ".PGM", &entries);
    if (error.empty()) {
        error = r.Section(kGroupsSection, ".GRP", &entries);
    }
    if (error.empty() && !r.Take(kGroupFileEnd)) {
        error = r.Fail("expected '*END*'");
    }
    if (error.empty() && r.n != r.lines.size()) {
        error = r.Fail("nothing may follow *END*");
    }
    return error;
}

std::string CheckItemLayout(std::string_view text, std::string_view file) {
    auto split = SplitLines(text, file);
    if (!split) {
        return split.error;
    }
    const std::vector<std::string_view>& lines = *split.value;
    if (lines.size() != 4) {
        // Points at the first missing or surplus line: two lines give 3, six lines give 5.
        return SourceError(file, static_cast<int>(std::min<size_t>(lines.size(), 4) + 1),
                           "an item is four lines: title, icon file, 'X Y', command");
    }
    std::string error = CheckTitle(lines[0]);
    if (!error.empty()) {
        return SourceError(file, 1, error);
    }
    if (!IsDosName(lines[1])) {
        return SourceError(file, 2, "expected the icon file (an 8.3 name)");
    }
    if (!IsPosition(lines[2])) {
        return SourceError(file, 3, "expected two numbers 'X Y'");
    }
    if (lines[3].empty() || lines[3].size() > kItemTextLimit) {
        return SourceError(file, 4, "the command line holds 1 to 127 characters");
    }
    return {};
}

BytesResult CompileGroup(std::string_view text, std::string_view file) {
    return CompileLaidOutText(CheckGroupLayout, text, file);
}
TextResult DecompileGroup(std::span<const uint8_t> bytes, std::string_view file) {
    return DecompileLaidOutText(CheckGroupLayout, bytes, file);
}
BytesResult CompileItem(std::string_view text, std::string_view file) {
    return CompileLaidOutText(CheckItemLayout, text, file);
}
TextResult DecompileItem(std::span<const uint8_t> bytes, std::string_view file) {
    return DecompileLaidOutText(CheckItemLayout, bytes, file);
}

} // namespace formats
