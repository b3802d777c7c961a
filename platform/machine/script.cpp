/*
 * Turns script text into ScriptLine records, one line at a time. ParseScript cuts off a line,
 * Tokenize splits it into tokens, and the first token picks a row of kVerbs, whose parser checks
 * the other tokens and fills the record. Parsers report trouble as text and success as an empty
 * string, which lets them chain checks such as Arity and Button. The first line that fails ends
 * the parse.
 */
#include "platform/machine/script.h"

#include "platform/machine/keys.h"

#include <charconv>
#include <optional>

namespace machine {
namespace {

// The quoted flag outlives the quote marks because it changes the meaning: a quoted word is
// neither a number nor a verb, and type accepts nothing else.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted strings; drops a comment. False for an
// unterminated quote.
bool Tokenize(std::string_view line, std::vector<Token>* tokens) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{"", true};
            for (++i;; ++i) {
                if (i >= line.size())
                    return false;
                if (line[i] == '"')
                    break;
                // A backslash escapes only a quote or another backslash. Before anything else it
                // stays in the text, so "a\b" keeps all three characters.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                t.text += line[i];
            }
            ++i;
            tokens->push_back(t);
        } else {
            // A bare word ends only at a blank, so a # or a quote inside it is part of the word:
            // a#b is one token, while a #b is just a.
            size_t end = line.find_first_of(" \t\r", i);
            end = end == std::string_view::npos ? line.size() : end;
            tokens->push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

// Takes a token only if all of it is a decimal int. For 10ms the conversion stops at the m, short
// of the end, and the token is refused; a value too large for int fails through ec. A minus sign
// passes, so callers check the range themselves.
std::optional<int> Number(const std::vector<Token>& t, size_t i) {
    if (i >= t.size() || t[i].quoted)
        return std::nullopt;
    int value = 0;
    const std::string& s = t[i].text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Parses the arguments of one verb into `line`; returns what is wrong, or
// an empty string.
using ArgumentParser = std::string (*)(const std::vector<Token>& t, ScriptLine& line);

// Counts the arguments after the verb in t[0]; t must not be empty, or the unsigned subtraction
// wraps. The first surplus token is the one named: for "press left now" most is 1, so t[2], "now",
// is reported.
std::string Arity(const std::vector<Token>& t, size_t least, size_t most) {
    if (t.size() - 1 < least)
        return "missing argument";
    if (t.size() - 1 > most)
        return "unexpected '" + t[most + 1].text + "'";
    return {};
}

// A missing token is no error: line.button then keeps its default, the left button.
std::string Button(const std::vector<Token>& t, size_t i, ScriptLine& line) {
    if (i >= t.size())
        return {};
    if (t[i].text == "left")
        line.button = 1;
    else if (t[i].text == "right")
        line.button = 2;
    else if (t[i].text == "middle")
        line.button = 4;
    else
        return "button must be left, right or middle, not '" + t[i].text + "'";
    return {};
}

std::string ParseWait(const std::vector<Token>& t, ScriptLine& line) {
    auto ms = Number(t, 1);
    if (!ms || *ms < 0 || t.size() != 2)
        return "wait needs milliseconds";
    line.value = *ms;
    return {};
}

// Serves move, click and dblclick, and reads line.verb to tell them apart: move takes exactly two
// arguments, the others a button as well.
std::string ParseXY(const std::vector<Token>& t, ScriptLine& line) {
    auto x = Number(t, 1), y = Number(t, 2);
    if (!x || !y)
        return "needs X and Y";
    line.x = *x;
    line.y = *y;
    if (line.verb == ScriptVerb::Move)
        return Arity(t, 2, 2);
    std::string wrong = Arity(t, 2, 3);
    return wrong.empty() ? Button(t, 3, line) : wrong;
}

std::string ParseButton(const std::vector<Token>& t, ScriptLine& line) {
    std::string wrong = Arity(t, 0, 1);
    return wrong.empty() ? Button(t, 1, line) : wrong;
}

std::string ParseKey(const std::vector<Token>& t, ScriptLine& line) {
    if (t.size() != 2)
        return "key needs one key";
    const std::string& name = t[1].text;
    // A single character, quoted or not, is looked up as a character, and the cast keeps bytes
    // above 127 from turning negative. Longer names count only unquoted; a quoted or empty one
    // leaves key at 0 and is refused below.
    if (name.size() == 1)
        line.key = CharacterKeyWord(static_cast<uint8_t>(name[0]));
    else if (!t[1].quoted)
        line.key = NamedKeyWord(name);
    if (line.key == 0)
        return "unknown key '" + name + "'";
    return {};
}

std::string ParseQuoted(const std::vector<Token>& t, ScriptLine& line) {
    if (t.size() != 2 || !t[1].quoted)
        return "needs one \"TEXT\"";
    line.text = t[1].text;
    return {};
}

std::string ParseFile(const std::vector<Token>& t, ScriptLine& line) {
    if (t.size() != 2 || t[1].text.empty())
        return "needs one file name";
    line.text = t[1].text;
    if (line.verb == ScriptVerb::Shot && line.text.find('/') != std::string::npos)
        return "a picture's name has no directory (see --shot-dir)";
    return {};
}

std::string ParseShift(const std::vector<Token>& t, ScriptLine& line) {
    if (t.size() != 3)
        return "shift needs SHIFT, RSHIFT, CTRL or ALT and down or up";
    const std::string& key = t[1].text;
    // The bits are those of kShiftLeft, kShiftRight, kCtrl and kAlt in session.h, so plain SHIFT
    // means the left one. No key has the value 0, which leaves it free to mean unknown.
    line.value = key == "SHIFT"    ? 2
                 : key == "RSHIFT" ? 1
                 : key == "CTRL"   ? 4
                 : key == "ALT"    ? 8
                                   : 0;
    if (line.value == 0)
        return "unknown shift key '" + key + "'";
    if (t[2].text != "down" && t[2].text != "up")
        return "shift wants down or up, not '" + t[2].text + "'";
    line.down = t[2].text == "down";
    return {};
}

std::string ParseToggle(const std::vector<Token>& t, ScriptLine& line) {
    if (t.size() != 2)
        return "toggle needs NUMLOCK, CAPSLOCK or SCROLLLOCK";
    const std::string& key = t[1].text;
    line.value = key == "NUMLOCK" ? 32 : key == "CAPSLOCK" ? 64 : key == "SCROLLLOCK" ? 16 : 0;
    return line.value ? std::string() : "unknown lock '" + key + "'";
}

// Reads an optional limit at token i, the last one allowed. The Arity call can only find surplus
// there: "wait-exit 500 600" has i = 1 and fails on 600.
std::string Limit(const std::vector<Token>& t, size_t i, ScriptLine& line) {
    line.value = kDefaultWaitLimitMs;
    if (i >= t.size())
        return {};
    auto ms = Number(t, i);
    if (!ms || *ms < 0)
        return "the limit must be milliseconds";
    line.value = *ms;
    return Arity(t, i, i);
}

std::string ParseWaitFor(const std::vector<Token>& t, ScriptLine& line) {
    if (t.size() < 2 || (t[1].text != "graphics" && t[1].text != "text"))
        return "wait-for needs graphics or text";
    line.graphics = t[1].text == "graphics";
    return Limit(t, 2, line);
}

std::string ParseWaitExit(const std::vector<Token>& t, ScriptLine& line) {
    return Limit(t, 1, line);
}

std::string ParseClose(const std::vector<Token>& t, ScriptLine& line) {
    std::string wrong = Limit(t, 1, line);
    // Limit has just filled in the general default, so the shorter one for close must be set after
    // it, and only when no limit was given.
    if (t.size() == 1)
        line.value = kDefaultCloseLimitMs;
    return wrong;
}

std::string ParseNothing(const std::vector<Token>& t, ScriptLine&) {
    return t.size() == 1 ? "" : t[0].text + " takes nothing after it";
}

std::string ParseExpectPixel(const std::vector<Token>& t, ScriptLine& line) {
    auto x = Number(t, 1), y = Number(t, 2), index = Number(t, 3);
    if (!x || !y || !index || t.size() != 4)
        return "expect-pixel needs X Y INDEX";
    line.x = *x;
    line.y = *y;
    line.value = *index;
    return {};
}

struct VerbEntry {
    const char* name;
    ScriptVerb verb;
    ArgumentParser parse;
};
// Names match exactly, case included. A parser shared by several verbs relies on line.verb being
// set before it is called.
constexpr VerbEntry kVerbs[] = {
    {"wait", ScriptVerb::Wait, ParseWait},
    {"move", ScriptVerb::Move, ParseXY},
    {"press", ScriptVerb::Press, ParseButton},
    {"release", ScriptVerb::Release, ParseButton},
    {"click", ScriptVerb::Click, ParseXY},
    {"dblclick", ScriptVerb::DblClick, ParseXY},
    {"key", ScriptVerb::Key, ParseKey},
    {"type", ScriptVerb::Type, ParseQuoted},
    {"shift", ScriptVerb::Shift, ParseShift},
    {"toggle", ScriptVerb::Toggle, ParseToggle},
    {"wait-for", ScriptVerb::WaitFor, ParseWaitFor},
    {"wait-exit", ScriptVerb::WaitExit, ParseWaitExit},
    {"shot", ScriptVerb::Shot, ParseFile},
    {"dump-text", ScriptVerb::DumpText, ParseFile},
    {"expect-pixel", ScriptVerb::ExpectPixel, ParseExpectPixel},
    {"expect-text", ScriptVerb::ExpectText, ParseQuoted},
    {"close", ScriptVerb::Close, ParseClose},
    {"stop", ScriptVerb::Stop, ParseNothing},
};

} // namespace

bool ParseScript(std::string_view script, std::vector<ScriptLine>* lines, std::string* error) {
    int number = 0;
    while (!script.empty()) {
        size_t end = script.find('\n');
        // Without a newline end is npos, and substr then takes all that is left, so the last line
        // needs no newline.
        std::string_view text = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        // Counted before blank and comment lines are skipped, so that the numbers agree with the
        // file.
        ++number;
        std::vector<Token> tokens;
        std::string wrong;
        if (!Tokenize(text, &tokens))
            wrong = "unterminated quote";
        else if (tokens.empty())
            continue;
        const VerbEntry* entry = nullptr;
        // The test of wrong comes first because an unterminated quote can leave tokens empty, and
        // tokens[0] must not be read then.
        for (const VerbEntry& v : kVerbs)
            if (wrong.empty() && !tokens[0].quoted && tokens[0].text == v.name)
                entry = &v;
        ScriptLine line;
        line.line_number = number;
        if (wrong.empty() && !entry)
            wrong = "unknown command '" + tokens[0].text + "'";
        if (wrong.empty()) {
            line.verb = entry->verb;
            wrong = entry->parse(tokens, line);
        }
        if (!wrong.empty()) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + wrong + ": " + std::string(text);
            return false;
        }
        // Reached only by a line that parsed whole; earlier contents of lines are kept.
        lines->push_back(std::move(line));
    }
    return true;
}

} // namespace machine
