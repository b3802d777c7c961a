#pragma once
// The help viewer: topics of a help file shown with fonts, colours, bullets
// and links, Contents and Back, scrolling, and printing of a topic's plain
// text on the printer.
//
// The help file is a DOS text file of topics, each introduced by a marker
// "@n@" (the "@" characters are paired in the order they occur, so "@" stands
// nowhere else) and ended by the first "^" after it; the line holding "^" is
// not part of the topic. Markup inside a line:
//   "~" and 11 more   font command: [2] font digit, [4..5] size, [7..8] colour,
//                     [10] bold; the other places are separators
//   "`" letter, one   B b bold on/off, U u underline on/off, o disc bullet,
//                     ] square bullet, > triangle bullet; others do nothing
//   "%n%text%hid%"    a link to topic n; every "%" toggles between shown and
//                     hidden text, starting shown at each topic
// Font, colour, bold and underline stay in effect until changed, across lines.

#include "accessories/hooks.h"
#include "platform/formats/help_file.h"
#include "toolkit/window.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace accessories {

// Limits of a topic: the help file's own (platform/formats/help_file.h).
inline constexpr int kHelpLineChars = static_cast<int>(formats::kHelpLineChars);
inline constexpr int kHelpTopicLines = static_cast<int>(formats::kHelpTopicLines);
inline constexpr int kHelpTopicLinks = static_cast<int>(formats::kHelpTopicLinks);
// Topics remembered for Back; a push past it drops the oldest.
inline constexpr int kHelpHistoryDepth = 256;

inline constexpr int kHelpFonts = 11;
// Pixels below the baseline of an underline, by font number.
inline constexpr std::array<int, kHelpFonts> kHelpUnderlineOffset = {1,  3, 1, 3, 3, 3,
                                                                     -2, 3, 3, 3, 3};
// 1 where a line whose tallest font is this one clears the band beneath it.
inline constexpr std::array<int, kHelpFonts> kHelpBandFill = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// A link of the current topic: its target and its zone in document
// coordinates (x from the text area's first interior column, y from its
// first interior row with nothing scrolled).
struct HelpLink {
    int target = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A topic line as read (markup included) with its laid-out metrics.
struct HelpLine {
    std::string text;
    int height = 0;        // the largest textheight("X") + 4 of its fonts
    int font = 0;          // the font of its tallest font command; 0 without one
    bool has_font = false; // whether it holds a font command
    int right = 0;         // the x where its shown text ends, as laid out
};

// The current topic of the help viewer.
struct HelpTopic {
    std::vector<HelpLine> lines;
    std::vector<HelpLink> links;
    int document_height = 0; // the line heights' sum + 25
    int scroll = 0;          // pixels of the document above the text area
    int current = 0;         // the topic shown
};
extern HelpTopic HelpCurrent;

// The topics loaded, oldest first; it outlives the help window.
extern std::deque<int> HelpHistory;

// Loads a topic into HelpCurrent (lines, links, document height): 1 when it
// was found, 0 when the file cannot be opened or holds no such topic. Every
// load that opens the file pushes the topic onto HelpHistory.
int HelpLoadTopic(std::string_view file_name, int topic);
// Draws the current topic into the text area at the scroll offset. clear 1
// clears the area first; clear 0 clears only each line's band, which lets
// scrolling redraw without flicker.
void HelpDrawPage(const toolkit::Control& area, int scroll, int clear);
// Prints the current topic's plain text on "PRN" with a progress window.
void HelpPrintTopic();
// The help window ("help1.win") on a topic; returns when it is closed.
void HelpViewer(std::string_view file_name, int topic);

// Everything of the help viewer back to program start, its hook
// (AccessoryHooks().help_progress) emptied.
void HelpReset();

} // namespace accessories
