#pragma once
// The dialogs and accessories of the desktop. Each family puts its commands
// into the desktop's command table with CommandInstall; AccessoriesInstall
// runs every family's installer once, before the desktop starts.

namespace accessories {

void AccessoriesInstall();

// One per dialog family, each defined in that family's own file.
void AssociationsInstall();    // Association Table, Run Program
void AboutBoxInstall();        // About box
void SettingsDialogsInstall(); // time, date, mouse speed, snap, saver, colours, scheme
void IconEditorInstall();      // the icon editor
void HelpViewerInstall();      // the Help menu

} // namespace accessories
