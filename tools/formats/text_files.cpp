#include "tools/formats/text_files.h"

#include "platform/formats/settings_file.h"
#include "tools/formats/source_text.h"

#include <cctype>

namespace formats {

namespace {

using BytesResult = Result<std::vector<uint8_t>>;
using TextResult = Result<std::string>;

// Splits at each single blank, so two blanks in a row give an empty word. The callers rely on
// this: " 0" becomes an empty word and 0, and the count of one word fails.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find(' ', pos);
        if (end == std::string_view::npos) {
            end = s.size();
        }
        out.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// A number exactly as "%d" prints it, within [low, high].
bool IsNumber(std::string_view word, long low, long high) {
    long v = 0;
    // Printing the value again and comparing refuses other spellings of it: 020 parses as 20, but
    // "20" is not "020". The same goes for -0.
    return ParseInteger(word, low, high, &v) && std::to_string(v) == word;
}

// What is wrong with `line` under `rule`; empty when it matches.
std::string CheckRule(std::string_view line, const SettingsLine& rule) {
    if (rule.value == SettingsValue::none) {
        return line == rule.key ? "" : "expected '" + std::string(rule.key) + "'";
    }
    std::string key = std::string(rule.key) + " ";
    // The blank is part of the comparison, so a longer key that merely starts with this one does
    // not match.
    if (line.substr(0, key.size()) != key) {
        return "expected the key '" + std::string(rule.key) + "' and one blank";
    }
    std::string_view rest = line.substr(key.size());
    std::vector<std::string_view> w = Words(rest);
    switch (rule.value) {
    case SettingsValue::number:
        return w.size() == 1 && IsNumber(w[0], rule.low, rule.high)
                   ? ""
                   : "expected a number " + std::to_string(rule.low) + " to " +
                         std::to_string(rule.high);
    case SettingsValue::flag:
        return w.size() == 1 && IsNumber(w[0], 0, 1) ? "" : "expected 0 or 1";
    case SettingsValue::colour:
        return w.size() == 1 && IsNumber(w[0], 0, 15) ? "" : "expected a colour 0 to 15";
    case SettingsValue::mix:
        return w.size() == 3 && IsNumber(w[0], 0, 15) && IsNumber(w[1], 0, 15) &&
                       IsNumber(w[2], 0, 2)
                   ? ""
                   : "expected two colours 0 to 15 and a mix 0 to 2";
    case SettingsValue::saver:
        // Tests the word count before w[0] and w[1] are read; the empty test catches a second
        // blank after the key.
        return w.size() == 2 && !w[0].empty() && w[0].size() <= kSettingsTextLimit &&
                       IsNumber(w[1], rule.low, rule.high)
                   ? ""
                   : "expected the saver command (one word) and the idle minutes " +
                         std::to_string(rule.low) + " to " + std::to_string(rule.high);
    case SettingsValue::rest:
        // Works on the uncut text and not on the words, because a title may hold blanks, even at
        // its start.
        return rest.size() <= kSettingsTextLimit ? "" : "the title holds at most 127 characters";
    case SettingsValue::scheme:
        return w.size() == 1 && IsDosName(w[0]) ? "" : "expected an 8.3 file name";
    // Returned for at the top already; the case only completes the switch.
    case SettingsValue::none:
        break;
    }
    return {};
}

// Columns are fixed: the dot at 0, the extension at 1 to 3, a blank at 4 and the program from 5.
// In ".C   EDIT.EXE /w" the extension is C and two filling blanks.
std::string CheckAssociation(std::string_view line) {
    // The length test guards the fixed indexes; six characters leave room for a program of one.
    if (line.size() < 6 || line[0] != '.' || line[4] != ' ') {
        return "expected an extension of a dot and up to three characters filled with blanks to "
               "four, one blank and the program";
    }
    std::string_view ext = line.substr(1, 3);
    // With three letters there is no blank, used is npos and substr takes all three.
    size_t used = ext.find(' ');
    std::string_view letters = ext.substr(0, used);
    for (char c : letters) {
        if (!std::isupper(static_cast<unsigned char>(c)) &&
            !std::isdigit(static_cast<unsigned char>(c))) {
            return "the extension is upper case letters or digits";
        }
    }
    // Refuses a letter after a filling blank, as in ".A B", which the loop above does not see
    // because it stops at the first blank.
    if (used != std::string_view::npos &&
        ext.substr(used).find_first_not_of(' ') != std::string_view::npos) {
        return "the extension's blanks come after its letters";
    }
    std::string_view program = line.substr(5);
    if (program.empty() || program.size() > kSettingsTextLimit || program[0] == ' ') {
        return "the program is 1 to 127 characters after one blank";
    }
    return {};
}

} // namespace

Result<std::vector<uint8_t>> CompileText(std::string_view text, std::string_view file) {
    std::vector<uint8_t> out;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                // The CR is dropped here and put back at the line feed, so a source with CR LF
                // does not end up with two.
                continue;
            }
            return BytesResult::Fail(SourceError(file, line, "a carriage return inside a line"));
        }
        if (c == '\n') {
            // Goes out before the line feed itself, which the push below adds.
            out.push_back('\r');
            ++line;
        }
        out.push_back(static_cast<uint8_t>(c));
    }
    return BytesResult::Ok(std::move(out));
}

Result<std::string> DecompileText(std::span<const uint8_t> bytes, std::string_view file) {
    std::string out;
    int line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t c = bytes[i];
        // A CR is only checked and skipped; the line feed after it is what reaches the output. A
        // bare line feed is caught by the next test.
        if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
                return TextResult::Fail(
                    SourceError(file, line, "a carriage return without a line feed"));
            }
            continue;
        }
        if (c == '\n') {
            if (i == 0 || bytes[i - 1] != '\r') {
                return TextResult::Fail(
                    SourceError(file, line, "a line end without carriage return"));
            }
            ++line;
        }
        out += static_cast<char>(c);
    }
    return TextResult::Ok(std::move(out));
}

std::string CheckSettingsLayout(std::string_view text, std::string_view file) {
    auto split = SplitLines(text, file);
    if (!split) {
        return split.error;
    }
    const std::vector<std::string_view>& lines = *split.value;
    size_t n = 0;
    // Past the end this yields a line that equals neither an empty line nor the list end, so a
    // file that is too short fails the normal comparisons without an index out of range.
    auto at = [&](size_t i) { return i < lines.size() ? lines[i] : std::string_view("\x01"); };
    auto fail = [&](size_t i, std::string_view what) {
        return SourceError(file, static_cast<int>(i + 1),
                           i < lines.size() ? what : "the file ends early: " + std::string(what));
    };
    for (const SettingsLine& rule : kSettingsLines) {
        std::string error = CheckRule(at(n), rule);
        if (!error.empty()) {
            return fail(n, error);
        }
        ++n;
    }
    size_t first = n;
    // n - first is the number of associations accepted so far; at 64 the line in hand would be the
    // sixty-fifth and is refused before its form is looked at.
    for (; at(n) != kSettingsListEnd; ++n) {
        if (n >= lines.size()) {
            return fail(n, "expected '*' after the associations");
        }
        std::string error = n - first >= size_t{kMaxAssociations} ? "more than 64 associations"
                                                                  : CheckAssociation(at(n));
        if (!error.empty()) {
            return fail(n, error);
        }
    }
    ++n;
    // The empty view stands for the blank line that must separate the list from the next section.
    for (std::string_view expected : {std::string_view(), kSettingsGroupSection}) {
        if (at(n) != expected) {
            return fail(n, "expected '" + std::string(expected) + "'");
        }
        ++n;
    }
    first = n;
    for (; at(n) != kSettingsListEnd; ++n) {
        if (n >= lines.size()) {
            return fail(n, "expected '*' after the group files");
        }
        // The same count as for the associations: the name that finds 13 before it is one too
        // many.
        if (!IsDosName(at(n)) || n - first >= size_t{kMaxGroupLevels}) {
            return fail(n, n - first >= size_t{kMaxGroupLevels}
                               ? "more than 13 group levels"
                               : "expected one group file name (8.3)");
        }
    }
    // The list end came at once, so n still points at it and the message names that line.
    if (n == first) {
        return fail(n, "the group path needs at least the top group");
    }
    ++n;
    for (std::string_view expected : {std::string_view(), kSettingsFileEnd}) {
        if (at(n) != expected) {
            return fail(n, "expected '" + std::string(expected) + "'");
        }
        ++n;
    }
    if (n != lines.size()) {
        return fail(n, "nothing may follow *END*");
    }
    return {};
}

Result<std::vector<uint8_t>> CompileLaidOutText(LayoutCheck check, std::string_view text,
                                                std::string_view file) {
    if (text.find('\r') != std::string_view::npos) {
        return BytesResult::Fail(SourceError(file, 1, "write the source with plain line feeds"));
    }
    std::string error = check(text, file);
    return error.empty() ? CompileText(text, file) : BytesResult::Fail(error);
}

Result<std::string> DecompileLaidOutText(LayoutCheck check, std::span<const uint8_t> bytes,
                                         std::string_view file) {
    auto text = DecompileText(bytes, file);
    if (!text) {
        return text;
    }
    // The file's own line ends have been verified by now, so line numbers in the message count the
    // same in both forms.
    std::string error = check(*text.value, file);
    return error.empty() ? text : TextResult::Fail(error);
}

Result<std::vector<uint8_t>> CompileSettings(std::string_view text, std::string_view file) {
    return CompileLaidOutText(CheckSettingsLayout, text, file);
}

Result<std::string> DecompileSettings(std::span<const uint8_t> bytes, std::string_view file) {
    return DecompileLaidOutText(CheckSettingsLayout, bytes, file);
}

} // namespace formats
