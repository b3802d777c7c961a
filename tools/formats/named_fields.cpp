/*
 * Reads and writes sources made of "Name value" lines, driven by a caller's table of fields. The
 * parser looks each name up in the table and stores its value at the field's position, so the
 * result follows the table and not the source. The writer takes values in that same order.
 */
#include "tools/formats/named_fields.h"

#include "tools/formats/source_text.h"

#include <algorithm>

namespace formats {

// Returns one value for each field or the first error found. Lines are checked in source order;
// missing names are looked for only after all lines have passed.
Result<std::vector<long>> ParseNamedFields(std::string_view text, std::string_view file,
                                           std::span<const NamedField> fields) {
    using FieldsResult = Result<std::vector<long>>;
    auto lines = ReadSourceLines(text, file);
    if (!lines) {
        return FieldsResult::Fail(lines.error);
    }
    std::vector<long> values(fields.size());
    // Holds the line on which each field was given. Zero can mean "not yet", because line numbers
    // start at 1.
    std::vector<int> seen_on(fields.size(), 0);
    for (const SourceLine& line : *lines.value) {
        const std::string& name = line.tokens[0].text;
        size_t f = 0;
        while (f < fields.size() && fields[f].name != name) {
            ++f;
        }
        if (f == fields.size()) {
            return FieldsResult::Fail(
                SourceError(file, line.number, "unknown name '" + name + "'"));
        }
        if (seen_on[f] != 0) {
            return FieldsResult::Fail(SourceError(file, line.number,
                                                  name + " given twice (first on line " +
                                                      std::to_string(seen_on[f]) + ")"));
        }
        if (line.tokens.size() != 2) {
            return FieldsResult::Fail(SourceError(file, line.number, name + " needs one value"));
        }
        const std::string& word = line.tokens[1].text;
        long v = 0;
        // For a colour, low and high are ignored and ParseColour's -1 marks failure. Otherwise
        // ParseInteger applies the range, both ends included.
        bool ok = fields[f].colour ? (v = ParseColour(word)) >= 0
                                   : ParseInteger(word, fields[f].low, fields[f].high, &v);
        // The kind is tested too, so a quoted value is refused even when its text would be valid.
        if (!ok || line.tokens[1].kind != Token::Kind::word) {
            std::string expected = fields[f].colour ? "a colour (0 to 15 or its name)"
                                                    : std::to_string(fields[f].low) + " to " +
                                                          std::to_string(fields[f].high);
            return FieldsResult::Fail(
                SourceError(file, line.number, name + " '" + word + "' is not " + expected));
        }
        values[f] = v;
        seen_on[f] = line.number;
    }
    for (size_t f = 0; f < fields.size(); ++f) {
        if (seen_on[f] == 0) {
            int last = lines.value->empty() ? 1 : lines.value->back().number;
            return FieldsResult::Fail(
                SourceError(file, last, std::string(fields[f].name) + " is missing"));
        }
    }
    return FieldsResult::Ok(std::move(values));
}

std::string NamedFieldsSource(std::span<const NamedField> fields, std::span<const long> values) {
    std::string out;
    // Stops at the shorter of the two spans, so surplus fields or values are left out.
    for (size_t f = 0; f < fields.size() && f < values.size(); ++f) {
        std::string row(fields[f].name);
        // Values start in column 18, and the + 1 keeps a blank after longer names: a name of 20
        // characters gives a row of 21.
        row.resize(std::max<size_t>(row.size() + 1, 18), ' ');
        // ColourName is empty for an index outside 0 to 15, and the number is then written
        // instead. Index 3 gives "cyan".
        std::string_view name = fields[f].colour ? ColourName(static_cast<int>(values[f])) : "";
        row += name.empty() ? std::to_string(values[f]) : std::string(name);
        out += row + "\n";
    }
    return out;
}

} // namespace formats
