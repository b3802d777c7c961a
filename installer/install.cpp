// The installer's main flow: adapter test, background and welcome screen, the
// install dialog, the target directory, copying the table, the batch files and
// the closing advice. Every exit after graphics are open goes through
// InstallEnd with the starting drive current.

#include "installer/installer.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <vector>

namespace installer {
namespace {

constexpr char kDriveLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kFirstHardDrive = 2;
constexpr int kLastDrive = 25;

// The working data of one run.
struct Run {
    int start_drive = 0;
    std::vector<std::string> drives; // "C:" .. "Z:", those that can be made current
    int first = 0, selected = 0;     // the drive list's first visible and selected rows
    std::string directory;           // as typed
    int target_drive = -1;
    char letter = 'C';
    int not_copied = 0;
};

int start_drive_of_run = 0;

void ErrorBox(const std::string& line1, const std::string& line2) {
    ShowMessage({"ERROR", "", line1, line2});
}

bool MakeCurrent(int drive) {
    if (drive < 0 || drive > kLastDrive)
        return false;
    dos::setdisk(drive);
    return dos::getdisk() == drive;
}

// Opens graphics with the EGA driver once, so that a machine without an EGA or
// VGA adapter learns why in text mode. The driver offers EGA only in its
// high-resolution mode, so that is the mode tried.
bool GraphicsTest() {
    int driver = gfx::EGA, mode = gfx::EGAHI;
    gfx::initgraph(&driver, &mode, "");
    int error = gfx::graphresult();
    if (error != gfx::grOk) {
        dos::printf("\n%s\n", gfx::grapherrormsg(error).c_str());
        dos::printf("This software will not work without an EGA, or VGA adapter.  Please\n"
                    "upgrade your system before installing and running this software.");
        return false;
    }
    gfx::closegraph();
    return true;
}

void Background() {
    static const uint8_t kCheckers[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    toolkit::PointerHidden pointer = toolkit::HidePointer();
    gfx::setfillpattern(kCheckers, 1);
    gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
}

void FillDriveList(Run& run) {
    for (int drive = kFirstHardDrive; drive <= kLastDrive; ++drive)
        if (MakeCurrent(drive))
            run.drives.push_back(std::string(1, kDriveLetters[drive]) + ":");
}

void SetField(toolkit::Control& field, const std::string& text) {
    field.text = text;
    toolkit::ControlText(field.text, field, 0);
}

// A directory the working data cannot hold is refused before anything is
// copied, with the dialog still open.
bool DirectoryFits(toolkit::Window* window) {
    if (toolkit::Kit().ControlList[7]->text.size() <= DirectoryLimit())
        return true;
    toolkit::WindowPaintInactive(window);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    ShowMessage({"ERROR", "", "This directory name is too long:",
                 "at most " + std::to_string(DirectoryLimit()) + " characters fit."});
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(window);
    return false;
}

// Steps of the dialog loop; returns the control that ended it, 0 or 1.
int RunInstallDialog(toolkit::Window* window, Run& run) {
    toolkit::Control& drive_field = *toolkit::Kit().ControlList[2];
    toolkit::Control& list = *toolkit::Kit().ControlList[3];
    int count = static_cast<int>(run.drives.size());
    auto show_selected = [&] {
        if (run.selected < 0 || run.selected >= count)
            return;
        drive_field.text = run.drives[static_cast<size_t>(run.selected)];
        toolkit::ControlClear(drive_field);
        toolkit::ControlText(drive_field.text, drive_field, 0);
        toolkit::Kit().CursorOn = 0;
        toolkit::Kit().CursorNextBlink = 0;
    };
    // Up and Down on the focused list choose a drive as a click on it does.
    list.on_step = [&](int step) {
        toolkit::ListStep(list, nullptr, run.first, count, run.selected, run.drives, step);
        show_selected();
    };
    list.on_letter = [&](char letter) {
        if (int row = toolkit::ListRowWithLetter(run.drives, count, run.selected, letter); row >= 0)
            list.on_step(row - run.selected);
    };
    for (;;) {
        int result = toolkit::DialogRun(window);
        if (result == 1 || (result == 0 && DirectoryFits(window)))
            return result;
        if (result == 4 || result == 5) {
            toolkit::Kit().ListScrollDelay = 200;
            toolkit::ListScroll(*toolkit::Kit().ControlList[result], list, nullptr,
                                result == 4 ? -1 : 1, run.first, count, run.selected, run.drives);
        } else if (result == 3) {
            toolkit::Kit().ListScrollDelay = 200;
            toolkit::ListTrack(list, nullptr, run.first, count, run.selected, run.drives);
            show_selected();
        }
    }
}

// The install dialog; false when it was cancelled or cannot be shown.
bool AskTarget(Run& run) {
    MakeCurrent(run.start_drive);
    // The drive field and list, the two arrows beside the list (used for
    // their places) and the directory field.
    constexpr toolkit::ControlSlot kLayout[] = {{2, toolkit::ControlType::TextField},
                                                {3, toolkit::ControlType::ListBox},
                                                {4, toolkit::kAnyKind},
                                                {5, toolkit::kAnyKind},
                                                {7, toolkit::ControlType::TextField}};
    toolkit::Window* window = toolkit::WindowOpen("kv-instl.win", "Install", kLayout);
    if (!window)
        return false;
    FillDriveList(run);
    toolkit::ListDraw(*toolkit::Kit().ControlList[3], 0, static_cast<int>(run.drives.size()), 0,
                      run.drives);
    SetField(*toolkit::Kit().ControlList[7], "\\karvel");
    SetField(*toolkit::Kit().ControlList[2], "C:");
    int result = RunInstallDialog(window, run);
    MakeCurrent(run.start_drive);
    run.directory = toolkit::Kit().ControlList[7]->text;
    std::string& drive_text = toolkit::Kit().ControlList[2]->text;
    std::transform(drive_text.begin(), drive_text.end(), drive_text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    run.target_drive = drive_text.empty() ? -1 : drive_text[0] - 'A';
    if (run.target_drive >= 0 && run.target_drive <= kLastDrive)
        run.letter = kDriveLetters[run.target_drive];
    toolkit::WindowClose(window);
    return result == 0;
}

// The Installing window with its Abort button and first line.
toolkit::Window* OpenInstallingWindow() {
    toolkit::Window* window = toolkit::WindowOpen("message.win", "Installing");
    if (!window)
        return nullptr;
    if (toolkit::Kit().ControlCount > 0) {
        toolkit::Kit().ControlList[0]->text = "Abort";
        toolkit::ButtonDraw(*toolkit::Kit().ControlList[0], 0);
    }
    toolkit::PointerHidden pointer = toolkit::HidePointer();
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    gfx::setfillstyle(gfx::SOLID_FILL, toolkit::Kit().ColourScheme.WindowBack);
    gfx::setcolor(toolkit::Kit().ColourScheme.WindowText);
    gfx::outtextxy((window->x1 + window->x2) / 2, (window->y1 + window->y2) / 2 - 10,
                   "Copying Karvel...");
    return window;
}

// Enters the target directory, creating it when needed, and leaves the target
// drive's current directory as it was: a directory typed without a leading
// backslash names the same place in every destination path that way.
bool PrepareTarget(Run& run, toolkit::Window* window) {
    if (!MakeCurrent(run.target_drive)) {
        toolkit::WindowClose(window);
        ErrorBox("Cannot find hard drive,", "installation terminated.");
        MakeCurrent(run.start_drive);
        return false;
    }
    std::string before;
    dos::getcurdir(0, before);
    bool entered = dos::chdir(run.directory) == 0 ||
                   (dos::mkdir(run.directory) == 0 && dos::chdir(run.directory) == 0);
    dos::chdir("\\" + before);
    if (!entered) {
        MakeCurrent(run.start_drive);
        toolkit::WindowClose(window);
        ShowMessage({"ERROR", "", "Unable to create directory.", "Installation terminated."});
        return false;
    }
    MakeCurrent(run.start_drive);
    dos::chdir("\\");
    return true;
}

// Where the COPY's console output goes: the scratch file in the disk's root,
// or nowhere when a read-only disk cannot take it, so that the copy still runs.
std::string LogName() {
    dos::File* log = dos::fopen("!LOG.!!!", "w");
    if (!log)
        return "NUL";
    dos::fclose(log);
    return "!LOG.!!!";
}

void ShowDestination(toolkit::Window* window, const std::string& destination) {
    toolkit::PointerHidden pointer = toolkit::HidePointer();
    int cx = (window->x1 + window->x2) / 2;
    int cy = (window->y1 + window->y2) / 2;
    // A question or report in between may have changed the drawing state.
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
    gfx::setfillstyle(gfx::SOLID_FILL, toolkit::Kit().ColourScheme.WindowBack);
    gfx::bar(window->x1 + 3, cy, window->x2 - 3, cy + 20);
    gfx::setcolor(toolkit::Kit().ColourScheme.WindowText);
    gfx::outtextxy(cx, cy + 10, destination.c_str());
}

// Copies the table; false when the user aborted.
bool CopyAll(Run& run, toolkit::Window* window) {
    std::string prefix = TargetPrefix(run.letter, run.directory);
    std::string log_name = LogName();
    for (const char* name : InstallFileTable()) {
        std::string destination = prefix + name;
        ShowDestination(window, destination);
        CopyOutcome outcome = InstallCopyFile(name, destination, log_name);
        if (outcome == CopyOutcome::Abort)
            return false;
        if (outcome == CopyOutcome::MissingSource || outcome == CopyOutcome::Failed)
            ++run.not_copied;
        if (toolkit::DialogPoll(window) == 0)
            return false;
    }
    return true;
}

bool WriteBatchFiles(const Run& run) {
    std::string prefix = TargetPrefix(run.letter, run.directory);
    const std::pair<std::string, std::string> files[] = {
        {prefix + "KV-CD.BAT", KvCdText(run.letter, run.directory)},
        {prefix + "KARVEL.BAT", KarvelBatText(run.letter, run.directory)},
    };
    for (const auto& [path, text] : files)
        if (!WriteBatchFile(path, text)) {
            ShowMessage(
                {"ERROR", path, "", "Unable to write this file.", "Installation not completed."});
            return false;
        }
    return true;
}

void ClosingAdvice(const Run& run) {
    toolkit::Kit().ColourScheme.FrameColour = 1;
    toolkit::Kit().ColourScheme.WindowBack = 15;
    toolkit::Kit().ColourScheme.WindowTitleText = 15;
    toolkit::Kit().ColourScheme.WindowTitleBack = 1;
    if (run.not_copied == 0)
        ShowMessage({"Karvel", "", "Installation completed."});
    else
        ShowMessage({"Karvel", "", "Installation not complete:",
                     std::to_string(run.not_copied) + (run.not_copied == 1 ? " file" : " files") +
                         " could not be copied."});
    std::string path_line = PathLine(run.letter, run.directory);
    ShowMessage({"Karvel", "", "", "Add these lines to your AUTOEXEC.BAT:", "", path_line,
                 KarvelLine(path_line)},
                true);
}

// Copying, the batch files and the closing boxes, with the target known.
void Install(Run& run) {
    toolkit::Window* window = OpenInstallingWindow();
    if (!window || !PrepareTarget(run, window))
        return;
    bool copied = CopyAll(run, window);
    toolkit::WindowClose(window);
    if (!copied)
        return;
    if (!WriteBatchFiles(run))
        return;
    // The target drive keeps the target directory as its current directory.
    MakeCurrent(run.target_drive);
    dos::chdir(run.directory);
    MakeCurrent(run.start_drive);
    ClosingAdvice(run);
}

} // namespace

void InstallEnd() {
    MakeCurrent(start_drive_of_run);
    toolkit::GraphicsClose();
}

int InstallerMain() {
    Run run;
    run.start_drive = start_drive_of_run = dos::getdisk();
    if (!GraphicsTest()) {
        MakeCurrent(run.start_drive);
        return 0;
    }
    toolkit::GraphicsOpen(0, 0, 1);
    Background();
    WelcomeShow();
    toolkit::SchemeLoad("blue2-3d.clr");
    toolkit::Kit().ColourScheme.WindowTitleText = 14;
    if (!MakeCurrent(kFirstHardDrive)) {
        ErrorBox("Cannot find hard drive,", "installation terminated.");
        InstallEnd();
        return 0;
    }
    if (!AskTarget(run)) {
        InstallEnd();
        // Back at the prompt of the disk, which says nothing by itself.
        dos::printf("\nThe installation was cancelled; nothing was changed.\n"
                    "Type INSTALL to start the installer again, or EXIT to leave.\n");
        return 0;
    }
    Install(run);
    InstallEnd();
    return 0;
}

} // namespace installer
