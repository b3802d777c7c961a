#pragma once
// The settings dialogs of the Desktop and Settings menus: the machine's time
// and date, the mouse speed, the icon snap grid, the screen saver, the
// desktop's colours and the colour scheme of the windows. Each reads its
// window file from the current directory; when the file is missing or lacks
// a control the dialog needs, the dialog does nothing.

#include "accessories/hooks.h"
#include "toolkit/window.h"

#include <functional>
#include <string_view>

namespace accessories {

// Set the machine's DOS clock ("timeset.win", "dateset.win"). The values are
// kept to 8 bits (the year to 16) and not checked: DOS refuses what it cannot
// keep, and "Setting time..." or "Setting date..." shows for 600 ms anyway.
void SetTimeDialog();
void SetDateDialog();
// The mouse driver's ratio on a slider ("mouse.win"), sent to the driver as it
// moves; OK keeps it in MouseSpeed, Cancel sends the old one back.
void MouseSpeedDialog();
// IconSnap (1 to 64) and AutoSnap ("snap.win").
void IconSnapDialog();
// The saver's idle minutes (1 to 60), its program and SaverOff
// ("scrn-svr.win"); OK writes the settings file at once.
void ScreenSaverDialog();

// One of the swatches of PaletteSwatches ("mclrs.win"): 1 and the three
// values replaced on OK, 0 and nothing changed on Cancel.
int ColourPaletteDialog(int* colourA, int* colourB, int* mix);
// One of the 16 colours ("dlg-col.win"): 1 and the colour stored when a
// colour button ended it, 0 and nothing changed on Cancel.
int SelectColourDialog(int* colour);
// A .CLR file of the current directory: 1 when it was chosen and loaded, and
// then its name is ColorScheme; 0 leaves the scheme and the name as they were.
int ColourSchemeDialog();

// ---- What the dialogs share ---------------------------------------------------------
// A field read as a number: leading blanks skipped, an optional sign, then the
// digits up to the first other character, kept to 16 bits; no digits read 0.
int FieldNumber(const toolkit::Control& field);
// Replaces a field's text by the number and draws it left-aligned.
void FieldShow(toolkit::Control& field, int value);
void FieldShow(toolkit::Control& field, std::string_view text);
// Characters a text field takes, as the dialog loop lets them be typed.
int FieldCapacity(const toolkit::Control& field);

} // namespace accessories
