#pragma once
// The association table's two dialogs, Run Program and the program item's
// batch-file dialog. The table itself is the desktop's (Desk().associations):
// these dialogs change it in memory, and it reaches KARVEL.INI whenever the
// settings are written.

#include "desktop/settings.h"

#include <string>
#include <string_view>

namespace accessories {

// The stored form of what was typed as an extension: upper case, a dot in
// front when it has none, then cut or blank-filled to four characters
// ("txt" gives ".TXT", ".c" gives ".C  ", "doc2" gives ".DOC").
std::string StoredExtension(std::string_view typed);
// Whether a stored extension can be written to the settings file and read
// back as it is: past its dot it holds no blank and no "*" (the reader takes
// a blank as the end of the word and a "*" as the end of the section).
bool ExtensionStorable(std::string_view stored);
// The table's line for an entry: ".C      =>  EDIT.COM", the extension as
// stored and the file name of the program without drive and directory.
std::string AssociationDisplayLine(const desktop::Association& entry);

// Lists the table and runs Add, Change and Delete on it; an empty table opens
// Add at once, and cancelling that closes the table too.
void AssociationTableDialog();
// Adds an entry (index -1) or changes the entry at index: 1 when the table
// was changed, 0 otherwise. A full table refuses Add with a message.
int AssociationEditDialog(int index);
// Runs a typed or browsed command line through LaunchPath; does not return
// when the launch was written. The pause check box is kept in PauseAfterRun
// whichever button closes it.
void RunProgramDialog();
// The placeholder reached from the program item dialog; always 0.
int BatchFileDialog();

} // namespace accessories
