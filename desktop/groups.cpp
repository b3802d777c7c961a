/*
 * Keeps the group shown on the desktop in step with its .GRP file and moves between nested groups.
 * The shared state is in Desk(): the group with its entries and selection, and the path whose
 * GroupLevel picks the file that GroupWrite writes. GroupLoad only appends, so a change of group
 * has to write, clear and then load, with the path still naming the old group while it is written.
 * IsGroupFileName guards loading as well as writing, so a path or entry naming another kind of
 * file is neither read as a group nor replaced.
 */
#include "desktop/groups.h"

#include "desktop/desktop.h"
#include "desktop/launch.h"
#include "platform/base/text.h"
#include "platform/dos/dos.h"
#include "platform/formats/group_file.h"
#include "platform/formats/item_file.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"

namespace desktop {

namespace {

// A group or item file's title and icon file; false when the file cannot be
// opened.
bool ReadTitleAndIcon(std::string_view file_name, std::string& title, std::string& icon) {
    std::optional<std::string> text = ReadTextFile(file_name);
    formats::TitleAndIcon read =
        text ? formats::TitleAndIconFromText(*text) : formats::TitleAndIcon{};
    // Both strings are overwritten even when the file cannot be opened, so a caller's earlier
    // values do not survive a failure.
    title = std::move(read.title);
    icon = std::move(read.icon_file);
    return text.has_value();
}

bool ValidNameCharacter(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test against the
    // space; as unsigned they pass.
    unsigned char u = static_cast<unsigned char>(c);
    return u > ' ' && std::string_view("\"*+,./:;<=>?[\\]|").find(c) == std::string_view::npos &&
           u != 0x7F;
}

// The group is already on the way from the top group to here.
bool OnGroupStack(const GroupPath& p, std::string_view name) {
    // The current level counts too, so a group that lists itself is found. The second bound keeps
    // an oversized GroupLevel from reading past the stack.
    for (int level = 0; level <= p.GroupLevel && level < kMaxGroupLevels; ++level)
        if (base::SameIgnoringCase(p.GroupStack[level], name))
            return true;
    return false;
}

void TooManyEntries() {
    toolkit::MessageBox(
        {"Karvel", "", "This group holds more than 100 items.", "Only the first 100 are shown."});
}

// Puts the entries a group file lists on the desktop, in file order: a
// group that cannot be opened and an item whose file is missing are left
// out, and entries past the limit are kept as lines to write back.
struct Loader {
    Group& group;
    // Lives as long as one load, so a group with many surplus entries shows the message once.
    bool warned = false;

    bool Full() {
        if (group.EntryCount() < kMaxEntries)
            return false;
        if (!warned)
            TooManyEntries();
        warned = true;
        return true;
    }

    void Add(const formats::GroupFileEntry& e) {
        // A back entry names its icon file directly and has a fixed label, so there is no item
        // file to read.
        if (e.kind == formats::GroupEntryKind::back) {
            if (!Full())
                group.entries.push_back({KindBack, e.file_name, e.x, e.y,
                                         IconCreate(e.file_name, "Previous Group", e.x, e.y)});
            return;
        }
        int kind = e.kind == formats::GroupEntryKind::group ? KindGroup : KindProgram;
        std::string title, icon_file;
        if (kind == KindGroup && !IsGroupFileName(e.file_name))
            return; // a group that cannot be opened, as a missing one
        if (!ReadTitleAndIcon(e.file_name, title, icon_file))
            return;
        // Tested only after the entry's file has been read, so a missing item neither raises the
        // message nor leaves a line behind.
        if (Full()) {
            // The line is rebuilt from the parsed fields, as in "CALC.PGM 100 60", and kept by
            // kind so that it can go back under its own section.
            std::string line = e.file_name + " " + std::to_string(e.x) + " " + std::to_string(e.y);
            (kind == KindGroup ? group.extra_groups : group.extra_programs).push_back(line);
            return;
        }
        group.entries.push_back(
            {kind, e.file_name, e.x, e.y, IconCreate(icon_file, title, e.x, e.y)});
    }
};

formats::GroupEntryKind FileKind(int kind) {
    return kind == KindBack    ? formats::GroupEntryKind::back
           : kind == KindGroup ? formats::GroupEntryKind::group
                               : formats::GroupEntryKind::program;
}

// The entries of one kind as the file lists them, at their current places
// when `current_places`.
std::vector<formats::GroupFileEntry> Listed(const Group& group, int kind, bool current_places) {
    std::vector<formats::GroupFileEntry> out;
    for (const GroupEntry& e : group.entries) {
        if (e.kind != kind)
            continue;
        // An icon loaded at x 100 and dragged 50 to the right gives 150 with current_places and
        // 100 without. An entry that has no icon falls back to its loaded place.
        int x = current_places && e.icon ? e.icon->x : e.loadedX;
        int y = current_places && e.icon ? e.icon->y : e.loadedY;
        out.push_back({FileKind(kind), e.fileName, x, y});
    }
    return out;
}

} // namespace

bool IsGroupFileName(std::string_view name) {
    // For GAMES.GRP the dot is at 5 and the size is 9, which leaves exactly three characters after
    // it. A second dot, a colon or a backslash is refused by the character test, which skips only
    // this first dot.
    size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 8 || name.size() != dot + 4)
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (i != dot && !ValidNameCharacter(name[i]))
            return false;
    // DOS takes a name such as PRN.GRP for the device whatever its extension, so the form of the
    // name alone is not enough.
    return UpperCase(name.substr(dot)) == ".GRP" && !dos::IsDeviceName(name);
}

void GroupPathRepair(GroupPath& path) {
    if (!IsGroupFileName(path.GroupStack[0])) {
        // The lower levels were reached through the top one, so they are dropped with it.
        path.GroupStack[0] = "KVMAIN.GRP";
        path.GroupLevel = 0;
        return;
    }
    for (int level = 1; level <= path.GroupLevel && level < kMaxGroupLevels; ++level) {
        // The copy ends one level higher, so the name is compared with those above it and not with
        // itself.
        GroupPath above = path;
        above.GroupLevel = level - 1;
        if (!IsGroupFileName(path.GroupStack[level]) ||
            OnGroupStack(above, path.GroupStack[level])) {
            // Names below the cut stay in the array; GroupLevel alone says how much of it counts.
            path.GroupLevel = level - 1;
            return;
        }
    }
}

void GroupLoad(std::string_view group_file) {
    if (!IsGroupFileName(group_file))
        return;
    std::optional<std::string> text = ReadTextFile(group_file);
    if (!text)
        return;
    // Bound to the live desktop group, so entries and icons appear there as they are read.
    Loader loader{Desk().group};
    for (const formats::GroupFileEntry& e : formats::GroupEntriesFromText(*text))
        loader.Add(e);
}

bool GroupWrite() {
    DesktopState& d = Desk();
    const GroupPath& p = d.path;
    const std::string& name = p.GroupStack[p.GroupLevel];
    if (!IsGroupFileName(name))
        return true; // nothing of a group to keep there, and another kind of file
    const Group& g = d.group;
    bool current_places = d.settings.SaveChanges != 0;
    formats::GroupFile file;
    if (p.GroupLevel > 0) {
        // Setting the title, even to an empty one, marks the file as a sub-group with a header;
        // the top group leaves it unset.
        file.title.emplace();
        // Group does not hold its own title and icon, so they are taken from the file as it now
        // stands. This has to come before the file is opened for replacing.
        ReadTitleAndIcon(name, *file.title, file.icon_file);
        std::vector<formats::GroupFileEntry> back = Listed(g, KindBack, current_places);
        if (!back.empty())
            file.back = back.front();
    }
    file.programs = Listed(g, KindProgram, current_places);
    file.groups = Listed(g, KindGroup, current_places);
    file.extra_programs = g.extra_programs;
    file.extra_groups = g.extra_groups;
    dos::File* out = dos::OpenReplacing(name, "wt");
    if (!out)
        return false;
    dos::fputs(formats::GroupText(file), out);
    return dos::fclose(out) == 0;
}

// Leaves SelectedEntry alone, so a caller that loads another group resets it, as GroupOpenEntry
// does.
void GroupClear() {
    Group& g = Desk().group;
    for (GroupEntry& e : g.entries)
        IconFree(e.icon);
    g.entries.clear();
    g.extra_programs.clear();
    g.extra_groups.clear();
    // The pointer is hidden while the field is painted, so that it is not drawn over and does not
    // later restore stale background.
    toolkit::MouseHide();
    PaintDesktop();
    toolkit::MouseShow();
}

void GroupOpenEntry(int index) {
    DesktopState& d = Desk();
    Group& g = d.group;
    GroupPath& p = d.path;
    if (index < 0 || index >= g.EntryCount())
        return;
    switch (g.entries[index].kind) {
    case KindGroup: {
        // The next level has to be a valid index of GroupStack, so the last level that can be
        // entered is kMaxGroupLevels - 1.
        if (p.GroupLevel + 1 >= kMaxGroupLevels) {
            toolkit::MessageBox({"Karvel", "", "Groups nest at most 13 levels deep.",
                                 "This group cannot be opened."});
            return;
        }
        // Copied, because GroupClear destroys the entry before the name is used for loading and
        // for the path.
        std::string name = g.entries[index].fileName;
        if (!IsGroupFileName(name))
            return;
        if (OnGroupStack(p, name)) {
            toolkit::MessageBox({"Karvel", "",
                                 UpperCase(name) + " is already open on the way here.",
                                 "A group cannot be entered from inside itself."});
            return;
        }
        // Written before the level changes, since GroupWrite takes its file name from the path.
        GroupWrite();
        GroupClear();
        g.SelectedEntry = -1;
        GroupLoad(name);
        ++p.GroupLevel;
        p.GroupStack[p.GroupLevel] = name;
        break;
    }
    case KindProgram:
        LaunchItem(index);
        break;
    case KindBack:
        GroupWrite();
        GroupClear();
        g.SelectedEntry = -1;
        if (p.GroupLevel > 0) {
            // The group being left is already written under its own level; only now may the path
            // point to the one above.
            --p.GroupLevel;
            GroupLoad(p.GroupStack[p.GroupLevel]);
        }
        break;
    }
}

void GroupSelect(int index) {
    Group& g = Desk().group;
    // The old highlight goes first, whatever the new index is. An index out of range therefore
    // removes the highlight but leaves SelectedEntry as it was.
    if (g.SelectedEntry >= 0 && g.SelectedEntry < g.EntryCount() && g.entries[g.SelectedEntry].icon)
        IconUnhighlight(*g.entries[g.SelectedEntry].icon);
    if (index >= 0 && index < g.EntryCount() && g.entries[index].icon) {
        IconHighlight(*g.entries[index].icon);
        g.SelectedEntry = index;
    }
}

bool ProgramItemRead(std::string_view pgm_file, ProgramItem& item) {
    std::optional<std::string> text = ReadTextFile(pgm_file);
    if (!text)
        return false;
    // Assigned only after a successful read, so a failure leaves the caller's item unchanged.
    item = formats::ProgramItemFromText(*text);
    return true;
}

} // namespace desktop
