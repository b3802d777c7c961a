// Start-up, the main loop, the screen-saver run and Exit.

#include "desktop/desktop.h"

#include "desktop/commands.h"
#include "desktop/icon_keys.h"
#include "desktop/launch.h"
#include "desktop/menu_keys.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"

#include <cstdlib>

namespace desktop {

namespace {

DesktopState& TheState() {
    static DesktopState state;
    return state;
}

int32_t Now() {
    return static_cast<int32_t>(dos::clock());
}

// A desktop that cannot start writes no launch file, and must leave none of
// an earlier run: KARVEL.BAT would clear its message away with the exit form,
// or run the last program and the failing desktop again, for ever.
void RemoveStaleLaunchFile() {
    dos::unlink("PROGRAM.BAT");
}

// The text-mode refusal of a machine without EGA or VGA.
void RefuseAdapter() {
    dos::printf("Karvel - Sorry, requires EGA or VGA graphics adapter and monitor.\n");
    dos::printf("Press a key to continue");
    if (machine::getch() == 0)
        machine::getch();
    dos::printf("\n");
    RemoveStaleLaunchFile();
    EndProcess();
}

// Enter opens the selection; F10 and Alt+letter open the menu bar; Alt+F4 is
// File > Exit; the other keys work the icon field.
void ReadKey() {
    int key = machine::getch();
    int scan = key == 0 ? machine::getch() : 0;
    if (key == 0 && scan == kScanF10) {
        MenuKeyboardDispatch(0, false);
        return;
    }
    if (key == 0 && scan == kScanAltF4) {
        if (CommandFn exit = CommandAt(kExitMenu, kExitItem))
            exit();
        return;
    }
    if (char letter = key == 0 ? AltLetter(scan) : 0; letter && MenuWithLetter(letter) >= 0) {
        MenuKeyboardDispatch(MenuWithLetter(letter), true);
        return;
    }
    const Group& g = Desk().group;
    if (key == 13) {
        if (g.SelectedEntry >= 0)
            GroupOpenEntry(g.SelectedEntry);
        return;
    }
    IconFieldKey(key, scan);
}

// Main loop step 9: the icons under a pressed button, the topmost first.
void PressOnIcons() {
    DesktopState& d = Desk();
    Group& g = d.group;
    for (int i = g.EntryCount() - 1; i >= 0 && !d.ended; --i) {
        if (i >= g.EntryCount() || !g.entries[i].icon || !IconHitTest(*g.entries[i].icon))
            continue;
        DesktopIcon& icon = *g.entries[i].icon;
        int old_x = icon.x, old_y = icon.y;
        if (i != g.SelectedEntry)
            GroupSelect(i);
        if (IconPressTrack(icon)) {
            IconHighlight(icon);
            GroupOpenEntry(i);
            return;
        }
        IconHighlight(icon);
        if (icon.x != old_x || icon.y != old_y) {
            IconResolveOverlap(i, old_x, old_y);
            GroupSelect(i);
        }
    }
}

} // namespace

DesktopState& Desk() {
    return TheState();
}

void DesktopReset() {
    TheState() = DesktopState{};
}

void EndProcess() {
    DesktopState& d = Desk();
    d.ended = true;
    if (d.hooks.end_process)
        d.hooks.end_process(0);
    else
        dos::exit(0);
}

bool DesktopStart() {
    DesktopState& d = Desk();
    d.settings.IdleTicks = kDefaultIdleTicks;
    d.loop.PreviousMouseX = d.loop.PreviousMouseY = -1;
    int driver = gfx::DETECT, mode = 0;
    gfx::detectgraph(&driver, &mode);
    if (driver != gfx::EGA && driver != gfx::VGA) {
        RefuseAdapter();
        return false;
    }
    gfx::restorecrtmode();
    toolkit::GraphicsOpen(0, 0, 1);
    PaletteSwatchesBuild();
    toolkit::SchemeLoad("blue-yel.clr");
    d.MenuExtraHeight = 6;
    MenuLoad("karvel.mnu", 20);
    d.field.FieldTop = d.menu.MenuBottom + 1;
    d.path.GroupLevel = 0;
    d.path.GroupStack[0] = "KVMAIN.GRP";
    SettingsRead();
    DrawTitleBar();
    return true;
}

void MainLoopPass() {
    DesktopState& d = Desk();
    LoopState& loop = d.loop;
    // The host's window was closed: end as File > Exit does, so that nothing
    // changed since the last save is lost.
    if (machine::CloseRequested()) {
        ExitDesktop();
        return;
    }
    if (Now() > loop.LastActivity + d.settings.IdleTicks) {
        if (d.settings.SaverOff == 0)
            ScreenSaverRun();
        loop.LastActivity = Now();
    }
    MenuDispatch();
    if (d.ended)
        return;
    DrawClock();
    int buttons = toolkit::MousePoll(0);
    bool key = machine::kbhit() != 0;
    int flags = machine::bioskey(2);
    // The titles' letters show while Alt is held and nothing else happens;
    // they are off before anything of this pass draws.
    MenuTitleMarks((flags & kAltFlag) != 0 && !key && buttons == 0);
    if (loop.alt_tap.Update(flags, machine::KeyPresses()) && !key) {
        MenuKeyboardDispatch(0, false);
        if (d.ended)
            return;
    }
    if (key || toolkit::Kit().MouseX != loop.PreviousMouseX ||
        toolkit::Kit().MouseY != loop.PreviousMouseY)
        loop.LastActivity = Now();
    if (key) {
        ReadKey();
        if (d.ended)
            return;
    }
    loop.PreviousMouseX = toolkit::Kit().MouseX;
    loop.PreviousMouseY = toolkit::Kit().MouseY;
    if (buttons == 0)
        return;
    PressOnIcons();
    loop.LastActivity = Now();
}

void DesktopMain(int, char**) {
    // The graphics start ends the program by itself when it fails (a damaged
    // driver). Ended so, without a launch or Exit, the desktop leaves no
    // launch file of an earlier run.
    Desk();
    std::atexit([] {
        if (!Desk().ended)
            RemoveStaleLaunchFile();
    });
    if (DesktopStart())
        while (!Desk().ended)
            MainLoopPass();
    dos::exit(0);
}

void ScreenSaverRun() {
    DesktopState& d = Desk();
    MenuFree();
    bool first_use = toolkit::Kit().FileDialogFirstUse;
    toolkit::GraphicsClose();
    RunScreenSaver(d.settings.ScreenSaver);
    toolkit::GraphicsOpen(0, 0, 1);
    toolkit::Kit().FileDialogFirstUse = first_use;
    DrawTitleBar();
    toolkit::MouseHide();
    PaintDesktop();
    toolkit::MouseShutdown();
    toolkit::MouseInit(d.loop.PreviousMouseY, d.loop.PreviousMouseX);
    // The driver reset forgets the speed the settings chose.
    if (d.mouse_speed_set)
        toolkit::MouseSetSpeed(d.settings.MouseSpeed, d.settings.MouseSpeed);
    toolkit::MouseShow();
    MenuLoad("karvel.mnu", 20);
    for (GroupEntry& e : d.group.entries)
        if (e.icon)
            IconPaint(*e.icon);
}

void RunScreenSaver(const std::string& command) {
    int old_drive = dos::getdisk();
    std::string old_directory;
    dos::getcurdir(0, old_directory);
    std::string drive, directory, name, extension;
    dos::fnsplit(command, &drive, &directory, &name, &extension);
    if (!drive.empty())
        dos::setdisk(UpperCase(drive)[0] - 'A');
    if (directory.size() > 1)
        directory.pop_back();
    if (!directory.empty())
        dos::chdir(directory);
    if (!(name + extension).empty())
        dos::system(name + extension);
    dos::setdisk(old_drive);
    dos::chdir("\\" + old_directory);
}

namespace {

// Exit always ends the launch cycle: when the exit form cannot be written,
// the launch form of the last run must not stay, for KARVEL.BAT would run
// the last program and the desktop again, for ever.
void EndCycleWithoutExitForm() {
    if (dos::unlink("PROGRAM.BAT") == 0 || !dos::exists("PROGRAM.BAT")) {
        dos::printf("Karvel could not write PROGRAM.BAT (is the disk full or write-protected?),\n"
                    "so Karvel ends here.\n");
        return;
    }
    dos::printf(
        "Karvel could neither write nor remove PROGRAM.BAT (is the disk write-protected?).\n"
        "Remove it by hand, or it runs the last program and Karvel again.\n");
}

} // namespace

void ExitDesktop() {
    bool exit_form = WriteProgramBat(ExitBatchText());
    std::string unsaved;
    if (!SettingsWrite(0))
        unsaved = "KARVEL.INI";
    if (!GroupWrite())
        unsaved +=
            (unsaved.empty() ? "" : " and ") + Desk().path.GroupStack[Desk().path.GroupLevel];
    // Closing the window leaves nobody to answer a box: the console says it.
    bool closing = machine::CloseRequested();
    if (!unsaved.empty() && !closing)
        toolkit::MessageBox({"Karvel", "", "Could not save " + unsaved + ".",
                             "The disk may be full or write-protected."});
    toolkit::GraphicsClose();
    if (!unsaved.empty() && closing)
        dos::printf("Karvel could not save %s (is the disk full or write-protected?).\n",
                    unsaved.c_str());
    if (!exit_form)
        EndCycleWithoutExitForm();
    machine::AnswerClose(); // when the host asked for the close: all is written
    EndProcess();
}

} // namespace desktop
