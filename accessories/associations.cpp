// The association table: its list dialog with Add, Change and Delete, and
// the dialog that adds or changes one entry.

#include "accessories/associations.h"

#include "accessories/accessories.h"
#include "accessories/nested.h"
#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/item_files.h"
#include "platform/dos/dos.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/standard_dialogs.h"

#include <algorithm>
#include <vector>

namespace accessories {

using toolkit::Control;
using toolkit::ControlType;
using toolkit::Window;

namespace {

// The longest line the stored forms give (".EXT  =>  NAME0000.EXT"); a
// longer program name is cut rather than run past the list.
constexpr size_t kDisplayLineLimit = 25;

// Kit().ControlList is shared state, so an index means something only for the window whose
// controls it currently holds: 2 is the extension field in the edit dialog but the list in the
// table. The index is not checked.
Control& At(int index) {
    return *toolkit::Kit().ControlList[static_cast<size_t>(index)];
}

// The entry lines of the table while its dialog is open.
struct TableView {
    // Runs parallel to Desk().associations: line i describes entry i. Add, Change and Delete
    // therefore update both at the same index.
    std::vector<std::string> lines;
    // Index of the topmost line shown; 0 while the whole table fits.
    int first = 0;
    // Index into both lines and the table. It stays 0 when the table is empty, so test for that
    // before using it.
    int selected = 0;
    int Count() const { return static_cast<int>(lines.size()); }
};

} // namespace

std::string StoredExtension(std::string_view typed) {
    std::string upper = desktop::UpperCase(typed);
    // Both branches give at most four characters, ".html" and "html" alike ending as ".HTM", so
    // the resize below only has blanks to add. Empty input gives a dot and three blanks.
    std::string stored =
        !upper.empty() && upper[0] == '.' ? upper.substr(0, 4) : "." + upper.substr(0, 3);
    stored.resize(desktop::kExtensionLength, ' ');
    return stored;
}

bool ExtensionStorable(std::string_view stored) {
    // The view must hold at least the dot, as substr(1) throws on an empty one. The blanks at the
    // end are padding and are dropped before the search: ".C  " leaves "C" and passes, while ".T
    // X" keeps its inner blank and fails.
    std::string_view taken = stored.substr(1);
    while (!taken.empty() && taken.back() == ' ')
        taken.remove_suffix(1);
    return taken.find_first_of(" *") == std::string_view::npos;
}

std::string AssociationDisplayLine(const desktop::Association& entry) {
    std::string_view program = entry.program;
    program = program.substr(0, program.find(' ')); // the program word, not its arguments
    std::string drive, directory, name, extension;
    dos::fnsplit(program, &drive, &directory, &name, &extension);
    // The extension keeps its padding so that the arrows line up. An 8.3 name gives 4 + 6 + 12 =
    // 22 characters, which is within the limit.
    std::string line = entry.extension + "  =>  " + name + extension;
    if (line.size() > kDisplayLineLimit)
        line.resize(kDisplayLineLimit);
    return line;
}

namespace {

// asc-add.win
enum EditControl { kEditOk = 0, kEditCancel = 1, kExtension = 2, kProgram = 3, kEditBrowse = 6 };

// Replaces a field's text and repaints it. The text is stored first because the drawing reads it
// back from the field, and the cursor state is reset last because the toolkit shares it between
// fields.
void ShowFieldText(Control& field, std::string text) {
    field.text = std::move(text);
    toolkit::ControlClear(field);
    toolkit::ControlText(field.text, field, 0);
    toolkit::Kit().CursorOn = 0;
    toolkit::Kit().CursorNextBlink = 0;
}

void BrowseForProgram(Window* w) {
    // FileDialog leaves the file name in the shared TextBuffer and the directory in LastDirectory,
    // and both are joined into a full path here. A result other than 1 leaves the field as it was.
    int chosen = Nested(
        w, [] { return toolkit::FileDialog("Browse", "*.exe", toolkit::Kit().TextBuffer, 0, 1); });
    if (chosen == 1)
        ShowFieldText(At(kProgram), desktop::PathJoin(toolkit::Kit().LastDirectory, "",
                                                      toolkit::Kit().TextBuffer, ""));
}

// What OK stores, or false when it must not: an empty field is a Cancel, an
// extension that the settings file could not hold is refused with a message.
enum class Accept { Store, Cancel, Refuse };
Accept CheckEntry(const std::string& typed, const std::string& program) {
    // Emptiness is tested on the raw text, before conversion: an empty extension would become a
    // dot and three blanks, which counts as storable. A typed "." is not empty and is accepted.
    if (typed.empty() || program.empty())
        return Accept::Cancel;
    return ExtensionStorable(StoredExtension(typed)) ? Accept::Store : Accept::Refuse;
}

} // namespace

int AssociationEditDialog(int index) {
    std::vector<desktop::Association>& table = desktop::Desk().associations;
    // The size is cast to int so that -1 is compared as a signed number; against size_t it would
    // turn into a huge value.
    if (index < -1 || index >= static_cast<int>(table.size()))
        return 0;
    // Only Add is limited, since Change replaces an entry and does not grow the table.
    if (index == -1 && table.size() >= static_cast<size_t>(desktop::kMaxAssociations)) {
        toolkit::MessageBox(
            {"ERROR", "The association table is full.", "Delete an association first."});
        return 0;
    }
    constexpr toolkit::ControlSlot kLayout[] = {{kEditOk, ControlType::PushButton},
                                                {kEditCancel, ControlType::PushButton},
                                                {kExtension, ControlType::TextField},
                                                {kProgram, ControlType::TextField},
                                                {kEditBrowse, ControlType::PushButton}};
    Window* w = toolkit::WindowOpen(
        "asc-add.win", index == -1 ? "Add Association" : "Change Association", kLayout);
    if (w == nullptr)
        return 0;
    if (index >= 0) {
        // The field receives the padded stored form, such as ".C  ". Converting it again on OK
        // gives the same four characters, so an untouched extension survives.
        ShowFieldText(At(kExtension), table[static_cast<size_t>(index)].extension);
        ShowFieldText(At(kProgram), table[static_cast<size_t>(index)].program);
    }
    int result = 0;
    // The window stays open through Browse and through a refused extension, so what was typed is
    // kept. Cancel, a stored entry and an empty field lead out of the loop.
    for (;;) {
        int k = toolkit::DialogRun(w);
        if (k == kEditBrowse)
            BrowseForProgram(w);
        if (k == kEditCancel)
            break;
        if (k != kEditOk)
            continue;
        Accept accept = CheckEntry(At(kExtension).text, At(kProgram).text);
        if (accept == Accept::Refuse) {
            // Nested hands back an int, so the lambda returns one, which is not used here.
            Nested(w, [] {
                toolkit::MessageBox({"ERROR", "An extension cannot hold", "a blank or a \"*\"."});
                return 0;
            });
            continue;
        }
        if (accept == Accept::Store) {
            desktop::Association entry{StoredExtension(At(kExtension).text), At(kProgram).text};
            desktop::CutTo(entry.program, desktop::kTextLimit);
            // A new entry goes to the end, and EditEntry relies on that to find it.
            if (index == -1)
                table.push_back(std::move(entry));
            else
                table[static_cast<size_t>(index)] = std::move(entry);
            result = 1;
        }
        break;
    }
    toolkit::WindowClose(w);
    return result;
}

namespace {

// asc-tabl.win
enum TableControl {
    // The numbers serve both as control indexes for At and as the results that TableStep acts on.
    kClose = 0,
    kAdd = 1,
    kList = 2,
    kUp = 3,
    kDown = 4,
    kBar = 5,
    kDelete = 6,
    kChange = 7,
};

// Keeps the first visible line in range and the selected line in view, with
// the thumb in step, after the number of lines changed.
void KeepInView(TableView& view) {
    const Control& list = At(kList);
    int visible = toolkit::ListVisibleRows(list);
    // Without the 0 a short list would give a negative upper bound, and clamp needs its lower
    // bound to be no greater than its upper.
    int last_first = std::max(0, view.Count() - visible);
    if (view.selected >= view.first + visible)
        view.first = view.selected - visible + 1;
    view.first = std::clamp(view.first, 0, last_first);
    Control& bar = At(kBar);
    // The check for 0 avoids a division by zero when everything fits. Multiplying before dividing
    // keeps the precision: a travel of 100 with first 1 of 3 gives 33, not 0.
    bar.value = last_first == 0 ? 0 : toolkit::ScrollTravel(bar) * view.first / last_first;
    toolkit::VScrollDraw(bar, bar.value);
}

void RedrawList(TableView& view) {
    // Must come before the drawing, which uses the first line it settles.
    KeepInView(view);
    toolkit::ControlClear(At(kList));
    toolkit::ListDraw(At(kList), view.first, view.Count(), view.selected, view.lines);
}

// Add (index -1) or Change over the table's window.
void EditEntry(Window* w, TableView& view, int index) {
    if (Nested(w, [index] { return AssociationEditDialog(index); }) != 1)
        return;
    const std::vector<desktop::Association>& table = desktop::Desk().associations;
    if (index == -1) {
        view.selected = static_cast<int>(table.size()) - 1;
        // An empty line is appended so that the assignment below serves Add and Change alike.
        view.lines.emplace_back();
    }
    view.lines[static_cast<size_t>(view.selected)] =
        AssociationDisplayLine(table[static_cast<size_t>(view.selected)]);
    RedrawList(view);
}

void DeleteEntry(Window* w, TableView& view) {
    int answer = Nested(w, [] {
        return toolkit::AskYesNo(
            {"OK", "Cancel", "Delete", "", "Are you sure you want", "to delete this item?"});
    });
    std::vector<desktop::Association>& table = desktop::Desk().associations;
    if (answer != 1 || table.empty())
        return;
    table.erase(table.begin() + view.selected);
    view.lines.erase(view.lines.begin() + view.selected);
    if (view.selected != 0 && view.selected >= view.Count())
        --view.selected;
    RedrawList(view);
}

// One result of the loop; false when it closes the table.
bool TableStep(Window* w, TableView& view, int k) {
    const bool empty = desktop::Desk().associations.empty();
    switch (k) {
    case kClose:
        return false;
    case kUp:
    case kDown:
        toolkit::ListScroll(At(k), At(kList), &At(kBar), k == kUp ? -1 : 1, view.first,
                            view.Count(), view.selected, view.lines);
        return true;
    case kBar:
        // Dragging the thumb moves only the view, and the selected index stays as it is.
        view.first = toolkit::ScrollToFirst(At(kBar), At(kList), view.Count());
        toolkit::ListDraw(At(kList), view.first, view.Count(), view.selected, view.lines);
        return true;
    case kList:
        // The first click has already selected the line through ListTrack, so the second can go
        // straight to Change.
        if (toolkit::Kit().DoubleClicked == 1)
            return TableStep(w, view, kChange);
        toolkit::ListTrack(At(kList), &At(kBar), view.first, view.Count(), view.selected,
                           view.lines);
        return true;
    case kAdd:
    case kChange:
        if (k == kChange && empty)
            return true;
        EditEntry(w, view, k == kAdd ? -1 : view.selected);
        // An Add that found the table empty and was cancelled closes it.
        return !desktop::Desk().associations.empty();
    case kDelete:
        DeleteEntry(w, view);
        // Deleting the last entry does not close the table here; the caller's loop then finds it
        // empty and opens Add.
        return true;
    default:
        return true;
    }
}

} // namespace

void AssociationTableDialog() {
    // The list's callbacks below hold references to this object, so it has to live until the
    // window is closed.
    TableView view;
    for (const desktop::Association& entry : desktop::Desk().associations)
        view.lines.push_back(AssociationDisplayLine(entry));
    constexpr toolkit::ControlSlot kLayout[] = {
        {kClose, ControlType::PushButton},  {kAdd, ControlType::PushButton},
        {kList, ControlType::ListBox},      {kUp, ControlType::PushButton},
        {kDown, ControlType::PushButton},   {kBar, ControlType::VScrollBar},
        {kDelete, ControlType::PushButton}, {kChange, ControlType::PushButton}};
    Window* w = toolkit::WindowOpen("asc-tabl.win", "Association Table", kLayout);
    if (w == nullptr)
        return;
    toolkit::ListDraw(At(kList), view.first, view.Count(), view.selected, view.lines);
    // Up and Down on the focused list move its selection, as the file
    // choosers' lists do.
    At(kList).on_step = [&view](int step) {
        toolkit::ListStep(At(kList), &At(kBar), view.first, view.Count(), view.selected, view.lines,
                          step);
    };
    At(kList).on_letter = [&view](char letter) {
        // A negative row means that no line matched. The difference passed on may be negative too,
        // and on_step then moves upward.
        int row = toolkit::ListRowWithLetter(view.lines, view.Count(), view.selected, letter);
        if (row >= 0)
            At(kList).on_step(row - view.selected);
    };
    for (;;) {
        // An empty table skips its own dialog and acts as if Add had been pressed.
        int k = desktop::Desk().associations.empty() ? kAdd : toolkit::DialogRun(w);
        if (!TableStep(w, view, k))
            break;
    }
    toolkit::WindowClose(w);
}

namespace {
// Drops the int result, giving a function without arguments or result to install.
void RunBatchFileDialog() {
    BatchFileDialog();
}
} // namespace

void AssociationsInstall() {
    desktop::CommandInstall(desktop::kAssociationsItem, AssociationTableDialog);
    desktop::CommandInstall(desktop::kRunProgramItem, RunProgramDialog);
    desktop::BatchFileDialogInstall(RunBatchFileDialog);
}

} // namespace accessories
