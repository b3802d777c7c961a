// The icon editor: one modal window (icon2.win) with the picture at actual
// size, the magnified grid it is drawn on, sixteen colours, eight tools, Undo
// and the file commands.

#include "accessories/icon_editor.h"

#include "accessories/accessories.h"
#include "desktop/commands.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"

#include <vector>

namespace accessories {

namespace {

void FillInterior(const toolkit::Control& c, int colour) {
    toolkit::PointerHidden hidden = toolkit::HidePointer();
    gfx::setfillstyle(gfx::SOLID_FILL, colour);
    gfx::bar(c.x1 + 1, c.y1 + 1, c.x2 - 1, c.y2 - 1);
}

// The parts of the window that the file cannot say: the colours of the
// buttons, the current colour, the crossed box and the chosen tool.
void PaintFurniture(const IconEditorState& editor) {
    for (int i = 0; i < static_cast<int>(kButtonColours.size()); ++i)
        FillInterior(*toolkit::Kit().ControlList[kFirstColourButton + i], kButtonColours[i]);
    FillInterior(*toolkit::Kit().ControlList[kColourBox], editor.colour);
    {
        const toolkit::Control& box = *toolkit::Kit().ControlList[kCrossedBox];
        toolkit::PointerHidden hidden = toolkit::HidePointer();
        gfx::setcolor(toolkit::Kit().ColourScheme.WindowText);
        gfx::line(box.x1, box.y1, box.x2, box.y2);
        gfx::line(box.x1, box.y2, box.x2, box.y1);
    }
    toolkit::Control& tool = *toolkit::Kit().ControlList[ToolControl(IconTool)];
    tool.value = 1;
    toolkit::IconDraw(tool, 1);
}

// ThreeD 0 and ListBack 15 only while the window opens: the image and the
// grid start white inside plain frames whatever the scheme.
toolkit::Window* OpenEditorWindow() {
    toolkit::ColourSchemeRecord& scheme = toolkit::Kit().ColourScheme;
    int16_t three_d = scheme.ThreeD, list_back = scheme.ListBack;
    scheme.ThreeD = 0;
    scheme.ListBack = 15;
    toolkit::Window* window =
        toolkit::WindowOpen("icon2.win", "Icon Editor - Untitled", IconEditorLayout());
    scheme.ThreeD = three_d;
    scheme.ListBack = list_back;
    if (!window)
        toolkit::MessageBox({"ERROR", "", "The icon editor's window", "ICON2.WIN cannot be read."});
    return window;
}

// What a result of the dialog loop does; false ends the editor.
using Action = bool (*)(IconEditorState& editor, int index);

bool Close(IconEditorState& editor, int) {
    return AskDiscard(editor, "CLOSE", "OK to discard changes?") != 1;
}

bool New(IconEditorState& editor, int) {
    IconFileNew(editor);
    return true;
}

bool Open(IconEditorState& editor, int) {
    IconFileOpen(editor);
    return true;
}

bool Save(IconEditorState& editor, int) {
    IconFileSave(editor);
    return true;
}

bool SaveAs(IconEditorState& editor, int) {
    IconFileSaveAs(editor);
    return true;
}

bool ChooseColour(IconEditorState& editor, int index) {
    int colour = kButtonColours[static_cast<size_t>(index - kFirstColourButton)];
    if (colour != editor.colour) {
        editor.colour = colour;
        FillInterior(*toolkit::Kit().ControlList[kColourBox], colour);
    }
    toolkit::MousePoll(1);
    return true;
}

// One press on the grid: the pencil paints a cell at every step the pointer
// moves (cells between two steps stay as they were); the other tools hold
// the mouse themselves until they are done, so they run once.
bool Draw(IconEditorState& editor, int) {
    const toolkit::Control& image = EditorImage();
    const toolkit::Control& grid = EditorGrid();
    gfx::setfillstyle(gfx::SOLID_FILL, editor.colour);
    CaptureImage(image, editor.undo_copy);
    int last_x = -1, last_y = -1;
    while (toolkit::MousePoll(0) != 0) {
        if ((toolkit::Kit().MouseX == last_x && toolkit::Kit().MouseY == last_y) ||
            !toolkit::ControlHit(grid))
            continue;
        last_x = toolkit::Kit().MouseX;
        last_y = toolkit::Kit().MouseY;
        Cell cell = CellAt(grid, last_x, last_y);
        if (cell.column > kIconSide || cell.row > kIconSide)
            continue;
        DrawWithTool(IconTool, cell.column, cell.row, image, grid, editor.colour);
        editor.modified = true;
    }
    return true;
}

// Swaps the picture with the one before the last drawing press, so a second
// Undo brings the drawing back.
bool Undo(IconEditorState& editor, int) {
    if (!editor.modified)
        return true;
    CaptureImage(EditorImage(), editor.swap_copy);
    PutImage(EditorImage(), editor.undo_copy);
    editor.undo_copy.swap(editor.swap_copy);
    RepaintMagnified(EditorGrid(), EditorImage());
    ScreenViewport();
    return true;
}

bool ChooseTool(IconEditorState&, int index) {
    IconTool = ToolOfControl(index);
    return true;
}

bool Nothing(IconEditorState&, int) {
    return true;
}

constexpr Action kActions[kIconControls] = {
    Close,        New,          Open,         Save,         SaveAs,       ChooseColour,
    ChooseColour, ChooseColour, ChooseColour, ChooseColour, ChooseColour, ChooseColour,
    ChooseColour, ChooseColour, ChooseColour, ChooseColour, ChooseColour, ChooseColour,
    ChooseColour, ChooseColour, ChooseColour, Nothing,      Draw,         Undo,
    ChooseTool,   ChooseTool,   ChooseTool,   ChooseTool,   ChooseTool,   ChooseTool,
    Nothing,      Nothing,      ChooseTool,   ChooseTool,
};

} // namespace

std::vector<toolkit::ControlSlot> IconEditorLayout() {
    std::vector<toolkit::ControlSlot> layout = {{kIconControls - 1, toolkit::kAnyKind},
                                                {kImageControl, toolkit::ControlType::ListBox},
                                                {kGridControl, toolkit::ControlType::ListBox}};
    for (int tool = 0; tool < kToolCount; ++tool)
        layout.push_back({ToolControl(tool), toolkit::ControlType::Icon});
    return layout;
}

const toolkit::Control& EditorImage() {
    return *toolkit::Kit().ControlList[kImageControl];
}

const toolkit::Control& EditorGrid() {
    return *toolkit::Kit().ControlList[kGridControl];
}

void IconEditor() {
    IconEditorState editor;
    editor.window = OpenEditorWindow();
    if (!editor.window)
        return;
    PaintFurniture(editor);
    // The keyboard starts on the grid, so the arrows and Space draw at once;
    // Tab still goes on to Undo and the tools.
    toolkit::Kit().ControlList[kGridControl]->on_key = [&editor](int ch, int scan) {
        return GridKey(editor, ch, scan);
    };
    toolkit::DialogFocus(editor.window, kGridControl);
    for (;;) {
        GridCursorShow(editor);
        int result = toolkit::DialogRun(editor.window);
        GridCursorHide(editor);
        // The host's window was closed: no one can answer the question of
        // Close, so the editor ends at once and the desktop saves its own.
        if (machine::CloseRequested())
            break;
        if (result < 0 || result >= kIconControls)
            continue;
        if (!kActions[result](editor, result))
            break;
    }
    toolkit::WindowClose(editor.window);
}

void IconEditorReset() {
    IconTool = 0;
}

void IconEditorInstall() {
    desktop::CommandInstall(desktop::kIconEditorItem, IconEditor);
}

} // namespace accessories
