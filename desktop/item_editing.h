#pragma once
// Item editing: the commands that change the current group. New Item asks for
// the kind and runs the program or the group dialog; the same dialogs change
// an existing entry; Delete Item asks, removes the entry and deletes its files
// (a group's recursively). Every item and group file is written by atomic
// replace, so a failed write leaves the old file whole.

#include <string>
#include <string_view>

namespace desktop {

// Asks for the kind of the new item ("i-type.win") and runs the matching
// dialog. A group that already holds 100 entries refuses with a message.
void NewItemDialog();
// entry -1: a new program; otherwise changes that program entry.
void ProgramDialog(int entry);
// entry -1: a new group; otherwise changes that group entry.
void GroupDialog(int entry);
// The dialog of the entry's kind; nothing for a back entry or no entry.
void ChangeProperties(int entry);
// Delete Item: refuses the back entry, asks, deletes the entry's files and
// removes it. Icon files are never deleted.
void DeleteEntry(int entry);
// Deletes every program file and, recursively, every sub-group file that a
// group file lists. Only plain 8.3 names of the current directory are
// deleted; a file already met on the way, or one of the desktop's open
// groups, is neither entered again nor deleted, so a group that lists itself
// or an ancestor ends.
void DeleteGroupFiles(std::string_view group_file);

// The last line of the delete question: the label and "?", cut to the
// question's 40 characters.
std::string DeleteQuestionLine(std::string_view label);

// Whether a name is a plain 8.3 file name of the current directory: no drive,
// no directory, not "." or "..", at most eight characters, a dot and three.
bool IsPlainFileName(std::string_view name);

} // namespace desktop
