#pragma once
// What the help viewer's files share: the pen that carries the markup's state
// through a topic, and the walk through one line that both the layout of a
// loaded topic and the drawing of a page use, so that link zones fall exactly
// where the text is drawn.

#include "accessories/help.h"

#include <string>
#include <string_view>
#include <vector>

namespace accessories {

struct HelpPen {
    int font = 0;
    int size = 1;
    int colour = 0;
    int bold = 0; // not 0: each character is drawn twice, one pixel apart
    bool underline = false;
    bool shown = true;
    // Where the layout is in "%n%text%hidden%": 0 shown text, 1 the target,
    // 2 the link text, 3 the hidden rest.
    int link_phase = 0;
    std::string link_number;
    int link_target = 0;
    int link_x1 = 0, link_y1 = 0;
};

// The pen at the start of a topic: font 0 at size 1 in ListText, since the
// help file sets its own font at the start of every topic.
HelpPen HelpStartPen();
// Selects the pen's font, size and colour in the graphics library.
void HelpSelectFont(const HelpPen& pen);

enum class HelpTokenKind { Font, Attribute, Toggle, Character };
struct HelpToken {
    HelpTokenKind kind = HelpTokenKind::Character;
    size_t length = 1; // a command cut by the line's end ends with the line
};
HelpToken HelpTokenAt(std::string_view line, size_t at);
// Takes a font command's font, size, colour and bold value into the pen.
void HelpApplyFont(HelpPen& pen, std::string_view command);
// A topic number in decimal, or -1 when the text is not one.
int HelpParseNumber(std::string_view text);

// The height and tallest font of a line, measured with the pen in effect
// before it (the pen itself is not changed).
void HelpMeasureLine(HelpLine& line, const HelpPen& pen);

// Goes through a line with its baseline at y, changing the pen as the markup
// says. With draw it draws the characters, underlines and bullets; with
// links it records the zones of the links it passes. font is the line's
// tallest font on entry and follows the font commands (the underline offset
// comes from it). Returns the x where the line ends.
int HelpWalkLine(std::string_view line, HelpPen& pen, int y, int font, bool draw,
                 std::vector<HelpLink>* links);

} // namespace accessories
