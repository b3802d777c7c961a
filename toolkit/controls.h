#pragma once
// Drawing and mouse tracking of the controls of a window (see window.h for the
// record), and the list and scroll-bar operations that dialogs call
// themselves, because a list's rows live with the caller, not in the control.
// All drawing uses the 8 x 8 font at size 1, solid thin lines and copy mode,
// colours from ColourScheme, and hides the pointer only when it is within 32
// pixels of what is painted. Check boxes, text fields, lists and group boxes
// have a flat and a 3-D look chosen by ColourScheme.ThreeD; buttons and scroll
// thumbs always look 3-D.

#include "toolkit/window.h"

#include <span>
#include <string>
#include <string_view>

namespace toolkit {

inline constexpr int kListRowHeight = 14;

// 1 when MouseX/MouseY lie strictly inside the control's rectangle; a check
// box's area includes its label (left of the box when option is not 0).
int ControlHit(const Control& control);
// Fills the inside with the control's background colour: a text field
// without its two-pixel edge, a label its whole rectangle, others without the
// outline.
void ControlClear(const Control& control);
// Writes text in the control's text colour, vertically centred at
// (y1 + y2) / 2 + 1: align 0 left at x1 + 4 (x1 + 6 in a text field),
// 1 centred, 2 right-aligned at x2 - 4. The control's own text is not changed.
void ControlText(std::string_view text, const Control& control, int align);

// Draws a control as a window creates it: button raised, check box
// unchecked, empty text field, empty list, thumbs at 0, progress at 0 per
// cent, label, group box, icon not selected.
void ControlDraw(Control& control);

void ButtonDraw(const Control& button, int pressed);
// state 1 checked, 0 not, -1 the pressed look.
void CheckBoxDraw(const Control& box, int state);
void TextFieldDraw(const Control& field);
// Rows first .. first + visible - 1 of rows (count of them), the selected one
// highlighted. Rows below the last one drawn are not cleared.
void ListDraw(const Control& list, int first, int count, int selected,
              std::span<const std::string> rows);
// The thumb at offset pixels; a bar shorter than its thumb is lengthened,
// and an offset beyond the travel is clamped into value.
void VScrollDraw(Control& bar, int offset);
void HScrollDraw(Control& bar, int offset);
// Sets x2 to fit the text; the background is not cleared.
void LabelDraw(Control& label);
void GroupBoxDraw(const Control& box);
void IconDraw(const Control& icon, int selected);

// Visible rows of a list: (y2 - y1 + 7) / 14.
int ListVisibleRows(const Control& list);
// How far a thumb can move: (y2 - y1) - (x2 - x1), and turned for a slider.
int ScrollTravel(const Control& bar);
int HScrollTravel(const Control& bar);

// Follows the held button after the loop returned a list: the row under the
// pointer becomes selected; above or below the list (within its columns) it
// scrolls, keeping the scroll bar (may be nullptr) in step.
void ListTrack(const Control& list, Control* scroll_bar, int& first, int count, int& selected,
               std::span<const std::string> rows);
// Scrolls by step (-1 or +1) while the arrow button is held and the pointer
// is on it.
void ListScroll(const Control& arrow, const Control& list, Control* scroll_bar, int step,
                int& first, int count, int selected, std::span<const std::string> rows);
// The keyboard's step through a list: the selection moves by step rows,
// kept within the list, and the list scrolls so that it stays in view (the
// scroll bar's thumb follows).
void ListStep(const Control& list, Control* scroll_bar, int& first, int count, int& selected,
              std::span<const std::string> rows, int step);
// The row after `selected` (wrapping round) whose text starts with the
// letter, case ignored and leading marks (".", "[") passed over; `selected`
// itself when no other does, -1 when none.
int ListRowWithLetter(std::span<const std::string> rows, int count, int selected, char letter);
// The first visible row for the thumb's position after the loop returned a
// list's scroll bar; puts the thumb back to the top when everything fits.
int ScrollToFirst(Control& scroll_bar, const Control& list, int count);

} // namespace toolkit
