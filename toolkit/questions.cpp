// The questions with two and three answers, and the one-line text input.

#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/standard_dialogs.h"

namespace toolkit {
namespace {

constexpr auto kButton = ControlType::PushButton;

// An index past the end reads as empty, so a short list gives blank captions or no title.
std::string At(const std::vector<std::string>& s, size_t i) {
    return i < s.size() ? s[i] : std::string();
}

// s[0 .. answers - 1] the captions, s[answers] the title, then the lines.
// The index that ended the loop, or -1 when the window did not open.
int Ask(std::string_view window_file, const std::vector<std::string>& s, size_t answers, int n) {
    std::string title = At(s, answers);
    constexpr ControlSlot kAnswers[] = {{0, kButton}, {1, kButton}, {2, kButton}};
    Window* w = WindowOpen(window_file, title, std::span(kAnswers).first(answers));
    if (w == nullptr)
        return -1;
    for (size_t i = 0; i < answers; ++i) {
        Kit().ControlList[i]->text = At(s, i);
        ButtonDraw(*Kit().ControlList[i], 0);
    }
    MessageLines(*w, LinesOf(s, static_cast<int>(answers) + 1, n), MessageOffset(!title.empty()));
    int k = DialogRun(w);
    WindowClose(w);
    return k;
}

} // namespace

int AskYesNo(const std::vector<std::string>& s, int n) {
    // Anything but the first button counts as no, including -1 from a window that did not open.
    return Ask("yes-no.win", s, 2, n) == 0 ? 1 : 0;
}

int AskYesNoCancel(const std::vector<std::string>& s, int n) {
    int k = Ask("yn-cncl.win", s, 3, n);
    // The third button, index 2, and a failed open both give -1.
    return k == 0 ? 1 : k == 1 ? 0 : -1;
}

int AskText(std::string_view title) {
    Kit().TextBuffer.clear();
    constexpr ControlSlot kLayout[] = {{0, kButton}, {1, kButton}, {2, ControlType::TextField}};
    Window* w = WindowOpen("get-info.win", title, kLayout);
    if (w == nullptr)
        return 0;
    gfx::setcolor(Kit().ColourScheme.WindowText);
    int k = DialogRun(w);
    Kit().TextBuffer = Kit().ControlList[2]->text;
    WindowClose(w);
    return k == 0 ? 1 : 0;
}

} // namespace toolkit
