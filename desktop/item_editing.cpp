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
    kProgramControls = 12,
};
enum GroupControl {
    kGroupIcon = 4,
    kGroupFile = 6,
    kGroupPreview = 7,
    kGroupControls = 8,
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

// What the program dialog shows and returns.
struct ProgramDraft {
    std::string title, command, file;
    FieldText title_field, command_field, file_field;
    Preview preview{"DEFAULT.ICN", -1, {}};
};

// Runs i-new.win until OK or Cancel; true for OK, with the draft's texts
// taken from the fields.
bool RunProgramWindow(ProgramDraft& draft, bool is_new) {
    toolkit::Window* w =
        toolkit::WindowOpen("i-new.win", is_new ? "New Program" : "Change Properties - PROGRAM");
    if (!w)
        return false;
    if (toolkit::Kit().ControlCount < kProgramControls) {
        toolkit::WindowClose(w);
        return false;
    }
    draft.preview.Show(kProgramPreview);
    if (!is_new) {
        FieldPut(kTitle, draft.title, draft.title_field);
        FieldPut(kCommand, draft.command, draft.command_field);
        FieldPut(kProgramFile, draft.file, draft.file_field);
    }
    int r = -1;
    while ((r = toolkit::DialogRun(w)) != kCancel) {
        if (r == kOk) {
            if (!RefusesName(w, kProgramFile, draft.file_field, ".PGM"))
                break;
        } else if (r == kBrowse) {
            std::string name;
            int chosen = 0;
            Nested(w,
                   [&] { chosen = toolkit::FileDialog("Browse", kProgramPatterns, name, 0, 1); });
            if (chosen == 1)
                FieldPut(kCommand, PathJoin("", toolkit::Kit().LastDirectory, name, ""),
                         draft.command_field);
        } else if (r == kProgramIcon) {
            draft.preview.Choose(w);
        } else if (r == kBatchFile) {
            Nested(w, [] { BatchFileDialog(); });
        }
    }
    draft.title = FieldTake(kTitle, draft.title_field);
    draft.command = FieldTake(kCommand, draft.command_field);
    draft.file = UpperCase(FieldTake(kProgramFile, draft.file_field)) + ".PGM";
    CutTo(draft.title, kTextLimit);
    CutTo(draft.command, kCommandLimit);
    IconFree(draft.preview.icon);
    toolkit::WindowClose(w);
    return r == kOk;
}

// What the group dialog shows and returns.
struct GroupDraft {
    std::string title, file;
    FieldText title_field, file_field;
    Preview preview{"GROUP.ICN", -1, {}};
};

bool RunGroupWindow(GroupDraft& draft, bool is_new) {
    toolkit::Window* w =
        toolkit::WindowOpen("i-newg.win", is_new ? "New Group" : "Change Properties - GROUP");
    if (!w)
        return false;
    if (toolkit::Kit().ControlCount < kGroupControls) {
        toolkit::WindowClose(w);
        return false;
    }
    draft.preview.Show(kGroupPreview);
    if (!is_new) {
        FieldPut(kTitle, draft.title, draft.title_field);
        FieldPut(kGroupFile, draft.file, draft.file_field);
    }
    int r = -1;
    while ((r = toolkit::DialogRun(w)) != kCancel) {
        if (r == kOk && !RefusesName(w, kGroupFile, draft.file_field, ".GRP"))
            break;
        if (r == kGroupIcon)
            draft.preview.Choose(w);
    }
    draft.title = FieldTake(kTitle, draft.title_field);
    draft.file = UpperCase(FieldTake(kGroupFile, draft.file_field)) + ".GRP";
    CutTo(draft.title, kTextLimit);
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
    bool is_new = entry < 0;
    if (is_new ? GroupIsFull() : !IsEntryOfKind(entry, KindProgram))
        return;
    ProgramDraft draft;
    std::string old_file;
    if (!is_new) {
        const GroupEntry& e = Desk().group.entries[static_cast<size_t>(entry)];
        old_file = e.fileName;
        draft.title = LabelOf(e);
        draft.file = WithoutExtension(e.fileName);
        // An item file that cannot be read leaves the default icon and an
        // empty command line; OK writes it afresh.
        ProgramItem item;
        if (ProgramItemRead(e.fileName, item)) {
            draft.command = item.command;
            if (!item.icon_file.empty())
                draft.preview.icon_file = item.icon_file;
        }
    }
    if (!RunProgramWindow(draft, is_new))
        return;
    if (!MayWrite(draft.file, is_new ? nullptr : &old_file))
        return;
    const std::string& icon_file = draft.preview.icon_file;
    if (!WriteReplacing(draft.file,
                        formats::ItemText({draft.title, icon_file, draft.command}, Centre())))
        return;
    if (is_new)
        AddEntry(KindProgram, draft.file, icon_file, draft.title);
    else
        ReplaceEntry(entry, KindProgram, draft.file, icon_file, draft.title);
}

void GroupDialog(int entry) {
    bool is_new = entry < 0;
    if (is_new ? GroupIsFull() : !IsEntryOfKind(entry, KindGroup))
        return;
    GroupDraft draft;
    std::string old_file;
    if (!is_new) {
        const GroupEntry& e = Desk().group.entries[static_cast<size_t>(entry)];
        old_file = e.fileName;
        draft.title = LabelOf(e);
        draft.file = WithoutExtension(e.fileName);
        if (std::string icon = GroupIconOf(e.fileName); !icon.empty())
            draft.preview.icon_file = icon;
    }
    if (!RunGroupWindow(draft, is_new))
        return;
    // Read before anything is written: the new name may be the old one.
    std::string body = is_new ? std::string(formats::kNewGroupBody) : GroupBodyKept(old_file);
    if (!MayWrite(draft.file, is_new ? nullptr : &old_file))
        return;
    const std::string& icon_file = draft.preview.icon_file;
    if (!WriteReplacing(draft.file, formats::TitledGroupText(draft.title, icon_file, body)))
        return;
    if (is_new)
        AddEntry(KindGroup, draft.file, icon_file, draft.title);
    else
        ReplaceEntry(entry, KindGroup, draft.file, icon_file, draft.title);
}

void ChangeProperties(int entry) {
    if (IsEntryOfKind(entry, KindGroup))
        GroupDialog(entry);
    else if (IsEntryOfKind(entry, KindProgram))
        ProgramDialog(entry);
}

} // namespace desktop
