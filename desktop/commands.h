#pragma once
// Command dispatch: the menu's (menu, item) positions mapped to commands, and
// the enable and tick marks refreshed before every poll of the menu bar.

namespace desktop {

inline constexpr int kCommandMenus = 5;
inline constexpr int kCommandItems = 13;

using CommandFn = void (*)();

// Where File > Exit stands; Alt+F4 on the desktop runs it.
inline constexpr int kExitMenu = 0;
inline constexpr int kExitItem = 6;

// A place of the menu file: the menu, and the item within it.
struct MenuPosition {
    int menu = 0;
    int item = 0;
};

// Where the commands built outside the desktop stand in the menu file, as
// its index comments give them.
inline constexpr MenuPosition kRunProgramItem{0, 4};
inline constexpr MenuPosition kDesktopPatternItem{1, 3};
inline constexpr MenuPosition kIconTextColourItem{1, 4};
inline constexpr MenuPosition kSelectedTextColourItem{1, 5};
inline constexpr MenuPosition kSelectionPatternItem{1, 6};
inline constexpr MenuPosition kTitleTextColourItem{1, 8};
inline constexpr MenuPosition kTitlePatternItem{1, 9};
inline constexpr MenuPosition kSetTimeItem{1, 11};
inline constexpr MenuPosition kSetDateItem{1, 12};
inline constexpr MenuPosition kSnapIconsItem{2, 4};
inline constexpr MenuPosition kScreenSaverItem{2, 6};
inline constexpr MenuPosition kMouseSpeedItem{2, 11};
inline constexpr MenuPosition kColourSchemeItem{2, 12};
inline constexpr MenuPosition kIconEditorItem{3, 0};
inline constexpr MenuPosition kAssociationsItem{3, 1};
inline constexpr MenuPosition kUsingHelpItem{4, 0};
inline constexpr MenuPosition kHelpContentsItem{4, 1};
inline constexpr MenuPosition kHelpDesktopItem{4, 3};
inline constexpr MenuPosition kHelpIconsItem{4, 4};
inline constexpr MenuPosition kHelpSettingsItem{4, 5};
inline constexpr MenuPosition kAboutItem{4, 7};

// The command at a position, or nullptr when it runs nothing (a separator, or
// a command whose dialog is not part of this program).
CommandFn CommandAt(int menu, int item);
// Puts a command at a position of the table; how the parts built outside the
// desktop (the dialogs and accessories) join the menu.
void CommandInstall(int menu, int item, CommandFn command);
inline void CommandInstall(MenuPosition at, CommandFn command) {
    CommandInstall(at.menu, at.item, command);
}

// The program dialog's batch-file button runs the dialog installed here (it
// lives with the association dialogs); nothing while none is installed.
void BatchFileDialogInstall(CommandFn dialog);
void BatchFileDialog();

// Refreshes the menu marks, polls the menu bar and runs the chosen command.
void MenuDispatch();
// The enable and tick marks of the current state (the first step of
// MenuDispatch).
void MenuMarksRefresh();

} // namespace desktop
