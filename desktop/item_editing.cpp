// New Item, the program dialog and the group dialog, and the writers of the
// .PGM and .GRP files they produce.

#include "desktop/item_editing.h"

#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/item_files.h"
#include "desktop/launch.h"
#include "platform/dos/dos.h"
#include "platform/formats/group_file.h"
#include "platform/formats/item_file.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/window.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace desktop {

namespace {

// Control indices of the two dialogs' window files.
enum ProgramControl {
    kOk = 0,
    kCancel = 1,
    kTitle = 3,
    kCommand = 5,
    kProgramFile = 7,
    kBrowse = 8,
    kProgramIcon = 9,
    kProgramPreview = 10,
    kBatchFile = 11,
};
enum GroupControl {
    kGroupIcon = 4,
    kGroupFile = 6,
    kGroupPreview = 7,
};

// A field shows only what it holds, but a title or command line read from a
// file may be longer: a field left as it was shown gives the whole text back,
// so that changing only the icon never cuts the command line.
struct FieldText {
    std::string full;
    std::string shown;
};

int FieldHolds(const toolkit::Control& field) {
    return std::clamp((field.x2 - field.x1 - 8) / 8, 0, toolkit::kTextFieldCapacity);
}

void FieldPut(int index, std::string_view text, FieldText& value) {
    toolkit::Control& field = *toolkit::Kit().ControlList[index];
    value.full = std::string(text);
    value.shown = value.full.substr(0, static_cast<size_t>(FieldHolds(field)));
    field.text = value.shown;
    toolkit::ControlClear(field);
    toolkit::ControlText(field.text, field, 0);
    toolkit::Kit().CursorOn = 0;
    toolkit::Kit().CursorNextBlink = 0;
}

std::string FieldTake(int index, const FieldText& value) {
    const std::string& text = toolkit::Kit().ControlList[index]->text;
    return text == value.shown ? value.full : text;
}

// The file name without its extension, as the dialogs' name fields show it.
std::string WithoutExtension(std::string_view file) {
    size_t dot = file.rfind('.');
    return std::string(file.substr(0, dot));
}

// Runs a child dialog on top of the window by the nested-dialog protocol.
template <typename Child>
void Nested(toolkit::Window* window, Child child) {
    toolkit::WindowPaintInactive(window);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    child();
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(window);
}

// The icon preview at a control's corner, and the icon file it shows. The
// corner is taken afresh for each new picture: the window may have been
// dragged since (its pixels move with it, the icon record does not).
struct Preview {
    std::string icon_file;
    int control = -1;
    std::unique_ptr<DesktopIcon> icon;

    void Show(int at_control) {
        control = at_control;
        icon = IconCreate(icon_file, "", toolkit::Kit().ControlList[control]->x1,
                          toolkit::Kit().ControlList[control]->y1);
    }
    // Select Icon: a file of the current directory replaces the preview.
    void Choose(toolkit::Window* window) {
        std::string name;
        int chosen = 0;
        Nested(window, [&] {
            chosen = toolkit::FileOpenDialog("Select Icon", "*.icn", name, IconChoicePicture);
        });
        if (chosen != 1)
            return;
        icon_file = name.substr(0, kFileNameLimit);
        IconFree(icon);
        Show(control);
    }
};

void BadFileName() {
    toolkit::MessageBox({"ERROR", "Bad file name.", "", "A name holds up to 8 letters",
                         "or digits, no extension."});
}

// OK with a name that cannot be an item file of this directory: the message
// over the dialog, which then goes on with everything typed and the cursor
// in the name field, so that only the name needs mending.
bool RefusesName(toolkit::Window* w, int field, const FieldText& value, std::string_view ext) {
    if (IsPlainFileName(UpperCase(FieldTake(field, value)) + std::string(ext)))
        return false;
    Nested(w, [] { BadFileName(); });
    toolkit::DialogFocus(w, field);
    return true;
}

void NotWritten(const std::string& file) {
    toolkit::MessageBox({"ERROR", "", "The file could not be written:", file});
}

bool GroupIsFull() {
    if (Desk().group.EntryCount() < kMaxEntries)
        return false;
    toolkit::MessageBox(
        {"GROUP FULL", "", "A group holds at most 100 items.", "Delete one to make room."});
    return true;
}

// Whether the dialog's file may be written: a plain name, and for a new
// entry or a changed name the overwrite question of an existing file. An
// unchanged name is the entry's own file and is rewritten without asking.
bool MayWrite(const std::string& file, const std::string* old_file) {
    if (!IsPlainFileName(file)) {
        BadFileName();
        return false;
    }
    if (old_file && UpperCase(*old_file) == file)
        return true;
    return ConfirmWrite(file) == 1;
}

// Writes a text file by atomic replace; false when it could not be created
// or a write failed, and the old file is then whole.
bool WriteReplacing(const std::string& file, const std::string& text) {
    dos::File* out = dos::OpenReplacing(file, "wt");
    if (!out) {
        NotWritten(file);
        return false;
    }
    dos::fputs(text, out);
    if (dos::fclose(out) != 0) {
        NotWritten(file);
        return false;
    }
    return true;
}

std::string Centre() {
    return std::to_string(toolkit::Kit().ScreenMaxX / 2) + " " +
           std::to_string(toolkit::Kit().ScreenMaxY / 2);
}

// The entry's icon drawn again at its loaded place, with the new file.
void ReplaceEntry(int entry, int kind, const std::string& file, const std::string& icon_file,
                  const std::string& title) {
    GroupEntry& e = Desk().group.entries[static_cast<size_t>(entry)];
    if (e.icon) {
        IconRestoreBackground(*e.icon);
        IconFree(e.icon);
    }
    e.icon = IconCreate(icon_file, title, e.loadedX, e.loadedY);
    e.kind = kind;
    e.fileName = file;
    GroupWrite();
    GroupSelect(entry);
}

// A new entry at the screen centre, or at the free place nearest to it when
// an icon lies there: on top of another icon it would hide it from the user.
void AddEntry(int kind, const std::string& file, const std::string& icon_file,
              const std::string& title) {
    Group& g = Desk().group;
    int x = toolkit::Kit().ScreenMaxX / 2, y = toolkit::Kit().ScreenMaxY / 2;
    IconFreePlace(title, x, y);
    g.entries.push_back(GroupEntry{kind, file, x, y, IconCreate(icon_file, title, x, y)});
    GroupWrite();
    GroupSelect(g.EntryCount() - 1);
}

bool IsEntryOfKind(int entry, int kind) {
    const Group& g = Desk().group;
    return entry >= 0 && entry < g.EntryCount() &&
           g.entries[static_cast<size_t>(entry)].kind == kind;
}

std::string LabelOf(const GroupEntry& e) {
    return e.icon ? e.icon->label : std::string();
}

// What tells the program dialog and the group dialog apart: the kind of
// entry, their window files, titles, item file extensions, default icons,
// the places of their controls, and how their item files are read and
// written. The preview and the buttons are told apart by place and index
// only; -1 is a control the dialog does not have.
struct ItemDraft;
struct ItemWindow {
    EntryKind kind = KindProgram;
    std::string_view file, new_title, change_title, extension, default_icon;
    int command = -1; // the command line field
    int name = -1;    // the item file's name without its extension
    int browse = -1, icon = -1, batch = -1, preview = -1;
    std::span<const toolkit::ControlSlot> layout;
    // What the entry's item file gives the draft beyond its label and name.
    void (*read)(const std::string& file, ItemDraft& draft) = nullptr;
    // The item file's text for the draft: a new one, or the one that
    // replaces old_file.
    std::string (*text)(const ItemDraft& draft, const std::string* old_file) = nullptr;
};

constexpr toolkit::ControlSlot kProgramLayout[] = {
    {kTitle, toolkit::ControlType::TextField},
    {kCommand, toolkit::ControlType::TextField},
    {kProgramFile, toolkit::ControlType::TextField},
    {kProgramPreview, toolkit::kAnyKind},
    {kBatchFile, toolkit::kAnyKind},
};
constexpr toolkit::ControlSlot kGroupLayout[] = {
    {kTitle, toolkit::ControlType::TextField},
    {kGroupFile, toolkit::ControlType::TextField},
    {kGroupPreview, toolkit::kAnyKind},
};

// What the program or the group dialog shows and returns: a group's has no
// command line.
struct ItemDraft {
    explicit ItemDraft(const ItemWindow& of)
        : window(of), preview{std::string(of.default_icon), -1, {}} {}
    const ItemWindow& window;
    std::string title, command, file;
    FieldText title_field, command_field, file_field;
    Preview preview;
};

// Browse: a program of the directory chosen replaces the command line.
void BrowseForCommand(toolkit::Window* w, ItemDraft& draft) {
    std::string name;
    int chosen = 0;
    Nested(w, [&] { chosen = toolkit::FileDialog("Browse", kProgramPatterns, name, 0, 1); });
    if (chosen == 1)
        FieldPut(draft.window.command, PathJoin("", toolkit::Kit().LastDirectory, name, ""),
                 draft.command_field);
}

// Runs the draft's window until OK or Cancel; true for OK, with the draft's
// texts taken from the fields.
bool RunItemWindow(ItemDraft& draft, bool is_new) {
    const ItemWindow& of = draft.window;
    toolkit::Window* w =
        toolkit::WindowOpen(of.file, is_new ? of.new_title : of.change_title, of.layout);
    if (!w)
        return false;
    draft.preview.Show(of.preview);
    if (!is_new) {
        FieldPut(kTitle, draft.title, draft.title_field);
        if (of.command >= 0)
            FieldPut(of.command, draft.command, draft.command_field);
        FieldPut(of.name, draft.file, draft.file_field);
    }
    int r = -1;
    while ((r = toolkit::DialogRun(w)) != kCancel) {
        if (r < 0) // never one of the controls the dialog lacks
            continue;
        if (r == kOk) {
            if (!RefusesName(w, of.name, draft.file_field, of.extension))
                break;
        } else if (r == of.browse) {
            BrowseForCommand(w, draft);
        } else if (r == of.icon) {
            draft.preview.Choose(w);
        } else if (r == of.batch) {
            Nested(w, [] { BatchFileDialog(); });
        }
    }
    draft.title = FieldTake(kTitle, draft.title_field);
    if (of.command >= 0)
        draft.command = FieldTake(of.command, draft.command_field);
    draft.file = UpperCase(FieldTake(of.name, draft.file_field)) + std::string(of.extension);
    CutTo(draft.title, kTextLimit);
    CutTo(draft.command, kCommandLimit);
    IconFree(draft.preview.icon);
    toolkit::WindowClose(w);
    return r == kOk;
}

// A group file's icon word (the word after its title line); empty when the
// file cannot be opened.
std::string GroupIconOf(std::string_view file) {
    std::optional<std::string> text = ReadTextFile(file);
    return text ? formats::TitleAndIconFromText(*text).icon_file : std::string();
}

// Everything of a group file below its title and icon lines; the body of a
// new group when the file cannot be read.
std::string GroupBodyKept(std::string_view file) {
    std::optional<std::string> text = ReadTextFile(file);
    return text ? formats::GroupBodyFromText(*text) : std::string(formats::kNewGroupBody);
}

// An item file that cannot be read leaves the default icon and an empty
// command line; OK writes it afresh.
void ReadProgram(const std::string& file, ItemDraft& draft) {
    ProgramItem item;
    if (!ProgramItemRead(file, item))
        return;
    draft.command = item.command;
    if (!item.icon_file.empty())
        draft.preview.icon_file = item.icon_file;
}

std::string ProgramText(const ItemDraft& draft, const std::string*) {
    return formats::ItemText({draft.title, draft.preview.icon_file, draft.command}, Centre());
}

void ReadGroup(const std::string& file, ItemDraft& draft) {
    if (std::string icon = GroupIconOf(file); !icon.empty())
        draft.preview.icon_file = icon;
}

std::string GroupText(const ItemDraft& draft, const std::string* old_file) {
    std::string body = old_file ? GroupBodyKept(*old_file) : std::string(formats::kNewGroupBody);
    return formats::TitledGroupText(draft.title, draft.preview.icon_file, body);
}

constexpr ItemWindow kProgramWindow{.kind = KindProgram,
                                    .file = "i-new.win",
                                    .new_title = "New Program",
                                    .change_title = "Change Properties - PROGRAM",
                                    .extension = ".PGM",
                                    .default_icon = "DEFAULT.ICN",
                                    .command = kCommand,
                                    .name = kProgramFile,
                                    .browse = kBrowse,
                                    .icon = kProgramIcon,
                                    .batch = kBatchFile,
                                    .preview = kProgramPreview,
                                    .layout = kProgramLayout,
                                    .read = ReadProgram,
                                    .text = ProgramText};
constexpr ItemWindow kGroupWindow{.kind = KindGroup,
                                  .file = "i-newg.win",
                                  .new_title = "New Group",
                                  .change_title = "Change Properties - GROUP",
                                  .extension = ".GRP",
                                  .default_icon = "GROUP.ICN",
                                  .name = kGroupFile,
                                  .icon = kGroupIcon,
                                  .preview = kGroupPreview,
                                  .layout = kGroupLayout,
                                  .read = ReadGroup,
                                  .text = GroupText};

// The program or the group dialog for a new entry (-1) or that entry.
void ItemDialog(const ItemWindow& of, int entry) {
    bool is_new = entry < 0;
    if (is_new ? GroupIsFull() : !IsEntryOfKind(entry, of.kind))
        return;
    ItemDraft draft(of);
    std::string old_file;
    if (!is_new) {
        const GroupEntry& e = Desk().group.entries[static_cast<size_t>(entry)];
        old_file = e.fileName;
        draft.title = LabelOf(e);
        draft.file = WithoutExtension(e.fileName);
        of.read(e.fileName, draft);
    }
    if (!RunItemWindow(draft, is_new))
        return;
    // Made before anything is written: the new name may be the old one.
    std::string text = of.text(draft, is_new ? nullptr : &old_file);
    if (!MayWrite(draft.file, is_new ? nullptr : &old_file))
        return;
    if (!WriteReplacing(draft.file, text))
        return;
    const std::string& icon_file = draft.preview.icon_file;
    if (is_new)
        AddEntry(of.kind, draft.file, icon_file, draft.title);
    else
        ReplaceEntry(entry, of.kind, draft.file, icon_file, draft.title);
}

} // namespace

void NewItemDialog() {
    if (GroupIsFull())
        return;
    toolkit::Window* w = toolkit::WindowOpen("i-type.win", "New Item");
    if (!w)
        return;
    int r = toolkit::DialogRun(w);
    toolkit::WindowClose(w);
    if (r == 0)
        ProgramDialog(-1);
    else if (r == 1)
        GroupDialog(-1);
}

void ProgramDialog(int entry) {
    ItemDialog(kProgramWindow, entry);
}

void GroupDialog(int entry) {
    ItemDialog(kGroupWindow, entry);
}

void ChangeProperties(int entry) {
    if (IsEntryOfKind(entry, KindGroup))
        GroupDialog(entry);
    else if (IsEntryOfKind(entry, KindProgram))
        ProgramDialog(entry);
}

} // namespace desktop
