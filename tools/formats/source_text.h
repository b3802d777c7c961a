#pragma once
// The common lexical layer of the readable data sources: lines of words and
// quoted strings, "#" comments to the end of the line, and messages that name
// the file and line.

#include "platform/formats/bytes.h"
#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

struct Token {
    enum class Kind { word, string };
    Kind kind = Kind::word;
    std::string text; // a string token holds its bytes with the escapes resolved
};

struct SourceLine {
    int number = 0; // 1-based
    std::vector<Token> tokens;
    bool has_comment = false;
    std::string comment; // the text after "#", blanks trimmed
};

// Splits a source into its lines that hold tokens; lines with only blanks or a
// comment are dropped. Strings are "..." with the escapes \" \\ \n \t and \xHH.
// A carriage return before a line end is ignored.
Result<std::vector<SourceLine>> ReadSourceLines(std::string_view text, std::string_view file);

// "file:line: message".
std::string SourceError(std::string_view file, int line, std::string_view message);

// A string written back as a source token, with escapes where needed.
std::string QuoteString(std::string_view bytes);

// Whole decimal number within [low, high]; false for anything else.
bool ParseInteger(std::string_view word, long low, long high, long* value);

// The index an "# N ..." comment claims, or -1 when the comment does not start
// with a number.
long CommentIndex(const SourceLine& line);

// Checks a line's index comment against its real index; empty when it agrees
// or there is none.
std::string CheckIndexComment(const SourceLine& line, long index, std::string_view file,
                              std::string_view what);

// A plain DOS file name: one to eight characters, optionally a dot and up to
// three more, of letters, digits, "-", "_" and "!". `upper_only` refuses
// lower-case letters.
bool IsDosName(std::string_view name, bool upper_only = false);

// The lines of a text, each of which must end with a line feed.
Result<std::vector<std::string_view>> SplitLines(std::string_view text, std::string_view file);

// Palette index names, in index order ("black" ... "white").
std::string_view ColourName(int index);
// A colour given by name (any case) or by its number 0 to 15; -1 otherwise.
int ParseColour(std::string_view word);

} // namespace formats
