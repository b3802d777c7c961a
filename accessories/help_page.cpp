// Drawing a help topic into the text area: the markup walk through a line,
// which the topic's layout shares, and the page with its band clearing.

#include "accessories/help_internal.h"
#include "platform/formats/help_file.h"
#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <cctype>

namespace accessories {

namespace {

// Layout and drawing both start each line at this x, so changing it moves text and link zones
// together.
constexpr int kMarginX = 15;
// Must equal the margin LayOut in help_file.cpp starts from, or link zones shift up or down
// against the drawn text.
constexpr int kMarginTop = 10;
constexpr int kSkipAbove = -40; // baselines at or above this are not drawn
constexpr int kStopBelow = 25;  // drawing stops this far below the text area

// A place past the end of the command, or one holding no digit, counts as 0, so callers need not
// check the length of a cut command.
int DigitAt(std::string_view text, size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) ? text[at] - '0'
                                                                                  : 0;
}

int TextWidth(const char* text) {
    return gfx::textwidth(text);
}

void Band(int x1, int y1, int x2, int y2) {
    gfx::setfillstyle(gfx::SOLID_FILL, toolkit::Kit().ColourScheme.ListBack);
    gfx::bar(x1, y1, x2, y2);
}

// A bullet one "X" wide in the current colour, its centre half an "X" above
// the baseline.
void BulletDraw(char kind, int x, int y, int colour) {
    int w = TextWidth("X");
    // With an "X" 8 pixels wide, cx is x + 5 and r is 3, so the bullet covers x + 2 to x + 8.
    int cx = x + w / 2 + 1;
    int cy = y - gfx::textheight("X") / 2 + 1;
    int r = w / 2 - 1;
    gfx::setcolor(colour);
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    if (kind == 'o') {
        gfx::fillellipse(cx, cy, r, r);
    } else if (kind == ']') {
        gfx::bar(cx - r, cy - r, cx + r, cy + r);
    } else {
        int points[] = {cx - r, cy - r, cx - r, cy + r, cx + r, cy};
        gfx::fillpoly(3, points);
    }
}

// Returns the pen's x after the attribute command.
int Attribute(std::string_view command, HelpPen& pen, int x, int y, bool draw) {
    char letter = command.size() > 1 ? command[1] : ' ';
    switch (letter) {
    case 'B':
        pen.bold = 1;
        break;
    case 'b':
        pen.bold = 0;
        break;
    case 'U':
        pen.underline = true;
        break;
    case 'u':
        pen.underline = false;
        break;
    case 'o':
    case ']':
    case '>':
        // The width is returned whether or not the bullet is drawn; otherwise the link zones after
        // it would miss their text.
        if (draw)
            BulletDraw(letter, x, y, pen.colour);
        return x + TextWidth("X");
    default:
        break;
    }
    return x;
}

// The layout's side of "%": the target's digits are hidden, the link text
// is shown, the text after it hidden again.
void Toggle(HelpPen& pen, int x, int y, std::vector<HelpLink>* links) {
    // For "%12%Desktop%more%" the phases run 1, 2, 3, 0: "12" hidden, "Desktop" shown, "more"
    // hidden, then ordinary text again. Shown is true exactly in the even phases.
    pen.shown = !pen.shown;
    pen.link_phase = (pen.link_phase + 1) % 4;
    // Drawing passes no list: it needs only the shown state, as the zones were recorded when the
    // topic was laid out.
    if (links == nullptr)
        return;
    if (pen.link_phase == 1) {
        pen.link_number.clear();
    } else if (pen.link_phase == 2) {
        int target = HelpParseNumber(pen.link_number);
        pen.link_target = target < 0 ? 0 : target; // an unreadable target is never followed
        pen.link_x1 = x;
        pen.link_y1 = y - gfx::textheight("X");
    } else if (pen.link_phase == 3 && static_cast<int>(links->size()) < kHelpTopicLinks) {
        // The zone is complete only here, where the link text ends. Past the limit a link's text
        // is still shown but gets no zone.
        links->push_back({pen.link_target, pen.link_x1, pen.link_y1, x, y + 2});
    }
}

// Returns the pen's x after the character.
int Character(char c, const HelpPen& pen, int x, int y, int font, bool draw) {
    char text[2] = {c, 0};
    if (draw) {
        gfx::setcolor(pen.colour);
        gfx::outtextxy(x, y, text);
        if (pen.underline) {
            // The font comes from one digit or is 0, so the index stays within the table's 11
            // entries.
            int offset = kHelpUnderlineOffset[static_cast<size_t>(font)];
            gfx::outtextxy(x, y + offset, "_");
            // A second "_" carries the underline to the end of a wide character: with widths 10
            // for the character, 8 for "_" and 4 for ".", d is 4.
            int d = TextWidth(text) - TextWidth("_") + TextWidth(".") / 2;
            if (d > 0 || pen.bold != 0)
                gfx::outtextxy(x + d + pen.bold, y + offset, "_");
        }
        if (pen.bold != 0)
            gfx::outtextxy(x + 1, y, text);
    }
    // Bold adds the one pixel its second copy is shifted by. The advance must not depend on draw.
    return x + (pen.bold != 0 ? 1 : 0) + TextWidth(text);
}

} // namespace

HelpPen HelpStartPen() {
    HelpPen pen;
    pen.colour = toolkit::Kit().ColourScheme.ListText;
    return pen;
}

// Text widths and heights are those of the font selected last, so this must run before anything is
// measured with the pen.
void HelpSelectFont(const HelpPen& pen) {
    gfx::settextstyle(pen.font, gfx::HORIZ_DIR, pen.size);
    gfx::setcolor(pen.colour);
}

// at must lie within the line. The length is at least 1, so loops that step by it come to an end.
HelpToken HelpTokenAt(std::string_view line, size_t at) {
    size_t rest = line.size() - at;
    switch (line[at]) {
    case '~':
        return {HelpTokenKind::Font, std::min<size_t>(12, rest)};
    case '`':
        return {HelpTokenKind::Attribute, std::min<size_t>(3, rest)};
    case '%':
        return {HelpTokenKind::Toggle, 1};
    default:
        return {HelpTokenKind::Character, 1};
    }
}

// "~,2,04,12,1," gives font 2, size 4, colour 12 and bold on; a colour of 27 is held to 15.
// Underline is left as it was.
void HelpApplyFont(HelpPen& pen, std::string_view command) {
    pen.font = DigitAt(command, 2);
    pen.size = DigitAt(command, 4) * 10 + DigitAt(command, 5);
    pen.colour = std::min(DigitAt(command, 7) * 10 + DigitAt(command, 8), 15);
    pen.bold = DigitAt(command, 10);
}

int HelpParseNumber(std::string_view text) {
    return formats::HelpNumber(text);
}

void HelpMeasureLine(HelpLine& line, const HelpPen& in_effect) {
    // The commands are tried on a copy, because HelpWalkLine applies them again from the same
    // starting state.
    HelpPen pen = in_effect;
    line.height = 0;
    line.font = 0;
    line.has_font = false;
    for (size_t at = 0; at < line.text.size();) {
        HelpToken token = HelpTokenAt(line.text, at);
        if (token.kind == HelpTokenKind::Font) {
            HelpApplyFont(pen, std::string_view(line.text).substr(at, token.length));
            HelpSelectFont(pen);
            int height = gfx::textheight("X") + 4;
            // Once a line has a font command, only its commands count, not the font in effect
            // before them. Text heights 8 and 12 give 16; on a tie the earlier font stays.
            if (!line.has_font || height > line.height) {
                line.height = height;
                line.font = pen.font;
            }
            line.has_font = true;
        }
        at += token.length;
    }
    // Without a command the height comes from the inherited font, but line.font stays 0, which
    // then selects the underline offset and band rule.
    if (!line.has_font) {
        HelpSelectFont(pen);
        line.height = gfx::textheight("X") + 4;
    }
}

int HelpWalkLine(std::string_view line, HelpPen& pen, int y, int font, bool draw,
                 std::vector<HelpLink>* links) {
    // Measuring or the previous line may have left another font selected.
    HelpSelectFont(pen);
    int x = kMarginX;
    for (size_t at = 0; at < line.size();) {
        HelpToken token = HelpTokenAt(line, at);
        std::string_view piece = line.substr(at, token.length);
        at += token.length;
        switch (token.kind) {
        case HelpTokenKind::Font:
            HelpApplyFont(pen, piece);
            HelpSelectFont(pen);
            font = pen.font;
            break;
        case HelpTokenKind::Attribute:
            x = Attribute(piece, pen, x, y, draw);
            break;
        case HelpTokenKind::Toggle:
            Toggle(pen, x, y, links);
            break;
        case HelpTokenKind::Character:
            // Digits are gathered only during layout, and at most 16 characters are kept. Layout
            // baselines start below the top margin, so the kSkipAbove test affects drawing only.
            if (pen.link_phase == 1 && links != nullptr && pen.link_number.size() < 16)
                pen.link_number.push_back(piece[0]);
            // Hidden text and lines far above the area take no room.
            if (pen.shown && y > kSkipAbove)
                x = Character(piece[0], pen, x, y, font, draw);
            break;
        }
    }
    return x;
}

// Even when scrolled, the walk starts at the topic's first line, because font, colour and link
// state carry over from lines above the area.
void HelpDrawPage(const toolkit::Control& area, int scroll, int clear) {
    if (clear == 1)
        toolkit::ControlClear(area);
    toolkit::PointerHidden pointer = toolkit::HidePointer();
    // Inside this viewport the coordinates match those of the link zones, less the scroll, and
    // output is clipped to the area's interior.
    gfx::setviewport(area.x1 + 1, area.y1 + 1, area.x2 - 1, area.y2 - 1, 1);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
    HelpPen pen = HelpStartPen();
    const std::vector<HelpLine>& lines = HelpCurrent.lines;
    int width = area.x2 - area.x1;
    int area_height = area.y2 - area.y1;
    int y = kMarginTop - scroll;
    int h = lines.empty() || !lines.front().has_font ? 0 : lines.front().height;
    // Clears the strip above the first line while the margin is in view: y 10 and h 16 clear rows
    // 0 to 14.
    if (clear == 0 && y > 0)
        Band(0, 0, width, y + h / 4);
    bool previous_cleared = false;
    bool stopped = false;
    for (const HelpLine& line : lines) {
        h = line.height;
        y += h;
        // With h 24 and baseline 50 this clears rows 30 to 55. It is skipped after a line that
        // cleared the band beneath itself, since it would wipe what that line drew there.
        if (clear == 0 && !previous_cleared)
            Band(0, y - h + 4, width, y + h / 6 + 1);
        previous_cleared = kHelpBandFill[static_cast<size_t>(line.font)] == 1;
        // Must come before the line is drawn, so that parts hanging below the baseline survive. It
        // is done for either value of clear.
        if (previous_cleared)
            Band(0, y, width, y + h);
        HelpWalkLine(line.text, pen, y, line.font, true, nullptr);
        if (y > area_height + kStopBelow) {
            stopped = true;
            break;
        }
    }
    // When the last line was reached, old text may remain beneath it: a last baseline of 100 with
    // h 20 clears rows 102 to 125.
    if (clear == 0 && !stopped) {
        y += h;
        Band(0, y - h + 2, width, y + h / 4);
    }
    // These settings are global to the graphics library; left as they are, later drawing would be
    // offset and clipped to the text area.
    gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::setviewport(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY, 1);
}

} // namespace accessories
