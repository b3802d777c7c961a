// A whole session of the headless host on a drive C: laid out as an
// installation leaves it: Tools > Icon Editor, a drawing made with three
// tools, Save As MINE, Close; then File > New > Program with Select Icon on
// MINE.ICN, and Exit. The icon file holds what was drawn, and the desktop
// shows it at the new item's place.

#include "host/session_testing.h"
#include "host/testing.h"
#include "platform/graphics/png.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// Pointer targets on the 640 x 480 screen: the Tools menu and its first
// item, and the editor's controls as icon2.win places them.
constexpr const char* kOpenIconEditor = "move 228 27\nwait 300\nclick 260 41\nwait 1000\n";
constexpr const char* kChooseExit = "move 10 27\nwait 300\nclick 20 126\n";
constexpr int kGridX = 160, kGridY = 124;
// File > New Item, then the program dialog (i-new.win) on the 480-line
// screen: its command and file name fields, Select Icon and OK; and OK of
// the file list (file.win).
constexpr const char* kNewProgram = "move 10 27\nwait 300\nclick 20 42\nwait 500\n"
                                    "click 236 261\nwait 500\n";
constexpr const char* kCommandField = "click 300 202\nwait 200\n";
constexpr const char* kProgramFileField = "click 70 250\nwait 200\n";
constexpr const char* kSelectIcon = "click 232 299\nwait 500\n";
constexpr const char* kFileListOk = "click 410 201\nwait 500\n";
constexpr const char* kProgramOk = "click 460 351\nwait 1000\n";
// A new item's icon has its corner at the screen's centre.
constexpr int kCentreX = 319, kCentreY = 239;

std::string Click(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) +
           "\nwait 50\npress\nwait 50\nrelease\nwait 100\n";
}
// The middle of the grid cell of icon pixel (p, q).
std::string Cell(int p, int q) {
    return std::to_string(kGridX + 5 * p + 3) + " " + std::to_string(kGridY + 5 * q + 3);
}
std::string Drag(int p0, int q0, int p1, int q1) {
    return "move " + Cell(p0, q0) + "\nwait 50\npress\nwait 50\nmove " + Cell(p1, q1) +
           "\nwait 50\nrelease\nwait 100\n";
}

std::string Type(const std::string& text) {
    return "type \"" + text + "\"\nwait 200\n";
}

// Where the file list will show name among the icon files of the directory
// (it sorts them): how many come before it.
int ListRow(const fs::path& directory, std::string name) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    name = lower(name);
    int row = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        std::string file = lower(entry.path().filename().string());
        if (file.ends_with(".icn") && file < name)
            ++row;
    }
    return row;
}

using IconEditorSession = host::testing::InstalledSession;
using host::testing::ReadAll;

TEST_F(IconEditorSession, ADrawingSavedAsMineIsInMineIcnAndOnTheDesktopAsANewItemsIcon) {
    std::string script = std::string("wait-for graphics\nwait 1000\n") + kOpenIconEditor;
    script += Click(230, 302) + Click(466, 185) + Drag(4, 4, 14, 14); // red filled rectangle
    script += Click(190, 302) + Click(390, 185) + Drag(0, 31, 31, 0); // blue line
    script += Click(250, 324) + Click(352, 185) + Click(288, 252);    // a yellow dot at (25, 25)
    script += "shot editor.png\n" + Click(447, 292) + "type \"MINE\"\nkey ENTER\nwait 300\n";
    script += Click(447, 323) + "wait 300\n";
    // A program item with the new icon: the file chooser opens with the
    // focus on its list, and Down steps to MINE.ICN's row.
    script += std::string(kNewProgram) + Type("Mine") + kCommandField +
              Type("C:\\KARVEL\\CALC.EXE") + kProgramFileField + Type("mine") + kSelectIcon;
    for (int i = ListRow(dir / "c" / "KARVEL", "MINE.ICN"); i > 0; --i)
        script += "key DOWN\n";
    script += std::string(kFileListOk) + "shot preview.png\n" + kProgramOk + "shot desktop.png\n";
    script += std::string(kChooseExit) + "wait-exit\n";
    ASSERT_EQ(Run(script), 0) << errors;

    fs::path icon = dir / "c" / "KARVEL" / "MINE.ICN";
    ASSERT_TRUE(fs::exists(icon)) << "no MINE.ICN beside the desktop";
    EXPECT_EQ(fs::file_size(icon), 518u);
    host::HostRun decoded = host::RunCommand(
        {KVDATA, "decompile", "icon", icon.string(), (dir / "mine.icn.txt").string()},
        (dir / "errors.txt").string());
    ASSERT_EQ(decoded.status, 0) << decoded.errors;

    std::string expected;
    for (int q = 0; q < 32; ++q) {
        for (int p = 0; p < 32; ++p) {
            char c = 'F';
            if (p >= 4 && p <= 14 && q >= 4 && q <= 14)
                c = '4';
            if (p + q == 31)
                c = '1';
            if (p == 25 && q == 25)
                c = 'E';
            expected += c;
        }
        expected += '\n';
    }
    std::string text = ReadAll(dir / "mine.icn.txt");
    // The decompiled source may begin with comment lines.
    while (text.starts_with("#"))
        text.erase(0, text.find('\n') + 1);
    EXPECT_EQ(text, expected);

    // The new item uses the icon (by the name the file list shows, DOS names
    // being blind to case), and the desktop shows its picture there.
    std::string item = Installed("MINE.PGM");
    EXPECT_EQ(item, "Mine\r\nmine.icn\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    EXPECT_TRUE(ShowsIcon("desktop.png", "MINE.ICN", kCentreX, kCentreY));
}

} // namespace
