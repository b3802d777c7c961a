// Delete Item and the recursive deletion of a group's files.

#include "desktop/desktop.h"
#include "desktop/item_editing.h"
#include "platform/dos/dos.h"
#include "platform/formats/group_file.h"
#include "toolkit/message_box.h"
#include "toolkit/standard_dialogs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

namespace {

// The label and "?" fill one line of the question, at most 40 characters.
constexpr size_t kDeleteLineLimit = 40;

bool IsNameCharacter(char c) {
    static constexpr std::string_view kOthers = "!#$%&'()-@^_`{}~";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kOthers.find(c) != std::string_view::npos;
}

// The whole list is read and the file closed before anything is deleted, so
// a deep chain of groups never holds more than one file open.
bool ReadListed(std::string_view group_file, formats::GroupListing& listed) {
    std::optional<std::string> text = ReadTextFile(group_file);
    if (!text)
        return false;
    listed = formats::GroupListingFromText(*text);
    return true;
}

bool Seen(const std::vector<std::string>& visited, const std::string& name) {
    return std::find(visited.begin(), visited.end(), name) != visited.end();
}

// A listed file is deleted only when it is a plain name of this directory
// and not a group met before: a hand-edited or hostile group can neither
// reach outside the installation nor delete a group that is still open.
void DeleteListed(std::string_view group_file, std::vector<std::string>& visited) {
    formats::GroupListing listed;
    if (!ReadListed(group_file, listed))
        return;
    for (const std::string& name : listed.programs)
        if (IsPlainFileName(name) && !Seen(visited, name))
            dos::unlink(name);
    for (const std::string& name : listed.groups) {
        if (!IsPlainFileName(name) || Seen(visited, name))
            continue;
        visited.push_back(name);
        DeleteListed(name, visited);
        dos::unlink(name);
    }
}

} // namespace

std::string DeleteQuestionLine(std::string_view label) {
    return std::string(label.substr(0, kDeleteLineLimit - 1)) + "?";
}

bool IsPlainFileName(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3)
        return false;
    if (dot != std::string_view::npos && ext.empty())
        return false;
    return std::all_of(base.begin(), base.end(), IsNameCharacter) &&
           std::all_of(ext.begin(), ext.end(), IsNameCharacter);
}

void DeleteGroupFiles(std::string_view group_file) {
    // The desktop's open groups count as met: a group that lists the group
    // on the desktop, or one above it, leaves it alone.
    std::vector<std::string> visited;
    const GroupPath& path = Desk().path;
    for (int level = 0; level <= path.GroupLevel && level < kMaxGroupLevels; ++level)
        visited.push_back(UpperCase(path.GroupStack[static_cast<size_t>(level)]));
    visited.push_back(UpperCase(group_file));
    DeleteListed(group_file, visited);
}

void DeleteEntry(int entry) {
    Group& g = Desk().group;
    if (entry < 0 || entry >= g.EntryCount())
        return;
    GroupEntry& e = g.entries[static_cast<size_t>(entry)];
    if (e.kind == KindBack) {
        toolkit::MessageBox({"ERROR", "You may not delete this icon.",
                             "Doing so will make it impossible", "to get to the previous group."});
        return;
    }
    std::string line = DeleteQuestionLine(e.icon ? e.icon->label : e.fileName);
    if (toolkit::AskYesNo({"OK", "Cancel", "DELETE ITEM", "", "Ok to delete", line}) != 1)
        return;
    if (e.kind == KindGroup)
        DeleteGroupFiles(e.fileName);
    if (IsPlainFileName(e.fileName))
        dos::unlink(e.fileName);
    if (e.icon) {
        IconRestoreBackground(*e.icon);
        IconFree(e.icon);
    }
    g.entries.erase(g.entries.begin() + entry);
    GroupWrite();
    g.SelectedEntry = -1;
}

} // namespace desktop
