// VIEW.EXE: shows a text file on the text screen, a page at a time.
// Up and Down move a line, PgUp and PgDn a page, Home and End to the ends,
// Esc or Q returns.

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"
#include "samples/view_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = machine::kTextColumns;
constexpr int kPageRows = machine::kTextRows - 2; // a header and a footer line
constexpr uint8_t kTextColours = 0x07;
constexpr uint8_t kBarColours = 0x1F; // white on blue

void Write(std::string text, uint8_t colours, size_t width = kColumns) {
    text.resize(width, ' ');
    machine::VideoMemory().text_attr = colours;
    machine::ConsoleWrite(text);
}

void Show(const std::string& name, const std::vector<std::string>& lines, int top) {
    machine::ConsoleClear();
    int last = std::min<int>(top + kPageRows, static_cast<int>(lines.size()));
    Write(" " + name + "   lines " + std::to_string(lines.empty() ? 0 : top + 1) + "-" +
              std::to_string(last) + " of " + std::to_string(lines.size()),
          kBarColours);
    for (int row = 0; row < kPageRows; ++row)
        Write(top + row < last ? lines[top + row] : "", kTextColours);
    // One short of the last column, so that the screen does not scroll.
    Write(" Up/Down  PgUp/PgDn  Home/End  Esc: back to Karvel", kBarColours, kColumns - 1);
    machine::VideoMemory().text_attr = kTextColours;
}

void WaitForKey() {
    if (machine::getch() == 0)
        machine::getch();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        dos::printf("VIEW shows a text file: VIEW FILE.TXT\nPress a key to return.");
        WaitForKey();
        return 1;
    }
    std::string name = argv[1];
    std::vector<std::string> lines;
    if (!samples::ViewLoad(name, lines)) {
        dos::printf("VIEW cannot open %s.\nPress a key to return.", name.c_str());
        WaitForKey();
        return 1;
    }
    int top = 0;
    const int last_top = std::max(0, static_cast<int>(lines.size()) - kPageRows);
    for (;;) {
        Show(name, lines, top);
        int key = machine::getch();
        if (key == 27 || key == 'q' || key == 'Q')
            break;
        if (key == ' ')
            top += kPageRows;
        if (key != 0) {
            top = std::clamp(top, 0, last_top);
            continue;
        }
        switch (machine::getch()) {
        case 0x48:
            top -= 1;
            break; // Up
        case 0x50:
            top += 1;
            break; // Down
        case 0x49:
            top -= kPageRows;
            break; // PgUp
        case 0x51:
            top += kPageRows;
            break; // PgDn
        case 0x47:
            top = 0;
            break; // Home
        case 0x4F:
            top = last_top;
            break; // End
        }
        top = std::clamp(top, 0, last_top);
    }
    machine::ConsoleClear();
    return 0;
}
