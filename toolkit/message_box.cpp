// Message boxes and the progress bar's drawing.

#include "toolkit/message_box.h"

#include "platform/graphics/graphics.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace toolkit {
namespace {

constexpr int kLineSpacing = 12;

// The first line lies `titled` pixels above the centre with a title and
// `untitled` without one.
void ShowMessage(std::string_view window_file, const std::vector<std::string>& strings, int n,
                 int titled, int untitled) {
    std::string title = strings.empty() ? std::string() : strings[0];
    Window* w = WindowOpen(window_file, title);
    if (w == nullptr)
        return;
    // Written after WindowOpen, so that the lines land on the open window, and before DialogRun,
    // which returns only when the box is done with.
    MessageLines(*w, LinesOf(strings, 1, n), title.empty() ? untitled : titled);
    DialogRun(w);
    WindowClose(w);
}

} // namespace

std::vector<std::string> LinesOf(const std::vector<std::string>& strings, int first, int n) {
    int available = std::max(0, static_cast<int>(strings.size()) - first);
    // Three strings with first 1 leave 2 available: n = -1 or 5 becomes 2, while 1 stays 1.
    if (n < 0 || n > available)
        n = available;
    return {strings.begin() + first, strings.begin() + first + n};
}

void MessageLines(const Window& w, const std::vector<std::string>& lines, int offset) {
    // A window from row 100 to 340 has its centre at 220, so an offset of 20 puts the lines at
    // 200, 212 and so on.
    int cx = (w.x1 + w.x2) / 2, cy = (w.y1 + w.y2) / 2;
    PointerHidden pointer = HidePointer();
    for (size_t i = 0; i < lines.size(); ++i)
        Text(cx, cy - offset + kLineSpacing * static_cast<int>(i), lines[i],
             Kit().ColourScheme.WindowText, gfx::CENTER_TEXT);
}

void MessageBox(const std::vector<std::string>& strings, int n) {
    ShowMessage("message.win", strings, n, 20, 35);
}

void MessageBoxTall(const std::vector<std::string>& strings, int n) {
    // An offset of 60 lets six lines run from 60 pixels above the centre down to the centre row
    // itself.
    ShowMessage("message2.win", strings, n, 60, 75);
}

void MemoryErrorBox(const std::vector<std::string>& strings, int n) {
    ShowMessage("message0.win", strings, n, 20, 35);
}

void ProgressDraw(const Control& c, int percent) {
    percent = std::clamp(percent, 0, 100);
    PointerHidden pointer = HidePointerNear(c.x1, c.y1, c.x2, c.y2);
    int width = std::abs(c.x2 - c.x1);
    // A bar 230 pixels wide at 42 percent gives 96, rounded down. The background then starts at
    // the next column, 97, so the two fills meet without overlapping.
    int filled = static_cast<int>(static_cast<long>(width) * percent / 100);
    if (percent < 100)
        Fill(c.x1 + filled + 1, c.y1 + 1, c.x2 - 1, c.y2 - 1, Kit().ColourScheme.ProgressBack);
    if (filled != 0)
        Fill(c.x1 + 1, c.y1 + 1, c.x1 + filled, c.y2 - 1, Kit().ColourScheme.ProgressFill);
    // Drawn after the fills, because at 100 percent the filled part reaches column x2, where the
    // outline belongs.
    Frame(c.x1, c.y1, c.x2, c.y2, Kit().ColourScheme.WindowText);
    char figure[8];
    // The width of 3 keeps the text at four characters for every percentage, so its centring does
    // not shift as the digits grow.
    std::snprintf(figure, sizeof figure, "%3d%%", percent);
    Text((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2, figure, Kit().ColourScheme.ProgressText,
         gfx::CENTER_TEXT);
}

} // namespace toolkit
