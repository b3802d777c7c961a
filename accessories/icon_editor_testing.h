#pragma once
// Test support for the icon editor: a machine with the editor's window, its
// tool icons and the standard dialogs' windows in C:\, and a queue of steps,
// one for each start of a dialog loop (the editor's own, or a question or
// file dialog on top of it). A step looks at the screen and returns the
// input for that dialog; an empty one (kFinish), or a dialog start after the
// last step, closes the editor (Close, and OK to any question).

#include "accessories/icon_editor.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

#include <deque>
#include <functional>
#include <string>

namespace accessories::testing {

struct IconEditorTest : toolkit::testing::ToolkitTest {
    using Step = std::function<std::string()>;
    static inline const std::string kFinish;
    std::deque<Step> steps;
    std::vector<std::string> titles;   // of every dialog, as its loop started
    toolkit::Control grid, image;      // where the editor's are
    toolkit::Window* window = nullptr; // of the dialog that started last
    int unplanned = 0;                 // dialog starts after the steps ran out

    void SetUp() override { StartEditor(machine::Adapter::Vga); }
    void StartEditor(machine::Adapter adapter) {
        Start(adapter);
        ASSERT_TRUE(machine_under_test->CopyFromDisk(
            {"ICON2.WIN", "PENCIL.ICN", "LINE.ICN", "RECT.ICN", "RECT-FIL.ICN", "CIRC.ICN",
             "CIRC-FIL.ICN", "POLY.ICN", "POLY-FIL.ICN", "MESSAGE.WIN", "YES-NO.WIN",
             "GET-INFO.WIN", "FILE.WIN"}));
        IconEditorReset();
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) { Started(w); };
    }
    void TearDown() override {
        toolkit::Kit().hooks.dialog_start = nullptr;
        ToolkitTest::TearDown();
    }
    bool InEditor() const { return !titles.empty() && titles.back().starts_with("Icon Editor"); }
    void Started(toolkit::Window* w) {
        titles.push_back(w->title);
        window = w;
        if (InEditor()) {
            grid = *toolkit::Kit().ControlList[kGridControl];
            image = *toolkit::Kit().ControlList[kImageControl];
        }
        std::string input;
        if (!steps.empty()) {
            Step step = std::move(steps.front());
            steps.pop_front();
            input = step();
        } else {
            // A runaway editor would loop here; a hard stop shows where.
            ASSERT_LT(++unplanned, 20) << "the editor does not close";
        }
        if (input.empty())
            input = InEditor() ? Press(kIconClose) : "key ENTER\n";
        Script(input);
    }
    // Runs the editor through the steps, then closes it.
    void Run(std::initializer_list<Step> planned) {
        steps.assign(planned.begin(), planned.end());
        IconEditor();
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were never reached";
    }
    static Step Input(std::string script) {
        return [script] { return script; };
    }
    // Steps that find their control when the dialog has started.
    static Step PressStep(int index) {
        return [index] { return Press(index); };
    }
    static Step ToolStep(int tool) {
        return [tool] { return Tool(tool); };
    }
    static Step ColourStep(int colour) {
        return [colour] { return Colour(colour); };
    }

    // ---- Input on the editor's window (its controls as they were last seen) --------

    // The middle of the cell of icon pixel (p, q).
    std::string CellXY(int p, int q) const {
        return std::to_string(grid.x1 + 5 * p + 3) + " " + std::to_string(grid.y1 + 5 * q + 3);
    }
    static std::string ClickAt(const std::string& xy) {
        return "move " + xy + "\nwait 20\npress\nwait 30\nrelease\nwait 30\n";
    }
    static std::string Press(int index) {
        const toolkit::Control& c = *toolkit::Kit().ControlList[index];
        int x = c.type == toolkit::ControlType::Icon ? c.x1 + 16 : (c.x1 + c.x2) / 2;
        int y = c.type == toolkit::ControlType::Icon ? c.y1 + 16 : (c.y1 + c.y2) / 2;
        return ClickAt(std::to_string(x) + " " + std::to_string(y));
    }
    // A press at the cell of (p0, q0), dragged to that of (p1, q1) and released.
    std::string Drag(int p0, int q0, int p1, int q1) const {
        return "move " + CellXY(p0, q0) + "\nwait 20\npress\nwait 30\nmove " + CellXY(p1, q1) +
               "\nwait 30\nrelease\nwait 30\n";
    }
    std::string ClickCell(int p, int q) const { return ClickAt(CellXY(p, q)); }
    static std::string Tool(int tool) { return Press(ToolControl(tool)); }
    static std::string Colour(int colour) {
        for (int i = 0; i < static_cast<int>(kButtonColours.size()); ++i)
            if (kButtonColours[i] == colour)
                return Press(kFirstColourButton + i);
        return {};
    }

    // ---- What the editor shows --------------------------------------------------

    int IconPixel(int p, int q) const { return Pixel(image.x1 + 1 + p, image.y1 + 1 + q); }
    // The cell of (p, q) on the grid, when all its 25 pixels agree; else -1.
    int CellColour(int p, int q) const {
        int x = grid.x1 + 5 * p + 1, y = grid.y1 + 5 * q + 1, colour = Pixel(x, y);
        for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 5; ++dx)
                if (Pixel(x + dx, y + dy) != colour)
                    return -1;
        return colour;
    }
    // The icon as 32 lines of hexadecimal digits, one a pixel.
    std::string IconText() const {
        std::string out;
        for (int q = 0; q < kIconSide; ++q) {
            for (int p = 0; p < kIconSide; ++p)
                out += "0123456789ABCDEF"[IconPixel(p, q) & 15];
            out += '\n';
        }
        return out;
    }
    // An icon file's pixels in the same form.
    static std::string FileText(const std::string& bytes) {
        std::string out;
        for (int q = 0; q < kIconSide && bytes.size() >= 516; ++q) {
            for (int p = 0; p < kIconSide; ++p)
                out += "0123456789ABCDEF"[gfx::BlockPixel(bytes, p, q) & 15];
            out += '\n';
        }
        return out;
    }
    // Whether every grid cell shows its icon pixel.
    bool GridMatchesImage() const {
        for (int q = 0; q < kIconSide; ++q)
            for (int p = 0; p < kIconSide; ++p)
                if (CellColour(p, q) != IconPixel(p, q))
                    return false;
        return true;
    }
};

} // namespace accessories::testing
