#pragma once
// Ready-made dialogs: questions with two and three answers, one line of text
// input, and two file choosers. Each opens its own window, runs the dialog
// loop, closes the window and returns a small integer; a dialog whose window
// cannot be opened behaves as cancelled. None saves the caller's ControlList:
// a caller with a live window of its own wraps them in the nested-dialog
// protocol (window.h).

#include "toolkit/state.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// s[0], s[1] the captions of the answers, s[2] the title, s[3] .. s[2 + n] the
// lines ("yes-no.win"). 1 for the first answer, 0 otherwise.
int AskYesNo(const std::vector<std::string>& s, int n = -1);
// s[0] .. s[2] the captions, s[3] the title, s[4] .. s[3 + n] the lines
// ("yn-cncl.win"). 1, 0, or -1 for the third answer or anything else.
int AskYesNoCancel(const std::vector<std::string>& s, int n = -1);
// One line of input ("get-info.win"), starting empty: 1 for OK, 0 for
// Cancel; the text typed is in TextBuffer either way.
int AskText(std::string_view title);
// The free place of a chooser's window beside its list, in absolute screen
// pixels (inclusive), where a picture of the selected file can stand.
struct ChoiceArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Draws the file of the selected line (its name, in the current directory)
// into the area, which the chooser has just cleared to WindowBack with the
// pointer hidden. Called as the chooser opens and each time the selected line
// changes.
using ChoicePicture = std::function<void(const std::string& name, const ChoiceArea& area)>;

// Chooses a file of the current directory matching pattern ("*.icn"):
// 1 with the name in result, or 0 when cancelled or no file matched. With a
// picture, the selected file is shown beside the list.
int FileOpenDialog(std::string_view title, std::string_view pattern, std::string& result,
                   const ChoicePicture& picture = {});
// Chooses a file anywhere: directories, and drives A: and B: when floppies
// is 1, C: to Z: when hard_disks is 1. 1 with the name (lower case, no path)
// in result and its directory in LastDirectory, or 0. The DOS current drive
// and directory are the same afterwards as before.
int FileDialog(std::string_view title, std::string_view pattern, std::string& result, int floppies,
               int hard_disks);

} // namespace toolkit
