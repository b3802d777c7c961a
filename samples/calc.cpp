// CALC.EXE: a pocket calculator in a dialog of the window toolkit. The
// expression is typed into the display or built with the buttons; "=" (its
// button or typed) or Enter works it out, Esc or Close returns to Karvel.

#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "samples/calc_eval.h"
#include "toolkit/toolkit.h"

#include <string>

namespace {

// The display is control 0 and Close the last; the keys lie in between.
constexpr int kDisplay = 0;
constexpr int kClose = 21;

void Show(toolkit::Control& display, const std::string& text) {
    display.text = text;
    toolkit::ControlClear(display);
    toolkit::ControlText(display.text, display, 0);
    toolkit::Kit().CursorOn = 0;
    toolkit::Kit().CursorNextBlink = 0;
}

// What a key does to the display's text.
std::string Press(const std::string& key, std::string text, size_t room) {
    if (key == "C")
        return "";
    if (text == "Error")
        text.clear();
    if (key == "<-") {
        if (!text.empty())
            text.pop_back();
        return text;
    }
    if (key == "=") {
        // "12+30=" typed and then Enter means the same as the keys.
        while (!text.empty() && text.back() == '=')
            text.pop_back();
        if (text.empty())
            return text;
        std::optional<double> value = calc::Evaluate(text);
        return value ? calc::Format(*value) : "Error";
    }
    if (text.size() + key.size() <= room)
        text += key;
    return text;
}

void PaintBackground() {
    auto hidden = toolkit::HidePointer();
    gfx::setfillstyle(gfx::SOLID_FILL, gfx::CYAN);
    gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
}

} // namespace

int main() {
    toolkit::GraphicsOpen(0, 0, 1);
    toolkit::SchemeLoad("blue-yel.clr");
    PaintBackground();
    constexpr toolkit::ControlSlot kLayout[] = {{kDisplay, toolkit::ControlType::TextField},
                                                {kClose, toolkit::kAnyKind}};
    toolkit::Window* window = toolkit::WindowOpen("calc.win", "Calculator", kLayout);
    if (!window) {
        toolkit::GraphicsClose();
        dos::printf("CALC cannot open its window file CALC.WIN.\n");
        return 1;
    }
    toolkit::Control& display = *toolkit::Kit().ControlList[kDisplay];
    // As many characters as the field lets the user type.
    size_t room = static_cast<size_t>((display.x2 - display.x1 - 8) / 8);
    // "=" typed works it out as its button does; the display holds the
    // focus for that at the start of every run, a click elsewhere ends one.
    display.on_key = [&](int ch, int) {
        if (ch != '=')
            return false;
        Show(display, Press("=", display.text, room));
        return true;
    };
    for (;;) {
        toolkit::DialogFocus(window, kDisplay);
        int pressed = toolkit::DialogRun(window);
        if (pressed == kClose)
            break;
        if (pressed <= kDisplay || pressed >= toolkit::Kit().ControlCount)
            continue;
        Show(display, Press(toolkit::Kit().ControlList[pressed]->text, display.text, room));
    }
    toolkit::WindowClose(window);
    toolkit::GraphicsClose();
    return 0;
}
