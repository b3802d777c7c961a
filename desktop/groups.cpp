#include "desktop/groups.h"

#include "desktop/desktop.h"
#include "desktop/launch.h"
#include "platform/base/text.h"
#include "platform/dos/dos.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"

namespace desktop {

namespace {

// A group or item file's first line (its title) and the next word (its icon
// file); false when the file cannot be opened.
bool ReadTitleAndIcon(std::string_view file_name, std::string& title, std::string& icon) {
    title.clear();
    icon.clear();
    dos::File* file = dos::fopen(file_name, "rt");
    if (!file)
        return false;
    ReadRestOfLine(file, title);
    if (dos::ReadWord(file, icon))
        CutTo(icon, kFileNameLimit);
    dos::fclose(file);
    return true;
}

bool ValidNameCharacter(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > ' ' && std::string_view("\"*+,./:;<=>?[\\]|").find(c) == std::string_view::npos &&
           u != 0x7F;
}

// The group is already on the way from the top group to here.
bool OnGroupStack(const GroupPath& p, std::string_view name) {
    for (int level = 0; level <= p.GroupLevel && level < kMaxGroupLevels; ++level)
        if (base::SameIgnoringCase(p.GroupStack[level], name))
            return true;
    return false;
}

void TooManyEntries() {
    toolkit::MessageBox(
        {"Karvel", "", "This group holds more than 100 items.", "Only the first 100 are shown."});
}

struct Loader {
    dos::File* file;
    Group& group;
    std::string word;
    bool warned = false;

    bool NextUpper() {
        if (!dos::ReadWord(file, word))
            return false;
        CutTo(word, kTextLimit);
        word = UpperCase(word);
        return true;
    }
    int Number() {
        std::string w;
        return dos::ReadWord(file, w) ? WordValue(w) : 0;
    }
    bool Full() {
        if (group.EntryCount() < kMaxEntries)
            return false;
        if (!warned)
            TooManyEntries();
        warned = true;
        return true;
    }

    void Back() {
        std::string icon_file;
        if (!dos::ReadWord(file, icon_file))
            return;
        CutTo(icon_file, kFileNameLimit);
        int x = Number();
        int y = Number();
        if (Full())
            return;
        GroupEntry entry{KindBack, icon_file, x, y, IconCreate(icon_file, "Previous Group", x, y)};
        group.entries.push_back(std::move(entry));
    }

    void Section(int kind, std::vector<std::string>& extra) {
        while (NextUpper()) {
            if (Contains(word, "*"))
                return;
            std::string name = word.substr(0, kFileNameLimit);
            int x = Number();
            int y = Number();
            std::string title, icon_file;
            if (kind == KindGroup && !IsGroupFileName(name))
                continue; // a group that cannot be opened, as a missing one
            if (!ReadTitleAndIcon(name, title, icon_file))
                continue;
            if (Full()) {
                extra.push_back(name + " " + std::to_string(x) + " " + std::to_string(y));
                continue;
            }
            GroupEntry entry{kind, name, x, y, IconCreate(icon_file, title, x, y)};
            group.entries.push_back(std::move(entry));
        }
    }

    void Run() {
        while (NextUpper()) {
            if (Contains(word, "[BACK]"))
                Back();
            if (Contains(word, "[PROGRAMS]"))
                Section(KindProgram, group.extra_programs);
            if (Contains(word, "[GROUPS]"))
                Section(KindGroup, group.extra_groups);
            if (Contains(word, "*END*"))
                return;
        }
    }
};

void WriteEntries(dos::File* file, const Group& group, int kind, bool current_places) {
    for (const GroupEntry& e : group.entries) {
        if (e.kind != kind)
            continue;
        int x = current_places && e.icon ? e.icon->x : e.loadedX;
        int y = current_places && e.icon ? e.icon->y : e.loadedY;
        dos::fprintf(file, "%s %d %d\n", e.fileName.c_str(), x, y);
    }
    for (const std::string& line : kind == KindProgram ? group.extra_programs : group.extra_groups)
        dos::fprintf(file, "%s\n", line.c_str());
}

} // namespace

bool IsGroupFileName(std::string_view name) {
    size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 8 || name.size() != dot + 4)
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (i != dot && !ValidNameCharacter(name[i]))
            return false;
    return UpperCase(name.substr(dot)) == ".GRP" && !dos::IsDeviceName(name);
}

void GroupPathRepair(GroupPath& path) {
    if (!IsGroupFileName(path.GroupStack[0])) {
        path.GroupStack[0] = "KVMAIN.GRP";
        path.GroupLevel = 0;
        return;
    }
    for (int level = 1; level <= path.GroupLevel && level < kMaxGroupLevels; ++level) {
        GroupPath above = path;
        above.GroupLevel = level - 1;
        if (!IsGroupFileName(path.GroupStack[level]) ||
            OnGroupStack(above, path.GroupStack[level])) {
            path.GroupLevel = level - 1;
            return;
        }
    }
}

void GroupLoad(std::string_view group_file) {
    if (!IsGroupFileName(group_file))
        return;
    dos::File* file = dos::fopen(group_file, "rt");
    if (!file)
        return;
    Loader loader{file, Desk().group, {}};
    loader.Run();
    dos::fclose(file);
}

bool GroupWrite() {
    DesktopState& d = Desk();
    const GroupPath& p = d.path;
    const std::string& name = p.GroupStack[p.GroupLevel];
    if (!IsGroupFileName(name))
        return true; // nothing of a group to keep there, and another kind of file
    std::string title, icon;
    if (p.GroupLevel > 0)
        ReadTitleAndIcon(name, title, icon);
    dos::File* file = dos::OpenReplacing(name, "wt");
    if (!file)
        return false;
    const Group& g = d.group;
    if (p.GroupLevel > 0) {
        dos::fprintf(file, "%s\n%s\n\n", title.c_str(), icon.c_str());
        for (const GroupEntry& e : g.entries) {
            if (e.kind != KindBack)
                continue;
            int x = d.settings.SaveChanges && e.icon ? e.icon->x : e.loadedX;
            int y = d.settings.SaveChanges && e.icon ? e.icon->y : e.loadedY;
            dos::fprintf(file, "[BACK]\n%s\n%d %d\n*\n\n", e.fileName.c_str(), x, y);
            break;
        }
    }
    dos::fprintf(file, "[PROGRAMS]\n");
    WriteEntries(file, g, KindProgram, d.settings.SaveChanges != 0);
    dos::fprintf(file, "*\n\n");
    dos::fprintf(file, "[GROUPS]\n");
    WriteEntries(file, g, KindGroup, d.settings.SaveChanges != 0);
    dos::fprintf(file, "*\n\n");
    dos::fprintf(file, "*END*\n");
    return dos::fclose(file) == 0;
}

void GroupClear() {
    Group& g = Desk().group;
    for (GroupEntry& e : g.entries)
        IconFree(e.icon);
    g.entries.clear();
    g.extra_programs.clear();
    g.extra_groups.clear();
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
        if (p.GroupLevel + 1 >= kMaxGroupLevels) {
            toolkit::MessageBox({"Karvel", "", "Groups nest at most 13 levels deep.",
                                 "This group cannot be opened."});
            return;
        }
        std::string name = g.entries[index].fileName;
        if (!IsGroupFileName(name))
            return;
        if (OnGroupStack(p, name)) {
            toolkit::MessageBox({"Karvel", "",
                                 UpperCase(name) + " is already open on the way here.",
                                 "A group cannot be entered from inside itself."});
            return;
        }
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
            --p.GroupLevel;
            GroupLoad(p.GroupStack[p.GroupLevel]);
        }
        break;
    }
}

void GroupSelect(int index) {
    Group& g = Desk().group;
    if (g.SelectedEntry >= 0 && g.SelectedEntry < g.EntryCount() && g.entries[g.SelectedEntry].icon)
        IconUnhighlight(*g.entries[g.SelectedEntry].icon);
    if (index >= 0 && index < g.EntryCount() && g.entries[index].icon) {
        IconHighlight(*g.entries[index].icon);
        g.SelectedEntry = index;
    }
}

bool ProgramItemRead(std::string_view pgm_file, ProgramItem& item) {
    dos::File* file = dos::fopen(pgm_file, "rt");
    if (!file)
        return false;
    item = {};
    ReadRestOfLine(file, item.title);
    std::string word;
    if (dos::ReadWord(file, word))
        item.icon_file = word.substr(0, kFileNameLimit);
    dos::ReadWord(file, word); // the screen size at writing, not used
    dos::ReadWord(file, word);
    // The rest of line 3 and its line end, then the command line.
    std::string rest;
    ReadRestOfLine(file, rest);
    ReadRestOfLine(file, item.command, kCommandLimit);
    dos::fclose(file);
    return true;
}

} // namespace desktop
