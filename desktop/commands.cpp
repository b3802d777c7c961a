#include "desktop/commands.h"

#include "desktop/desktop.h"
#include "desktop/item_editing.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/window.h"

namespace desktop {

namespace {

void OpenSelected() {
    int selected = Desk().group.SelectedEntry;
    if (selected >= 0)
        GroupOpenEntry(selected);
}

void DeleteSelected() {
    int selected = Desk().group.SelectedEntry;
    if (selected >= 0)
        DeleteEntry(selected);
}

void ChangeSelected() {
    int selected = Desk().group.SelectedEntry;
    if (selected >= 0)
        ChangeProperties(selected);
}

void ChangeTitle() {
    if (toolkit::AskText("Enter New Title") != 1)
        return;
    Settings& s = Desk().settings;
    s.Title = toolkit::Kit().TextBuffer;
    CutTo(s.Title, kTextLimit);
    DrawTitleBar();
}

void DropOnHover() {
    Desk().settings.MenuDrop = 1;
    MenuMarksRefresh();
    SettingsWrite(0);
}

void DropOnPress() {
    Desk().settings.MenuDrop = 0;
    MenuMarksRefresh();
    SettingsWrite(0);
}

void ToggleSaveChanges() {
    Settings& s = Desk().settings;
    s.SaveChanges = 1 - s.SaveChanges;
    SettingsWrite(1);
}

void TwelveHourClock() {
    Desk().settings.Time = 1;
}

void TwentyFourHourClock() {
    Desk().settings.Time = 0;
}

// Indexed by (menu, item) of the menu file. Empty positions hold separators
// or the commands of the dialogs that CommandInstall adds.
CommandFn table[kCommandMenus][kCommandItems] = {
    // 0: New, Open, Delete, -, Run, -, Exit
    {NewItemDialog, OpenSelected, DeleteSelected, nullptr, nullptr, nullptr, ExitDesktop},
    // 1: Properties, Title, -, the colour dialogs, -, Set Time, Set Date
    {ChangeSelected, ChangeTitle},
    // 2: the two drop modes, -, Save Changes, Icon Snap, -, Screen Saver, -,
    //    the two clock modes, -, Mouse Speed, Colour Scheme
    {DropOnHover, DropOnPress, nullptr, ToggleSaveChanges, nullptr, nullptr, nullptr, nullptr,
     TwelveHourClock, TwentyFourHourClock},
    // 3: Icon Editor, Associations
    {},
    // 4: Help topics, -, About
    {},
};

void SetPair(uint8_t (&ticked)[kMaxItems], int first, int second, bool first_on) {
    ticked[first] = first_on ? 1 : 0;
    ticked[second] = first_on ? 0 : 1;
}

} // namespace

namespace {
CommandFn batch_file_dialog = nullptr;
} // namespace

void BatchFileDialogInstall(CommandFn dialog) {
    batch_file_dialog = dialog;
}

void BatchFileDialog() {
    if (batch_file_dialog)
        batch_file_dialog();
}

CommandFn CommandAt(int menu, int item) {
    if (menu < 0 || menu >= kCommandMenus || item < 0 || item >= kCommandItems)
        return nullptr;
    return table[menu][item];
}

void CommandInstall(int menu, int item, CommandFn command) {
    if (menu >= 0 && menu < kCommandMenus && item >= 0 && item < kCommandItems)
        table[menu][item] = command;
}

void MenuMarksRefresh() {
    DesktopState& d = Desk();
    MenuBar& m = d.menu;
    const Settings& s = d.settings;
    uint8_t selected = d.group.SelectedEntry >= 0 ? 1 : 0;
    m.enabled[0][1] = m.enabled[0][2] = m.enabled[1][0] = selected;
    SetPair(m.ticked[2], 0, 1, s.MenuDrop != 0);
    m.ticked[2][3] = s.SaveChanges != 0 ? 1 : 0;
    m.ticked[2][4] = s.AutoSnap != 0 ? 1 : 0;
    m.ticked[2][6] = s.SaverOff == 0 ? 1 : 0;
    SetPair(m.ticked[2], 8, 9, s.Time != 0);
}

void MenuDispatch() {
    MenuMarksRefresh();
    int menu = -1, item = -1;
    if (MenuPoll(&menu, &item) == 0)
        return;
    if (CommandFn command = CommandAt(menu, item))
        command();
}

} // namespace desktop
