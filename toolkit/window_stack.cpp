// The stack of open windows: frames with save-under, opening a window with its
// controls from a window definition file, moving, and the saved control lists
// of the nested-dialog protocol.

#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/internal.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"

#include <cstdlib>

namespace toolkit {

namespace {

// Per control: the record and room for its text.
constexpr uint32_t kControlEstimateBytes = 25 + 256;

// Room kept for the memory error box: an area of 121 x 221 pixels.
uint32_t MemoryBoxReserve() {
    // The corners given to imagesize are inclusive, so 120 and 220 stand for 121 x 221 pixels.
    return static_cast<uint32_t>(gfx::imagesize(0, 0, 120, 220));
}

// Windows are laid out for 480 lines; on a shorter screen they move up by
// half the difference, but no window top goes above row 20, below the
// desktop's title bar.
int VerticalShift(int y1) {
    // With ScreenMaxY 349 the shift is (479 - 349) / 2 = 65, so a window at y1 120 opens at 55.
    int shift = Kit().ScreenMaxY >= 479 ? 0 : (479 - Kit().ScreenMaxY) / 2;
    // The row 20 limit overrides the shift and may turn it negative: y1 10 with no shift gives
    // -10, which moves the window down to 20.
    if (y1 - shift < 20)
        shift = y1 - 20;
    return shift;
}

// False when the free memory is below what the window needs, after telling the
// user so when even the box fits.
bool MemoryAllows(const WindowFile& file, int y1, int y2) {
    // The estimate counts the controls and the picture of the window's area, the size of the
    // save-under that FrameOpen captures.
    uint32_t estimate = static_cast<uint32_t>(file.controls.size()) * kControlEstimateBytes +
                        static_cast<uint32_t>(gfx::imagesize(file.x1, y1, file.x2, y2));
    // The box's share is left out while the box itself opens, so it may use the room that other
    // windows had to leave free.
    if (!Kit().opening_memory_box)
        estimate += MemoryBoxReserve();
    uint32_t free_bytes = dos::farcoreleft();
    if (free_bytes >= estimate)
        return true;
    // The flag stops recursion: a window refused while the box is opening returns false without
    // asking for another box. The comparison is strict, so exactly the reserve is not enough.
    if (!Kit().opening_memory_box && free_bytes > MemoryBoxReserve()) {
        // The box has controls of its own, and closing a window empties the global list, so the
        // caller's list is put back afterwards.
        SavedControls saved = ControlsSave();
        Kit().opening_memory_box = true;
        MemoryErrorBox({"", "", "MEMORY ALLOCATION ERROR", "Not enough memory", "to open window."},
                       4);
        Kit().opening_memory_box = false;
        ControlsRestore(saved);
    }
    return false;
}

// Positions are screen coordinates, not relative to the window, so the whole-screen viewport must
// be set before the control is drawn here. The caller owns the result.
std::unique_ptr<Control> CreateControl(const ControlRecord& r, int shift) {
    auto c = std::make_unique<Control>();
    c->type = static_cast<ControlType>(r.type);
    c->x1 = r.x1;
    c->y1 = r.y1 - shift;
    c->x2 = r.x2;
    c->y2 = r.y2 - shift;
    c->group = r.group;
    c->option = r.option;
    if (c->type == ControlType::TextField) {
        c->text.reserve(kTextFieldCapacity + 1); // a text field always starts empty
    } else {
        c->text = r.text;
    }
    // An icon's text is the name of its picture file. The far corner in the record is ignored: x1
    // 60 gives x2 91, the last column of a 32 pixel square.
    if (c->type == ControlType::Icon) {
        c->x2 = c->x1 + 31;
        c->y2 = c->y1 + 31;
        c->image = LoadIconImage(c->text);
    }
    // Drawing may alter the control, for example a label's x2 is fitted to its text, so position,
    // text and image must be set before this call.
    ControlDraw(*c);
    c->exit = r.exit;
    c->key1 = r.keys[0];
    c->key2 = r.keys[1];
    c->key3 = r.keys[2];
    return c;
}

// Coordinates are relative to the window's corner, so the caller sets the viewport to the window
// first. The two frames take the outer two pixels, and one pixel of background stays between them
// and the title bar.
void PaintTitleAndFrame(const Window& w, int title_back, int title_text, int frame) {
    int width = w.x2 - w.x1, height = w.y2 - w.y1;
    if (!w.title.empty()) {
        Fill(3, 3, width - 3, 16, title_back);
        Text(width / 2, 10, w.title, title_text, gfx::CENTER_TEXT);
    }
    Frame(0, 0, width, height, frame);
    Frame(1, 1, width - 1, height - 1, frame);
}

// Only the title bar and the frame are painted, so the controls inside need no redraw. The
// viewport ends on the whole screen again, where control coordinates apply.
void Repaint(Window* w, int title_back, int title_text, int frame) {
    if (w == nullptr)
        return;
    PointerHidden pointer = HidePointer();
    gfx::setviewport(w->x1, w->y1, w->x2, w->y2, 1);
    PaintTitleAndFrame(*w, title_back, title_text, frame);
    WholeScreen(0);
}

} // namespace

// Every refusal comes before the first change to the screen or the control list. Success replaces
// the global list without saving it, so a caller with a window already open brackets the call with
// ControlsSave and ControlsRestore.
Window* WindowOpen(std::string_view file_name, std::string_view title) {
    std::optional<WindowFile> file = ReadWindowFile(file_name);
    if (!file)
        return nullptr;
    int shift = VerticalShift(file->y1);
    int y1 = file->y1 - shift, y2 = file->y2 - shift;
    if (!MemoryAllows(*file, y1, y2))
        return nullptr;
    Window* w = FrameOpen(title, std::abs(file->x2 - file->x1), std::abs(y2 - y1), file->x1, y1);
    // FrameOpen leaves the viewport on the client area, while the records hold screen coordinates.
    WholeScreen(1);
    Kit().ControlCount = static_cast<int>(file->controls.size());
    for (size_t i = 0; i < file->controls.size(); ++i) {
        Kit().TextBuffer = file->controls[i].text;
        // The window owns its controls through w->controls. ControlList holds plain pointers to
        // the same objects, which stay valid while that vector grows because only the owning
        // pointers move.
        w->controls.push_back(CreateControl(file->controls[i], shift));
        Kit().ControlList[i] = w->controls.back().get();
    }
    return w;
}

// The check runs on the opened window, so a mismatch closes it again and restores the screen. The
// control list is then empty rather than the caller's earlier one.
Window* WindowOpen(std::string_view file_name, std::string_view title,
                   std::span<const ControlSlot> layout) {
    Window* w = WindowOpen(file_name, title);
    if (w == nullptr)
        return nullptr;
    // The index is tested before it is used on ControlList. A slot without a type accepts any kind
    // of control there.
    for (const ControlSlot& slot : layout)
        if (slot.index < 0 || slot.index >= Kit().ControlCount ||
            (slot.type && Kit().ControlList[static_cast<size_t>(slot.index)]->type != *slot.type)) {
            WindowClose(w);
            return nullptr;
        }
    return w;
}

// Null is accepted, so the result of a refused open can be passed on. The list is left empty, and
// a parent's controls come back only through ControlsRestore.
void WindowClose(Window* w) {
    if (w == nullptr)
        return;
    // The global pointers go first, since clearing w->controls destroys the objects they point to.
    for (int i = 0; i < Kit().ControlCount; ++i)
        Kit().ControlList[static_cast<size_t>(i)] = nullptr;
    Kit().ControlCount = 0;
    w->controls.clear();
    FrameClose(w);
}

// A coordinate of -1 centres the window on that axis. The caller owns the window and gives it back
// through FrameClose, or WindowClose if it has controls. On return the viewport is the client area
// and the drawing colour is the window text colour, ready for output.
Window* FrameOpen(std::string_view title, int width, int height, int x, int y) {
    PointerHidden pointer = HidePointer();
    auto* w = new Window;
    w->x1 = x == -1 ? Kit().ScreenMaxX / 2 - width / 2 : x;
    w->x2 = x == -1 ? Kit().ScreenMaxX / 2 + width / 2 : x + width;
    w->y1 = y == -1 ? Kit().ScreenMaxY / 2 - height / 2 : y;
    w->y2 = y == -1 ? Kit().ScreenMaxY / 2 + height / 2 : y + height;
    w->title = title;
    WholeScreen(0);
    // The capture needs the whole-screen viewport and must come before the first fill, or the
    // window would save its own pixels.
    w->saveUnder = Capture(w->x1, w->y1, w->x2, w->y2);
    gfx::setviewport(w->x1, w->y1, w->x2, w->y2, 1);
    Fill(0, 0, w->x2 - w->x1, w->y2 - w->y1, Kit().ColourScheme.WindowBack);
    PaintTitleAndFrame(*w, Kit().ColourScheme.WindowTitleBack, Kit().ColourScheme.WindowTitleText,
                       Kit().ColourScheme.FrameColour);
    // The client area starts below the title bar, which ends at row 16, or just inside the frame
    // when there is no title.
    int client_top = w->title.empty() ? w->y1 + 3 : w->y1 + 20;
    gfx::setviewport(w->x1 + 3, client_top, w->x2 - 3, w->y2 - 3, 1);
    gfx::setcolor(Kit().ColourScheme.WindowText);
    return w;
}

// The saved picture shows the screen as it was when the window opened or last moved, so
// overlapping windows must close in reverse order.
void FrameClose(Window* w) {
    if (w == nullptr)
        return;
    // This must come before the delete, while the pointer still names a live window.
    FocusForget(w);
    PointerHidden pointer = HidePointer();
    WholeScreen(1);
    gfx::putimage(w->x1, w->y1, w->saveUnder.data(), gfx::COPY_PUT);
    delete w;
}

void WindowPaintActive(Window* w) {
    Repaint(w, Kit().ColourScheme.WindowTitleBack, Kit().ColourScheme.WindowTitleText,
            Kit().ColourScheme.FrameColour);
}

void WindowPaintInactive(Window* w) {
    Repaint(w, InactiveTitleBack, InactiveTitleText, InactiveFrame);
}

// An empty title is stored but paints nothing, so a bar already on the screen stays there.
void WindowSetTitle(Window* w, std::string_view title) {
    if (w == nullptr)
        return;
    w->title = title;
    if (w->title.empty())
        return;
    PointerHidden pointer = HidePointer();
    gfx::setviewport(w->x1, w->y1, w->x2, w->y2, 1);
    Fill(3, 3, w->x2 - w->x1 - 3, 16, Kit().ColourScheme.WindowTitleBack);
    Text((w->x2 - w->x1) / 2, 10, w->title, Kit().ColourScheme.WindowTitleText, gfx::CENTER_TEXT);
    WholeScreen(0);
}

// The window moves as a picture: its pixels are copied, the screen beneath is put back, and the
// copy is pasted at the new place. Only the controls in the current list move along, so that list
// must belong to w.
void WindowMove(Window* w, int dx, int dy) {
    if (w == nullptr)
        return;
    const ToolkitState& kit = Kit();
    {
        PointerHidden pointer = HidePointer();
        WholeScreen(0);
        // The window's pixels must be copied before the save-under is painted over them.
        std::vector<uint8_t> picture = Capture(w->x1, w->y1, w->x2, w->y2);
        gfx::putimage(w->x1, w->y1, w->saveUnder.data(), gfx::COPY_PUT);
        int width = w->x2 - w->x1, height = w->y2 - w->y1;
        int x1 = w->x1 + dx, y1 = w->y1 + dy;
        // Kept on the screen; each correction changes the offset with it.
        if (x1 < kit.ScreenMinX)
            x1 = kit.ScreenMinX;
        if (y1 < kit.ScreenMinY)
            y1 = kit.ScreenMinY;
        if (x1 + width > kit.ScreenMaxX)
            x1 = kit.ScreenMaxX - width;
        if (y1 + height > kit.ScreenMaxY)
            y1 = kit.ScreenMaxY - height;
        // The real offset replaces the requested one, so the controls follow the clamped window.
        // From x1 50 a dx of -100 gives x1 0 and dx -50.
        dx = x1 - w->x1;
        dy = y1 - w->y1;
        w->x1 = x1;
        w->y1 = y1;
        w->x2 = x1 + width;
        w->y2 = y1 + height;
        // The new background is saved after the old place is restored and before the window is
        // pasted. The buffer still fits because width and height do not change.
        gfx::getimage(w->x1, w->y1, w->x2, w->y2, w->saveUnder.data());
        gfx::putimage(w->x1, w->y1, picture.data(), gfx::COPY_PUT);
    }
    for (int i = 0; i < kit.ControlCount; ++i) {
        Control& c = *kit.ControlList[static_cast<size_t>(i)];
        c.x1 += dx;
        c.x2 += dx;
        c.y1 += dy;
        c.y2 += dy;
    }
}

// Pointers are copied, not controls, so the window that owns them must stay open until
// ControlsRestore.
SavedControls ControlsSave() {
    SavedControls saved;
    saved.count = Kit().ControlCount;
    saved.controls.assign(Kit().ControlList.begin(),
                          Kit().ControlList.begin() + Kit().ControlCount);
    return saved;
}

// Entries past the saved count keep what they held; ControlCount marks where the valid ones end.
void ControlsRestore(const SavedControls& saved) {
    Kit().ControlCount = saved.count;
    std::copy(saved.controls.begin(), saved.controls.end(), Kit().ControlList.begin());
}

} // namespace toolkit
