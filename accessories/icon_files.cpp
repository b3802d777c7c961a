// The icon editor's file commands. An icon file is the screen capture of the
// image control byte for byte, so Open puts a file straight back onto it.

#include "accessories/icon_editor.h"
#include "desktop/icons.h"
#include "desktop/item_files.h"
#include "platform/dos/dos.h"
#include "platform/formats/image_files.h"
#include "platform/graphics/graphics.h"
#include "toolkit/message_box.h"
#include "toolkit/standard_dialogs.h"

namespace accessories {

namespace {

constexpr size_t kIconFileBytes = 518; // the image block of a 32 x 32 area

// Writes beside the old file and renames over it, so a write that fails
// leaves the old icon whole.
bool WriteIconFile(const std::string& name) {
    std::vector<uint8_t> block;
    CaptureImage(EditorImage(), block);
    dos::File* file = dos::OpenReplacing(name, "wb");
    if (!file)
        return false;
    bool written = dos::fwrite(block.data(), 1, block.size(), file) == block.size();
    return dos::fclose(file) == 0 && written;
}

void Report(IconEditorState& editor, std::vector<std::string> lines) {
    Nested(editor.window, [&lines] {
        toolkit::MessageBox(lines);
        return 0;
    });
}

// A write that fails keeps the modified flag, so Close still asks.
void Write(IconEditorState& editor) {
    if (WriteIconFile(editor.name))
        editor.modified = false;
    else
        Report(editor, {"ERROR", "", "The icon cannot be written to", editor.name});
}

} // namespace

void ShowName(IconEditorState& editor) {
    toolkit::WindowSetTitle(editor.window, "Icon Editor - " + editor.name);
}

int AskDiscard(IconEditorState& editor, const char* title, const char* question) {
    if (!editor.modified)
        return 1;
    return Nested(editor.window, [&] {
        return toolkit::AskYesNo({"OK", "Cancel", title, "", question});
    });
}

// A shorter file would leave part of the picture undefined, and a block of
// another size would make the library read past the buffer.
int IconFileRead(const std::string& name, std::vector<uint8_t>& block) {
    dos::File* file = dos::fopen(name, "rb");
    if (!file)
        return 0;
    bool ok = dos::filelength(file) == static_cast<long>(kIconFileBytes);
    if (ok) {
        block.resize(kIconFileBytes);
        ok = dos::fread(block.data(), 1, block.size(), file) == block.size();
    }
    dos::fclose(file);
    return ok && formats::IsIconBlock(block) ? 1 : 0;
}

void IconFileNew(IconEditorState& editor) {
    if (AskDiscard(editor, "NEW", "OK to clear contents?") != 1)
        return;
    editor.modified = false;
    editor.name = "Untitled";
    ShowName(editor);
    ClearPicture(EditorGrid(), EditorImage());
}

// A file that cannot be read as an icon changes nothing: picture, name,
// title and modified flag stay, so unsaved work is still guarded.
void IconFileOpen(IconEditorState& editor) {
    if (AskDiscard(editor, "OPEN", "OK to discard changes?") != 1)
        return;
    std::string chosen;
    if (Nested(editor.window, [&chosen] {
            return toolkit::FileOpenDialog("Open Icon", "*.icn", chosen,
                                           desktop::IconChoicePicture);
        }) != 1)
        return;
    std::vector<uint8_t> block;
    if (IconFileRead(chosen, block) != 1) {
        Report(editor, {"ERROR", "", "Not an icon file:", chosen});
        return;
    }
    editor.modified = false;
    editor.name = chosen;
    ShowName(editor);
    PutImage(EditorImage(), block);
    RepaintMagnified(EditorGrid(), EditorImage());
    ScreenViewport();
}

void IconFileSave(IconEditorState& editor) {
    if (editor.name == "Untitled")
        IconFileSaveAs(editor);
    else
        Write(editor);
}

void IconFileSaveAs(IconEditorState& editor) {
    if (Nested(editor.window, [] { return toolkit::AskText("Save Icon"); }) != 1)
        return;
    std::string name = toolkit::Kit().TextBuffer + ".ICN";
    if (Nested(editor.window, [&name] { return desktop::ConfirmWrite(name); }) != 1)
        return;
    editor.name = name;
    ShowName(editor);
    Write(editor);
}

} // namespace accessories
