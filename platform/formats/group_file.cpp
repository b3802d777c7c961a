/*
 * Writes groups as text and reads such text back in ways that differ by use. The entry reader
 * walks words through Loader and keeps coordinates, the listing reader keeps only names, and the
 * body reader copies raw lines without parsing them. Each call makes its own TextCursor over the
 * text it is given, so nothing carries over from one call to the next.
 */
#include "platform/formats/group_file.h"

#include "platform/base/text.h"
#include "platform/formats/text_reading.h"

namespace formats {

namespace {

struct Loader {
    TextCursor in;
    std::vector<GroupFileEntry> entries;
    std::string word;

    // Leaves its result in `word`, which Run and Section both test. The cut comes before any
    // match, so a marker past the limit inside a very long word is not seen.
    bool NextUpper() {
        if (!in.Word(word))
            return false;
        CutTo(word, kGroupTextLimit);
        word = base::UpperCase(word);
        return true;
    }
    int Number() {
        std::string w;
        return in.Word(w) ? WordValue(w) : 0;
    }

    // Reads into a string of its own so that `word` still holds the section word when Run goes on
    // with its tests. The "*" that closes this part is left for Run, which passes over it because
    // it matches no section.
    void Back() {
        std::string icon_file;
        if (!in.Word(icon_file))
            return;
        CutTo(icon_file, kEntryFileNameLimit);
        int x = Number();
        int y = Number();
        entries.push_back({GroupEntryKind::back, icon_file, x, y});
    }

    // Returns with the closing word still in `word`, for Run to look at. Only "*" ends the
    // section: a "[GROUPS]" met before one is taken as an entry's name.
    void Section(GroupEntryKind kind) {
        while (NextUpper()) {
            if (Contains(word, "*"))
                return;
            // A long name is cut without regard to its extension: "LONGFILENAME.PGM" becomes
            // "LONGFILENAME".
            std::string name = word.substr(0, kEntryFileNameLimit);
            int x = Number();
            int y = Number();
            entries.push_back({kind, name, x, y});
        }
    }

    // The tests are separate and not an else chain, because Section changes `word`. With
    // "[PROGRAMS] A.PGM 1 2 *END*" Section stops at "*END*", and the last test then sees that same
    // word and ends the walk.
    void Run() {
        while (NextUpper()) {
            if (Contains(word, kBackSection))
                Back();
            if (Contains(word, kProgramsSection))
                Section(GroupEntryKind::program);
            if (Contains(word, kGroupsSection))
                Section(GroupEntryKind::group);
            if (Contains(word, kGroupFileEnd))
                return;
        }
    }
};

// "NAME X Y" as printf's "%s %d %d" puts it.
std::string EntryLine(const GroupFileEntry& e) {
    return std::string(PrintedText(e.file_name)) + " " + std::to_string(e.x) + " " +
           std::to_string(e.y) + "\n";
}

// The extra lines go before the "*", so a reader meets them as part of the same section.
std::string SectionText(std::string_view header, const std::vector<GroupFileEntry>& entries,
                        const std::vector<std::string>& extra) {
    std::string out = std::string(header) + "\n";
    for (const GroupFileEntry& e : entries)
        out += EntryLine(e);
    for (const std::string& line : extra)
        out += std::string(PrintedText(line)) + "\n";
    return out + "*\n\n";
}

// One section's entry words up to its "*" word; true when that word ended
// the file as well (a section without its own "*").
bool ListSection(TextCursor& in, std::vector<std::string>& names) {
    // The two words after a name are its coordinates, passed over unread. A name at the very end
    // of the text is kept even when they are missing.
    std::string word, position;
    while (in.Word(word)) {
        word = base::UpperCase(word);
        if (Contains(word, "*"))
            return Contains(word, kGroupFileEnd);
        in.Word(position);
        in.Word(position);
        names.push_back(word);
    }
    // Running out of text counts as the end of the file too, so the caller stops.
    return true;
}

// One line with its line end, however long; false at the end of the text.
bool ReadWholeLine(TextCursor& in, std::string& line) {
    line.clear();
    for (int c = in.Get(); c != kEndOfText; c = in.Get()) {
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            return true;
    }
    // A last line without a line feed still counts as a line; only a read that found nothing
    // reports the end.
    return !line.empty();
}

// Matches on an upper-cased copy, so the line itself is kept as it was written.
bool HoldsSection(const std::string& line) {
    std::string upper = base::UpperCase(line);
    return Contains(upper, kBackSection) || Contains(upper, kProgramsSection) ||
           Contains(upper, kGroupsSection);
}

} // namespace

std::string GroupText(const GroupFile& g) {
    std::string out;
    // The title decides whether there is a heading: without one, `icon_file` and `back` are not
    // written even if they are set.
    if (g.title) {
        out += std::string(PrintedText(*g.title)) + "\n" + std::string(PrintedText(g.icon_file)) +
               "\n\n";
        if (g.back)
            out += std::string(kBackSection) + "\n" + std::string(PrintedText(g.back->file_name)) +
                   "\n" + std::to_string(g.back->x) + " " + std::to_string(g.back->y) + "\n*\n\n";
    }
    out += SectionText(kProgramsSection, g.programs, g.extra_programs);
    out += SectionText(kGroupsSection, g.groups, g.extra_groups);
    return out + std::string(kGroupFileEnd) + "\n";
}

std::string GroupBodyFromText(std::string_view text) {
    TextCursor in{text};
    std::string body, line;
    bool keeping = false;
    while (ReadWholeLine(in, line)) {
        // True only for the line that opens the body. Lines before it are dropped, and the end
        // test below skips it, so an "*END*" on the opening line does not stop the copy.
        bool first = !keeping && HoldsSection(line);
        keeping = keeping || first;
        if (!keeping)
            continue;
        body += line;
        // The end is matched in its case, as the editor always did.
        if (!first && Contains(line, kGroupFileEnd))
            break;
    }
    if (body.empty())
        return std::string(kNewGroupBody);
    if (body.back() != '\n')
        body += '\n';
    return body;
}

std::string TitledGroupText(std::string_view title, std::string_view icon_file,
                            std::string_view body) {
    return std::string(title) + "\n" + std::string(icon_file) + "\n\n" + std::string(body);
}

std::vector<GroupFileEntry> GroupEntriesFromText(std::string_view text) {
    Loader loader{{text}, {}, {}};
    loader.Run();
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // list would be copied.
    return std::move(loader.entries);
}

// Unlike the loader, ListSection consumes the closing word, so its result has to say whether that
// word also ended the file. A section that appears twice adds to the same list.
GroupListing GroupListingFromText(std::string_view text) {
    TextCursor in{text};
    GroupListing listed;
    std::string word;
    bool ended = false;
    while (!ended && in.Word(word)) {
        word = base::UpperCase(word);
        if (Contains(word, kProgramsSection))
            ended = ListSection(in, listed.programs);
        else if (Contains(word, kGroupsSection))
            ended = ListSection(in, listed.groups);
        else if (Contains(word, kGroupFileEnd))
            ended = true;
    }
    return listed;
}

TitleAndIcon TitleAndIconFromText(std::string_view text) {
    TextCursor in{text};
    TitleAndIcon out;
    in.RestOfLine(out.title, kGroupTextLimit);
    if (in.Word(out.icon_file))
        CutTo(out.icon_file, kEntryFileNameLimit);
    return out;
}

} // namespace formats
