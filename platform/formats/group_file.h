#pragma once
// Group files (.GRP): text files the desktop reads and writes in text mode.
//
// For a group below the top one its title, its icon file and an empty line,
// then optionally "[BACK]", the back icon, "X Y", "*" and an empty line; then
// always "[PROGRAMS]" with one "NAME.PGM X Y" line per item, "*", an empty
// line, "[GROUPS]" with one "NAME.GRP X Y" line per group, "*", an empty line
// and "*END*". The desktop's writer writes this, its loader reads back what
// it can from any text, and the build's checker holds a source to it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kMaxGroupEntries = 100;
inline constexpr size_t kGroupTextLimit = 127;    // a title; the loader's words
inline constexpr size_t kEntryFileNameLimit = 12; // an entry's file, an icon file

// The words that start a section or end the file wherever the loader meets
// them, even inside a title.
inline constexpr std::string_view kBackSection = "[BACK]";
inline constexpr std::string_view kProgramsSection = "[PROGRAMS]";
inline constexpr std::string_view kGroupsSection = "[GROUPS]";
inline constexpr std::string_view kGroupFileEnd = "*END*";
inline constexpr std::string_view kGroupSectionWords[] = {kBackSection, kProgramsSection,
                                                          kGroupsSection, kGroupFileEnd};

enum class GroupEntryKind { program, group, back };

// One entry as the loader takes it: the back entry's file is its icon file.
struct GroupFileEntry {
    GroupEntryKind kind = GroupEntryKind::program;
    std::string file_name;
    int x = 0, y = 0;
    bool operator==(const GroupFileEntry&) const = default;
};

// What the writer writes.
struct GroupFile {
    // Below the top group: the title and the icon file lead the file.
    std::optional<std::string> title;
    std::string icon_file;
    std::optional<GroupFileEntry> back;
    std::vector<GroupFileEntry> programs, groups;
    // Whole lines kept as a hand-made file had them, after each section's
    // entries (a group holds at most kMaxGroupEntries on the desktop).
    std::vector<std::string> extra_programs, extra_groups;
};

std::string GroupText(const GroupFile& group);

// A new group's body: its way back and two empty sections.
inline constexpr std::string_view kNewGroupBody = "[BACK]\nBACK.ICN\n50 50\n\n"
                                                  "[PROGRAMS]\n*\n\n[GROUPS]\n*\n\n*END*\n";
// Everything of a group's text below its title and icon lines: from the
// first line holding a section ("[BACK]", or "[PROGRAMS]" or "[GROUPS]" in a
// file without a back entry) through the first later line holding "*END*",
// however many lines that is, ending with a line feed. A text without any
// section gets kNewGroupBody, so that a changed group still has its way back.
std::string GroupBodyFromText(std::string_view text);
// A group below the top one: its title, its icon file, an empty line and the
// body.
std::string TitledGroupText(std::string_view title, std::string_view icon_file,
                            std::string_view body);
// The entries of any text (as a text-mode read gives it), in file order:
// sections are found by a case-blind match anywhere in a word, each ends at
// the first word holding "*", names are upper-cased and cut to 12, and a
// missing number reads 0. The caller decides which entries it can show.
std::vector<GroupFileEntry> GroupEntriesFromText(std::string_view text);
// The files a group lists, as deleting a group takes them: whole names,
// upper-cased, from its two sections only, up to the first word holding
// "*END*".
struct GroupListing {
    std::vector<std::string> programs;
    std::vector<std::string> groups;
};
GroupListing GroupListingFromText(std::string_view text);
// A group or item file's first line (its title, cut to 127) and the next
// word (its icon file, cut to 12).
struct TitleAndIcon {
    std::string title;
    std::string icon_file;
};
TitleAndIcon TitleAndIconFromText(std::string_view text);

} // namespace formats
