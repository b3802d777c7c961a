#pragma once
// Everything the toolkit keeps for one program, in one record: the screen
// values, the mouse, the colour scheme, the current window's controls, the
// dialog loop's memory and the file choosers' memory. The fields other parts
// read keep the system's names (MouseX, ControlList, LastDirectory); a
// program start is one assignment of a fresh record. The clock saver links
// only the screen layer, so this header needs nothing else of the toolkit.

#include "platform/formats/window_file.h"
#include "platform/machine/video.h"
#include "toolkit/scheme.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {

struct Control;
struct Window;

// The driver as MousePoll converts it.
struct MouseDriverState {
    bool present = false;
    uint8_t video_mode = machine::kBiosModeText;
    // Kept instead of MouseX/MouseY when a text mode is current; the system
    // never polls in text modes, the pair only completes the conversion.
    int text_row = 0;
    int text_column = 0;
};

enum class ClickState { Idle, Pressed, Released };

// Survives between calls of the dialog loop, so that a double click can
// straddle two of them when its first click ended the loop.
struct ClickMemory {
    ClickState state = ClickState::Idle;
    uint32_t last_press = std::numeric_limits<uint32_t>::max(); // BIOS ticks
};

// What a window's last loop left behind, kept while it is open: the focus
// where Tab left it (-1: none), and the field whose text cursor stayed drawn
// (-1: none) with the text it had then, so that the next run can take that
// cursor off when another field starts with the typing.
struct FocusMemory {
    bool remembered = false; // the window has run a loop before
    int focus = -1;
    int caret = -1;
    std::string caret_text;
};

// The program's drive and directory when a chooser started: the window files
// are there.
struct ChooserHome {
    int drive = 0;
    std::string directory;
};

// Test seams of the toolkit; empty normally.
struct Hooks {
    // Called each time DialogRun starts, with the dialog's window fully
    // drawn: where tests look at a dialog and pictures of it are taken.
    std::function<void(Window*)> dialog_start;
};

struct ToolkitState {
    // ---- Screen values, set by GraphicsOpen: 639 x 479 on VGA, 639 x 349 on
    // EGA; the minimum pair is 0, 0 and limits window dragging.
    int ScreenMaxX = 0;
    int ScreenMaxY = 0;
    int ScreenMinX = 0;
    int ScreenMinY = 0;
    int MaxColour = 0;

    // ---- Mouse: the pointer position in screen pixels as of the last
    // MousePoll in a graphics mode, read directly by the dialog loop, the
    // menu bar and the icon field.
    int MouseX = 0;
    int MouseY = 0;
    MouseDriverState mouse;

    // ---- The colour numbers every window and control is painted with.
    ColourSchemeRecord ColourScheme;

    // ---- Window stack: the current window's controls in file order. A
    // control's index is what DialogRun returns and how every dialog
    // addresses its controls.
    std::array<Control*, formats::kMaxControls> ControlList = {};
    int ControlCount = 0;
    // Program-wide text: each control's text passes through it while a window
    // file is read (the last one stays), AskText leaves its result here, and
    // the file choosers are often given it as their result.
    std::string TextBuffer;
    // Set while the memory error box opens its own window, whose shortage
    // must not raise another box.
    bool opening_memory_box = false;

    // ---- Dialog loop.
    // 1 after a double click landed on a list box; cleared when DialogRun
    // starts. Callers read it after the loop returned a list's index.
    int DoubleClicked = 0;
    // The text cursor of the active field: whether it is shown, and the
    // run-time clock tick of its next blink. A caller that rewrites the
    // active field's text makes the cursor appear at once by setting both to 0.
    int CursorOn = 0;
    long CursorNextBlink = 0;
    // Pace of ListTrack's and ListScroll's steps in milliseconds; 0 means
    // their defaults (60 ms). Both set it back to 0 when they return, so a
    // caller that wants another pace sets it before each call.
    int ListScrollDelay = 0;
    ClickMemory clicks;
    // Per open window that has run a loop, what that loop left behind.
    std::vector<std::pair<const Window*, FocusMemory>> focus_memory;

    // ---- File choosers.
    // Set by every GraphicsOpen and cleared by FileDialog when it ends: while
    // it is set the next FileDialog starts in the current DOS directory
    // instead of the place the previous one ended in. The desktop keeps its
    // value across the reopening of graphics after the screen saver.
    bool FileDialogFirstUse = true;
    // Where the last FileDialog ended: its DOS drive (0 = A:) and the full
    // path of that drive's current directory ("C:\\UTILS"). Callers build the
    // chosen file's path from LastDirectory and the returned name.
    int LastDrive = 0;
    std::string LastDirectory;
    // The choosers' name lists while one runs, empty otherwise: files
    // matching the pattern (lower case, sorted ignoring case, at most 400),
    // and subdirectories (at most 100) followed by drives ("C:").
    std::vector<std::string> FileList;
    std::vector<std::string> DirectoryList;
    ChooserHome home;

    Hooks hooks;
};

ToolkitState& Kit();

// Every part of the toolkit back as a program finds it at its start, hooks
// emptied. For tests, fuzz targets and benches that run many programs' worth
// in one process.
void ToolkitReset();

} // namespace toolkit
