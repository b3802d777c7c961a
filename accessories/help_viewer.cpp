// The help window: Contents, Back, links, the scroll buttons and bar, and
// printing the topic; the same from the keyboard; and the Help menu's
// commands.
//
//   key                  whatever has the focus
//   Up / Down            the page scrolls by a scroll button's step
//   PgUp / PgDn          by the text area's height
//   Home / End           to the top / the end
//   Tab / Shift+Tab      after Back, through the links of the page (each
//                        framed as a press frames it, brought into view),
//                        then on to the scroll buttons and Print
//   Enter / Space        follow the link Tab reached (Space on a button
//                        presses it; a scroll button steps once)

#include "accessories/accessories.h"
#include "accessories/help.h"
#include "desktop/commands.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/toolkit.h"

#include <algorithm>

namespace accessories {

namespace {

using toolkit::Control;
using toolkit::Window;

// Controls of help1.win.
enum : int { kClose, kContents, kBack, kText, kScrollUp, kScrollDown, kScrollBar, kPrint };
// The text area is drawn as a list and the page's place shown on the bar;
// the buttons are told apart by their indices only.
constexpr toolkit::ControlSlot kHelpLayout[] = {
    {kText, toolkit::ControlType::ListBox},
    {kScrollBar, toolkit::ControlType::VScrollBar},
    {kPrint, toolkit::kAnyKind},
};
// Controls of percent0.win.
enum : int { kProgress, kAbort };

constexpr int kScrollStep = 45;
// Pause after each step of a held scroll button. A page draws in well under
// a millisecond here, so without it a click would run through the whole
// topic; with it a click moves one step and holding goes on at a reading pace.
constexpr unsigned kScrollPaceMs = 60;
constexpr const char* kHelpFile = "help1.doc";
// Room kept above and below a link that Tab brings into view.
constexpr int kLinkMargin = 10;
constexpr int kEnter = 13, kSpace = 32;
constexpr int kScanUp = 0x48, kScanDown = 0x50, kScanPageUp = 0x49, kScanPageDown = 0x51,
              kScanHome = 0x47, kScanEnd = 0x4F;

Control& At(int index) {
    return *toolkit::Kit().ControlList[static_cast<size_t>(index)];
}

struct Viewer {
    Window* window = nullptr;
    std::string file;
    int area_height = 0;
    int drawn = 0; // the scroll offset of the page on the screen
    // The link Tab reached, by its index in HelpCurrent.links; -1 while the
    // keyboard focus is not on the page.
    int link = -1;
    // What a key asked for; the dialog loop ends with the text area and Act
    // does it, so that nothing is drawn under the focus mark.
    bool follow = false;
    int scroll_to = -1;
    bool scroll_clear = false;
};

// The largest scroll offset: the document height less the text area's.
int MaxScroll(const Viewer& viewer) {
    return std::max(0, HelpCurrent.document_height - viewer.area_height);
}

void ThumbTo(int scroll, int max_scroll) {
    Control& bar = At(kScrollBar);
    int offset =
        max_scroll == 0
            ? 0
            : static_cast<int>(static_cast<long>(scroll) * toolkit::ScrollTravel(bar) / max_scroll);
    bar.value = offset; // the drawing does not keep it, and the next drag starts from it
    toolkit::VScrollDraw(bar, offset);
}

void FocusFirstLink(Viewer& viewer);

// Shows another topic from its top; false when it cannot be loaded (the
// caller closes the window). After a followed link the page keeps the
// focus, on the new topic's first link that shows at its top.
bool Jump(Viewer& viewer, int topic, bool link_followed) {
    HelpCurrent.scroll = 0;
    HelpCurrent.current = topic;
    ThumbTo(0, 0);
    HelpCurrent.lines.clear();
    if (HelpLoadTopic(viewer.file, topic) == 0)
        return false;
    HelpDrawPage(At(kText), 0, 1);
    viewer.drawn = 0;
    viewer.link = -1;
    if (link_followed)
        FocusFirstLink(viewer);
    return true;
}

// The link under the pointer, in document coordinates, or nullptr.
const HelpLink* LinkUnderPointer(const Control& area) {
    if (!toolkit::ControlHit(area))
        return nullptr;
    int x = toolkit::Kit().MouseX - (area.x1 + 1);
    int y = toolkit::Kit().MouseY - (area.y1 + 1) + HelpCurrent.scroll;
    for (const HelpLink& link : HelpCurrent.links)
        if (x >= link.x1 && x <= link.x2 && y >= link.y1 && y <= link.y2)
            return &link;
    return nullptr;
}

void FeedbackRectangle(const Control& area, const HelpLink& link) {
    toolkit::PointerHidden pointer = toolkit::HidePointer();
    gfx::setviewport(area.x1 + 1, area.y1 + 1, area.x2 - 1, area.y2 - 1, 1);
    gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
    gfx::setwritemode(gfx::XOR_PUT);
    gfx::setcolor(toolkit::Kit().ColourScheme.WindowBack);
    int scroll = HelpCurrent.scroll;
    gfx::rectangle(link.x1, link.y1 - scroll, link.x2, link.y2 - scroll + 2);
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setviewport(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY, 1);
}

// The press on a link, framed in XOR while it stays there: whether the
// button came up with the pointer still on the link.
//
//   pointer while held    at the release      result
//   stays on the link     on the link         followed
//   leaves the link       (the frame goes)    not followed; the caller goes on watching
bool PressOnLink(const Control& area, const HelpLink& link) {
    FeedbackRectangle(area, link);
    int buttons = toolkit::MousePoll(0);
    while (buttons != 0 && LinkUnderPointer(area) == &link)
        buttons = toolkit::MousePoll(0);
    FeedbackRectangle(area, link);
    return buttons == 0 && LinkUnderPointer(area) == &link;
}

// A press in the text area; false when a followed link could not be loaded.
bool TextClick(Viewer& viewer) {
    const Control& area = At(kText);
    while (toolkit::MousePoll(0) != 0) {
        const HelpLink* link = LinkUnderPointer(area);
        if (link == nullptr || link->target == 0)
            continue;
        if (PressOnLink(area, *link)) {
            if (!Jump(viewer, link->target, true))
                return false;
            toolkit::MousePoll(1);
            return true;
        }
    }
    return true;
}

// The page at another scroll offset, kept within the document; clear as
// after a drag of the bar, or not as the scroll buttons draw.
void ScrollTo(Viewer& viewer, int scroll, bool clear) {
    int max_scroll = MaxScroll(viewer);
    HelpCurrent.scroll = std::clamp(scroll, 0, max_scroll);
    if (max_scroll == 0 || HelpCurrent.scroll == viewer.drawn)
        return;
    HelpDrawPage(At(kText), HelpCurrent.scroll, clear ? 1 : 0);
    viewer.drawn = HelpCurrent.scroll;
    ThumbTo(HelpCurrent.scroll, max_scroll);
}

// The focused link's frame, drawn or removed (XOR, as a press frames it).
void MarkLink(const Viewer& viewer) {
    if (viewer.link >= 0 && viewer.link < static_cast<int>(HelpCurrent.links.size()))
        FeedbackRectangle(At(kText), HelpCurrent.links[static_cast<size_t>(viewer.link)]);
}

// Scrolls the page, as little as it can, until the focused link is in view.
void LinkIntoView(Viewer& viewer) {
    const HelpLink& link = HelpCurrent.links[static_cast<size_t>(viewer.link)];
    int scroll = HelpCurrent.scroll;
    if (link.y1 - kLinkMargin < scroll)
        scroll = link.y1 - kLinkMargin;
    else if (link.y2 + 2 + kLinkMargin > scroll + viewer.area_height)
        scroll = link.y2 + 2 + kLinkMargin - viewer.area_height;
    ScrollTo(viewer, scroll, true);
}

// Tab or Shift+Tab on the page: the next link that can be followed, from the
// first or the last when the focus arrives; false past the end.
bool LinkTab(Viewer& viewer, int step) {
    int count = static_cast<int>(HelpCurrent.links.size());
    int i = viewer.link >= 0 ? viewer.link + step : (step > 0 ? 0 : count - 1);
    for (; i >= 0 && i < count; i += step)
        if (HelpCurrent.links[static_cast<size_t>(i)].target != 0) {
            viewer.link = i;
            LinkIntoView(viewer);
            return true;
        }
    viewer.link = -1;
    return false;
}

// With the page at its top (the help opening, a followed link): the focus on
// the first link that can be followed and shows whole without scrolling, or
// on Back when none does. The page itself never moves for it.
void FocusFirstLink(Viewer& viewer) {
    viewer.link = -1;
    for (size_t i = 0; i < HelpCurrent.links.size(); ++i) {
        const HelpLink& link = HelpCurrent.links[i];
        if (link.target != 0 && link.y1 >= HelpCurrent.scroll &&
            link.y2 + 2 <= HelpCurrent.scroll + viewer.area_height) {
            viewer.link = static_cast<int>(i);
            toolkit::DialogFocus(viewer.window, kText);
            return;
        }
    }
    toolkit::DialogFocus(viewer.window, kBack);
}

// The keys the dialog loop leaves to the window; they end the loop with the
// text area and Act carries them out.
int HelpKey(Viewer& viewer, int ch, int scan) {
    if (ch == kEnter || ch == kSpace) {
        viewer.follow = viewer.link >= 0;
        return viewer.follow ? kText : -1;
    }
    if (ch != 0)
        return -1;
    int scroll = HelpCurrent.scroll;
    switch (scan) {
    case kScanUp:
        scroll -= kScrollStep;
        break;
    case kScanDown:
        scroll += kScrollStep;
        break;
    case kScanPageUp:
        scroll -= viewer.area_height;
        break;
    case kScanPageDown:
        scroll += viewer.area_height;
        break;
    case kScanHome:
        scroll = 0;
        break;
    case kScanEnd:
        scroll = MaxScroll(viewer);
        break;
    default:
        return -1;
    }
    viewer.scroll_to = std::max(0, scroll);
    viewer.scroll_clear = scan != kScanUp && scan != kScanDown;
    return kText;
}

// What a key asked for; false when a followed link could not be loaded.
bool KeyAction(Viewer& viewer) {
    if (viewer.follow) {
        viewer.follow = false;
        int target = HelpCurrent.links[static_cast<size_t>(viewer.link)].target;
        return Jump(viewer, target, true);
    }
    ScrollTo(viewer, viewer.scroll_to, viewer.scroll_clear);
    viewer.scroll_to = -1;
    return true;
}

// A scroll button held: one step of 45 pixels at a time while the pointer is
// on it, drawn without clearing the area first.
void ScrollButton(Viewer& viewer, int index) {
    int max_scroll = MaxScroll(viewer);
    int step = index == kScrollUp ? -kScrollStep : kScrollStep;
    const Control& button = At(index);
    if (toolkit::MousePoll(0) == 0) {
        // Pressed from the keyboard: one step.
        ScrollTo(viewer, HelpCurrent.scroll + step, false);
        return;
    }
    while (toolkit::MousePoll(0) != 0) {
        if (max_scroll == 0 || !toolkit::ControlHit(button))
            continue;
        toolkit::ButtonDraw(button, 1);
        while (toolkit::MousePoll(0) != 0 && toolkit::ControlHit(button)) {
            HelpCurrent.scroll = std::clamp(HelpCurrent.scroll + step, 0, max_scroll);
            if (HelpCurrent.scroll != viewer.drawn) {
                HelpDrawPage(At(kText), HelpCurrent.scroll, 0);
                viewer.drawn = HelpCurrent.scroll;
                ThumbTo(HelpCurrent.scroll, max_scroll);
                machine::delay(kScrollPaceMs);
            }
        }
        toolkit::ButtonDraw(button, 0);
    }
}

void ScrollBarMoved(Viewer& viewer) {
    int max_scroll = MaxScroll(viewer);
    Control& bar = At(kScrollBar);
    if (max_scroll == 0) {
        ThumbTo(0, 0);
        return;
    }
    int travel = toolkit::ScrollTravel(bar);
    HelpCurrent.scroll =
        travel <= 0 ? 0 : static_cast<int>(static_cast<long>(max_scroll) * bar.value / travel);
    if (HelpCurrent.scroll != viewer.drawn) {
        HelpDrawPage(At(kText), HelpCurrent.scroll, 1);
        viewer.drawn = HelpCurrent.scroll;
    }
}

// The question, and the printing, on top of the help window.
void PrintAsked(Window* window) {
    toolkit::WindowPaintInactive(window);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    if (toolkit::AskYesNo({"OK", "Cancel", "Print Help", "", "Ok to print", "current help topic?"},
                          3) == 1)
        HelpPrintTopic();
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(window);
}

// One result of the dialog loop; false when the window is to close.
bool Act(Viewer& viewer, int result) {
    switch (result) {
    case kClose:
        return false;
    case kContents:
        return HelpCurrent.current == 0 || Jump(viewer, 0, false);
    case kBack:
        if (HelpHistory.size() <= 1)
            return true;
        HelpHistory.pop_back();
        {
            int previous = HelpHistory.back();
            HelpHistory.pop_back();
            return Jump(viewer, previous, false);
        }
    case kText:
        if (viewer.follow || viewer.scroll_to >= 0)
            return KeyAction(viewer);
        return TextClick(viewer);
    case kScrollUp:
    case kScrollDown:
        ScrollButton(viewer, result);
        return true;
    case kScrollBar:
        ScrollBarMoved(viewer);
        return true;
    case kPrint:
        PrintAsked(viewer.window);
        return true;
    default:
        return true;
    }
}

void ShowProgress(int percent) {
    toolkit::ProgressDraw(At(kProgress), percent);
    if (AccessoryHooks().help_progress)
        AccessoryHooks().help_progress(percent);
}

bool AbortAsked(Window* window) {
    toolkit::WindowPaintInactive(window);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    int answer = toolkit::AskYesNo({"OK", "Cancel", "ABORT", "", "Abort printing?"}, 2);
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(window);
    return answer == 1;
}

// Prints one piece of a line (a command, a "%" or a character) and returns
// its length. Font commands and the bold and underline commands print
// nothing; a bullet prints its letter and the character after it.
size_t PrintPiece(std::string_view line, size_t at, bool& shown, dos::File* printer) {
    char c = line[at];
    size_t rest = line.size() - at;
    if (c == '~')
        return std::min<size_t>(12, rest);
    if (c == '`') {
        size_t length = std::min<size_t>(3, rest);
        if (length >= 2 && std::string_view("BbUu").find(line[at + 1]) == std::string_view::npos)
            dos::fputs(line.substr(at + 1, length - 1), printer);
        return length;
    }
    if (c == '%')
        shown = !shown;
    else if (shown)
        dos::fputc(c, printer);
    return 1;
}

} // namespace

void HelpPrintTopic() {
    dos::File* printer = dos::fopen("PRN", "wt");
    if (printer == nullptr)
        return;
    constexpr toolkit::ControlSlot kLayout[] = {{kProgress, toolkit::ControlType::ProgressBar},
                                                {kAbort, toolkit::kAnyKind}};
    Window* window = toolkit::WindowOpen("percent0.win", "Printing ...", kLayout);
    if (window == nullptr) {
        dos::fclose(printer);
        return;
    }
    const std::vector<HelpLine>& lines = HelpCurrent.lines;
    // Single precision, as the bar has always been fed: six steps of 100/6
    // add up to just under 100.
    float step = lines.empty() ? 0.0f : 100.0f / static_cast<float>(lines.size());
    float progress = 0.0f;
    bool shown = true;
    bool aborted = false;
    for (const HelpLine& line : lines) {
        for (size_t at = 0; at < line.text.size();) {
            if (toolkit::DialogPoll(window) == kAbort && AbortAsked(window)) {
                aborted = true;
                break;
            }
            at += PrintPiece(line.text, at, shown, printer);
        }
        dos::fputc('\n', printer);
        progress += step;
        ShowProgress(static_cast<int>(progress));
        if (aborted)
            break;
    }
    toolkit::WindowClose(window);
    dos::fclose(printer);
}

void HelpViewer(std::string_view file_name, int topic) {
    Viewer viewer;
    viewer.window = toolkit::WindowOpen("help1.win", "Help", kHelpLayout);
    if (viewer.window == nullptr)
        return;
    viewer.file = file_name;
    viewer.area_height = At(kText).y2 - At(kText).y1;
    HelpCurrent.scroll = 0;
    HelpCurrent.current = topic;
    At(kText).on_tab = [&viewer](int step) { return LinkTab(viewer, step); };
    At(kText).on_focus_mark = [&viewer] { MarkLink(viewer); };
    viewer.window->on_key = [&viewer](int ch, int scan) { return HelpKey(viewer, ch, scan); };
    if (HelpLoadTopic(viewer.file, topic) == 1) {
        HelpDrawPage(At(kText), 0, 1);
        FocusFirstLink(viewer);
        while (Act(viewer, toolkit::DialogRun(viewer.window))) {
        }
    }
    HelpCurrent.lines.clear();
    HelpCurrent.links.clear();
    toolkit::WindowClose(viewer.window);
}

void HelpViewerInstall() {
    desktop::CommandInstall(desktop::kUsingHelpItem, [] { HelpViewer(kHelpFile, 9); });
    desktop::CommandInstall(desktop::kHelpContentsItem, [] { HelpViewer(kHelpFile, 0); });
    desktop::CommandInstall(desktop::kHelpDesktopItem, [] { HelpViewer(kHelpFile, 1); });
    desktop::CommandInstall(desktop::kHelpIconsItem, [] { HelpViewer(kHelpFile, 2); });
    desktop::CommandInstall(desktop::kHelpSettingsItem, [] { HelpViewer(kHelpFile, 3); });
}

} // namespace accessories
