#pragma once
// Groups (.GRP files) and program items (.PGM files): the group on the
// desktop with its entries and selection, and the operations that load,
// write, open and select them.

#include "desktop/icons.h"
#include "desktop/settings.h"
#include "platform/formats/group_file.h"
#include "platform/formats/item_file.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

enum EntryKind { KindProgram = 1, KindGroup = 2, KindBack = 3 };

inline constexpr int kMaxEntries = formats::kMaxGroupEntries;
inline constexpr size_t kFileNameLimit = formats::kEntryFileNameLimit;

struct GroupEntry {
    int kind = KindProgram;
    std::string fileName; // .PGM, .GRP, or the back entry's icon file
    int loadedX = 0, loadedY = 0;
    std::unique_ptr<DesktopIcon> icon;
};

struct Group {
    std::vector<GroupEntry> entries; // load order; the last lies on top
    int SelectedEntry = -1;
    // Lines of a hand-made file past the entry limit, kept as read and
    // written back, so that loading such a group never loses entries.
    std::vector<std::string> extra_programs;
    std::vector<std::string> extra_groups;
    int EntryCount() const { return static_cast<int>(entries.size()); }
};

// A group file is a plain 8.3 name ending in .GRP, in the current
// directory. Any other name (a program, the settings, a path) is a group
// that cannot be opened: never read as one, never written over.
bool IsGroupFileName(std::string_view name);
// A group path from a settings file, made one the desktop can walk: cut
// before the first level that is not a group or repeats a level above it; a
// top level that is not a group becomes KVMAIN.GRP.
void GroupPathRepair(GroupPath& path);
// Appends the file's entries to the (empty) group and creates their icons.
void GroupLoad(std::string_view group_file);
// Writes the current group to its file (entry GroupLevel of GroupStack);
// false when it could not be written (the file is then as it was).
bool GroupWrite();
// Enters a group, launches a program or goes back.
void GroupOpenEntry(int index);
void GroupSelect(int index);
// Frees all entries and icons and repaints the desktop field.
void GroupClear();

// One program item file as the desktop reads it.
using formats::ProgramItem;
// Reads a .PGM file; false when it cannot be opened.
bool ProgramItemRead(std::string_view pgm_file, ProgramItem& item);

} // namespace desktop
