/*
 * Calls five install functions in turn, one for each accessory group.
 */
#include "accessories/accessories.h"

namespace accessories {

void AccessoriesInstall() {
    AssociationsInstall();
    AboutBoxInstall();
    SettingsDialogsInstall();
    IconEditorInstall();
    HelpViewerInstall();
}

} // namespace accessories
