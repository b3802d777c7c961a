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

// The command at a position, or nullptr when it runs nothing (a separator, or
// a command whose dialog is not part of this program).
CommandFn CommandAt(int menu, int item);
// Puts a command at a position of the table; how the parts built outside the
// desktop (the dialogs and accessories) join the menu.
void CommandInstall(int menu, int item, CommandFn command);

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
