// Run Program, which launches any command line, and the program item's
// batch-file dialog, a placeholder in this version.

#include "accessories/associations.h"
#include "accessories/nested.h"
#include "desktop/desktop.h"
#include "desktop/item_files.h"
#include "desktop/launch.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/standard_dialogs.h"

namespace accessories {

using toolkit::Control;
using toolkit::ControlType;
using toolkit::Window;

namespace {

// run-pgm.win
enum RunControl { kOk = 0, kCancel = 1, kBrowse = 2, kCommand = 3, kPause = 5 };

// Looks in the control list of whichever dialog is live, so these indexes hold only while the Run
// Program window's controls are in place.
Control& At(int index) {
    return *toolkit::Kit().ControlList[static_cast<size_t>(index)];
}

// Unlike the association's Browse, this one offers the floppy drives too:
// programs are often run straight from a diskette.
void BrowseForCommand(Window* w) {
    std::string chosen;
    if (Nested(w, [&chosen] {
            return toolkit::FileDialog("Run Program", desktop::kProgramPatterns, chosen, 1, 1);
        }) != 1)
        return;
    // Fetched only after Nested has put this window's controls back; during the file dialog the
    // list is not this window's.
    Control& field = At(kCommand);
    field.text = desktop::PathJoin(toolkit::Kit().LastDirectory, "", chosen, "");
    // Clearing first keeps the tail of a longer old command from showing behind the new one.
    toolkit::ControlClear(field);
    toolkit::ControlText(field.text, field, 0);
    // Restarts the blink, so the cursor moves to the end of the new text at once.
    toolkit::Kit().CursorOn = 0;
    toolkit::Kit().CursorNextBlink = 0;
}

} // namespace

void RunProgramDialog() {
    constexpr toolkit::ControlSlot kLayout[] = {{kOk, ControlType::PushButton},
                                                {kCancel, ControlType::PushButton},
                                                {kBrowse, ControlType::PushButton},
                                                {kCommand, ControlType::TextField},
                                                {kPause, ControlType::CheckBox}};
    Window* w = toolkit::WindowOpen("run-pgm.win", "Run Program", kLayout);
    if (w == nullptr)
        return;
    desktop::Settings& settings = desktop::Desk().settings;
    // Any non-zero setting becomes 1, the value of a ticked box.
    At(kPause).value = settings.PauseAfterRun != 0 ? 1 : 0;
    toolkit::CheckBoxDraw(At(kPause), At(kPause).value);
    int k = -1;
    // Only OK and Cancel end the loop; Browse fills the field and the dialog goes on, and any
    // other result just runs it again.
    while ((k = toolkit::DialogRun(w)) != kOk && k != kCancel)
        if (k == kBrowse)
            BrowseForCommand(w);
    // The box and the command are read while the window is still open. The pause setting is stored
    // before the result is tested, so it is kept after Cancel too.
    settings.PauseAfterRun = At(kPause).value;
    std::string command = At(kCommand).text;
    toolkit::WindowClose(w);
    if (k != kOk)
        return;
    // The launch starts only once the dialog is closed, from the local copy of the command. An
    // empty field is passed on as it is.
    toolkit::Kit().TextBuffer = command;
    desktop::LaunchPath(toolkit::Kit().TextBuffer);
}

// The window is only a backdrop for the message: no dialog loop runs on it, and the result is 0
// whether or not it opened.
int BatchFileDialog() {
    Window* w = toolkit::WindowOpen("batch.win", "Program Batch File");
    if (w == nullptr)
        return 0;
    Nested(w, [] {
        toolkit::MessageBox({"", "This option is not available", "in this version.  Later versions",
                             " will support user-written", "batch programs."});
        // Nested stores what its callable returns, so the lambda must return a value even though
        // nobody uses it.
        return 0;
    });
    toolkit::WindowClose(w);
    return 0;
}

} // namespace accessories
