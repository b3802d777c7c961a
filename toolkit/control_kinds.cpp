// The table of control kinds, and the operations every kind shares: hit test,
// clearing and text.

#include "platform/graphics/graphics.h"
#include "toolkit/controls.h"
#include "toolkit/internal.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"

#include <array>

namespace toolkit {
namespace {

using S = ColourSchemeRecord;

// This wrapper and the ones below give all the draw functions the one signature that the table
// needs, and fix the state in which a new control appears.
void DrawButton(Control& c) {
    ButtonDraw(c, 0);
}
void DrawCheckBox(Control& c) {
    CheckBoxDraw(c, 0);
}
void DrawTextField(Control& c) {
    TextFieldDraw(c);
}
// With a count of 0 and no rows, only the empty list is drawn; the rows belong to the caller, who
// draws them later with ListDraw.
void DrawList(Control& c) {
    ListDraw(c, 0, 0, 0, {});
}
void DrawVScroll(Control& c) {
    VScrollDraw(c, 0);
}
void DrawHScroll(Control& c) {
    HScrollDraw(c, 0);
}
void DrawProgress(Control& c) {
    ProgressDraw(c, 0);
}
void DrawLabel(Control& c) {
    LabelDraw(c);
}
void DrawGroupBox(Control& c) {
    GroupBoxDraw(c);
}
void DrawIcon(Control& c) {
    IconDraw(c, 0);
}

using F = FocusStop;
using C = ClickFocus;

// Indexed by the numeric value of ControlType, so the entries must stay in the order of that
// enumeration and the unused 7 must keep its place. Colours are stored as pointers to members of
// the scheme, not as values, so a scheme change needs no change here.
constexpr std::array<ControlKind, kControlTypeCount> kKinds = {{
    // is_type, hittable, text, back, clear_inset, text_indent, draw, click,
    // focus_stop, click_focus, space
    {true, true, &S::ButtonText, &S::ButtonFace, 1, 4, DrawButton, ButtonClick, F::Always,
     C::Captioned, ButtonSpace},
    {true, true, &S::CheckMark, &S::CheckBack, 1, 4, DrawCheckBox, CheckBoxClick, F::Always,
     C::Always, CheckBoxSpace},
    {true, true, &S::FieldText, &S::FieldBack, 2, 6, DrawTextField, TextFieldClick, F::Always,
     C::Always, nullptr},
    {true, true, &S::ListText, &S::ListBack, 1, 4, DrawList, nullptr, F::WhenActive, C::Always,
     ListSpace},
    {true, true, &S::WindowText, &S::WindowBack, 1, 4, DrawVScroll, VScrollClick, F::Never,
     C::Never, nullptr},
    {true, true, &S::WindowText, &S::WindowBack, 1, 4, DrawHScroll, HScrollClick, F::Always,
     C::Always, nullptr},
    {true, true, &S::WindowText, &S::WindowBack, 1, 4, DrawProgress, nullptr, F::Never, C::Never,
     nullptr},
    {}, // 7 is not a type
    {true, false, &S::WindowText, &S::WindowBack, 0, 4, DrawLabel, nullptr, F::Never, C::Never,
     nullptr},
    {true, false, &S::WindowText, &S::WindowBack, 1, 4, DrawGroupBox, nullptr, F::Never, C::Never,
     nullptr},
    {true, true, &S::WindowText, &S::WindowBack, 1, 4, DrawIcon, IconClick, F::Always, C::Never,
     IconSpace},
}};
// Catches an entry added or removed without the enumeration following, as long as Icon is the last
// type. It does not notice two entries that have changed places.
static_assert(kKinds.size() == static_cast<size_t>(ControlType::Icon) + 1);

} // namespace

// For a type that arrives as a raw number: the result is null for 7 and for anything past the
// table, so callers must test it. The range is checked first because the second test indexes the
// table.
const ControlKind* KindOf(uint8_t type) {
    if (type >= kKinds.size() || !kKinds[type].is_type)
        return nullptr;
    return &kKinds[type];
}

// Does no check, so the type must already be a valid enumerator.
const ControlKind& KindOf(ControlType type) {
    return kKinds[static_cast<size_t>(type)];
}

int ControlHit(const Control& c) {
    int x1 = c.x1, x2 = c.x2;
    if (c.type == ControlType::CheckBox) {
        // The label's width plus four pixels extends the area on the label's side only. For a box
        // from 100 to 112 with a 24-pixel label on the right, x2 becomes 140, so 139 is the last
        // column that hits.
        int label = TextWidth(c.text) + 4;
        if (c.option != 0)
            x1 -= label;
        else
            x2 += label;
    }
    // Compares with the pointer position held in Kit(), so a tracking loop has to poll the mouse
    // before each call. The comparisons are strict, so the outline itself does not count.
    return x1 < Kit().MouseX && Kit().MouseX < x2 && c.y1 < Kit().MouseY && Kit().MouseY < c.y2 ? 1
                                                                                                : 0;
}

void ControlClear(const Control& c) {
    const ControlKind& kind = KindOf(c.type);
    int inset = kind.clear_inset;
    PointerHidden pointer = HidePointerNear(c.x1, c.y1, c.x2, c.y2);
    // The inset leaves the edge standing: 2 for a text field, 1 for the other outlined kinds, and
    // 0 for a label, which has no outline. The member pointer picks the kind's background from the
    // current scheme.
    Fill(c.x1 + inset, c.y1 + inset, c.x2 - inset, c.y2 - inset, Kit().ColourScheme.*kind.back);
}

void ControlText(std::string_view text, const Control& c, int align) {
    const ControlKind& kind = KindOf(c.type);
    int y = (c.y1 + c.y2) / 2 + 1;
    // Any align other than 1 or 2 counts as left; the justification below follows the same rule,
    // and the two must agree for the text to land at x.
    int x = align == 1 ? (c.x1 + c.x2) / 2 : align == 2 ? c.x2 - 4 : c.x1 + kind.text_indent;
    int justify = align == 1 ? gfx::CENTER_TEXT : align == 2 ? gfx::RIGHT_TEXT : gfx::LEFT_TEXT;
    PointerHidden pointer = HidePointerNear(c.x1, c.y1, c.x2, c.y2);
    Text(x, y, text, Kit().ColourScheme.*kind.text, justify);
}

void ControlDraw(Control& c) {
    // The table's empty entry has no draw function, so the pointer is tested before the call.
    if (auto draw = KindOf(c.type).draw)
        draw(c);
}

} // namespace toolkit
