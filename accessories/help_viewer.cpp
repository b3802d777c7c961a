// The help window: Contents, Back, links, the scroll buttons and bar, and
// printing the topic; and the Help menu's commands.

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
constexpr int kHelpControls = 8;
// Controls of percent0.win.
enum : int { kProgress, kAbort };

constexpr int kScrollStep = 45;
// Pause after each step of a held scroll button. A page draws in well under
// a millisecond here, so without it a click would run through the whole
// topic; with it a click moves one step and holding goes on at a reading pace.
constexpr unsigned kScrollPaceMs = 60;
constexpr const char* kHelpFile = "help1.doc";

Control& At(int index) {
    return *toolkit::ControlList[static_cast<size_t>(index)];
}

struct Viewer {
    Window* window = nullptr;
    std::string file;
    int area_height = 0;
    int drawn = 0; // the scroll offset of the page on the screen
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

// Shows another topic from its top; false when it cannot be loaded (the
// caller closes the window).
bool Jump(Viewer& viewer, int topic) {
    HelpCurrent.scroll = 0;
    HelpCurrent.current = topic;
    ThumbTo(0, 0);
    HelpCurrent.lines.clear();
    if (HelpLoadTopic(viewer.file, topic) == 0)
        return false;
    HelpDrawPage(At(kText), 0, 1);
    viewer.drawn = 0;
    return true;
}

// The link under the pointer, in document coordinates, or nullptr.
const HelpLink* LinkUnderPointer(const Control& area) {
    if (!toolkit::ControlHit(area))
        return nullptr;
    int x = toolkit::MouseX - (area.x1 + 1);
    int y = toolkit::MouseY - (area.y1 + 1) + HelpCurrent.scroll;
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
    gfx::setcolor(toolkit::ColourScheme.WindowBack);
    int scroll = HelpCurrent.scroll;
    gfx::rectangle(link.x1, link.y1 - scroll, link.x2, link.y2 - scroll + 2);
    gfx::setwritemode(gfx::COPY_PUT);
    gfx::setviewport(0, 0, toolkit::ScreenMaxX, toolkit::ScreenMaxY, 1);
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
            if (!Jump(viewer, link->target))
                return false;
            toolkit::MousePoll(1);
            return true;
        }
    }
    return true;
}

// A scroll button held: one step of 45 pixels at a time while the pointer is
// on it, drawn without clearing the area first.
void ScrollButton(Viewer& viewer, int index) {
    int max_scroll = MaxScroll(viewer);
    int step = index == kScrollUp ? -kScrollStep : kScrollStep;
    const Control& button = At(index);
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
        return HelpCurrent.current == 0 || Jump(viewer, 0);
    case kBack:
        if (HelpHistory.size() <= 1)
            return true;
        HelpHistory.pop_back();
        {
            int previous = HelpHistory.back();
            HelpHistory.pop_back();
            return Jump(viewer, previous);
        }
    case kText:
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
    if (HelpProgressHook)
        HelpProgressHook(percent);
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
    Window* window = toolkit::WindowOpen("percent0.win", "Printing ...");
    if (window == nullptr || toolkit::ControlCount < 2) {
        toolkit::WindowClose(window);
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
    viewer.window = toolkit::WindowOpen("help1.win", "Help");
    if (viewer.window == nullptr)
        return;
    if (toolkit::ControlCount < kHelpControls) {
        toolkit::WindowClose(viewer.window);
        return;
    }
    viewer.file = file_name;
    viewer.area_height = At(kText).y2 - At(kText).y1;
    HelpCurrent.scroll = 0;
    HelpCurrent.current = topic;
    if (HelpLoadTopic(viewer.file, topic) == 1) {
        HelpDrawPage(At(kText), 0, 1);
        while (Act(viewer, toolkit::DialogRun(viewer.window))) {
        }
    }
    HelpCurrent.lines.clear();
    HelpCurrent.links.clear();
    toolkit::WindowClose(viewer.window);
}

void HelpViewerInstall() {
    desktop::CommandInstall(4, 0, [] { HelpViewer(kHelpFile, 9); });
    desktop::CommandInstall(4, 1, [] { HelpViewer(kHelpFile, 0); });
    desktop::CommandInstall(4, 3, [] { HelpViewer(kHelpFile, 1); });
    desktop::CommandInstall(4, 4, [] { HelpViewer(kHelpFile, 2); });
    desktop::CommandInstall(4, 5, [] { HelpViewer(kHelpFile, 3); });
}

} // namespace accessories
