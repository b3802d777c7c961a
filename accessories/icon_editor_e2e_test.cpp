// A whole session of the headless host on a drive C: laid out as an
// installation leaves it: Tools > Icon Editor, a drawing made with three
// tools, Save As MINE, Close, Exit; the icon file holds what was drawn.

#include "host/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Pointer targets on the 640 x 480 screen: the Tools menu and its first
// item, and the editor's controls as icon2.win places them.
constexpr const char* kOpenIconEditor = "move 228 27\nwait 300\nclick 260 41\nwait 1000\n";
constexpr const char* kChooseExit = "move 10 27\nwait 300\nclick 20 126\n";
constexpr int kGridX = 160, kGridY = 124;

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

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class IconEditorSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-icon-e2e-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        host::HostRun prepared =
            Spawn({std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c",
                   std::getenv("KARVEL_DISK_DIR"), (dir / "c").string()});
        ASSERT_EQ(prepared.status, 0) << prepared.errors;
    }
    void TearDown() override { fs::remove_all(dir); }

    host::HostRun Spawn(std::vector<std::string> args) const {
        return host::RunCommand(std::move(args), (dir / "errors.txt").string());
    }
    host::HostRun Run(const std::string& script) const {
        std::ofstream(dir / "script.txt") << script;
        return Spawn({KARVEL_HOST, "--headless", "--clock", "1994-06-15 09:30:00", "--drive",
                      "C=" + (dir / "c").string(), "--shot-dir", dir.string(), "--script",
                      (dir / "script.txt").string()});
    }

    fs::path dir;
};

TEST_F(IconEditorSession, ADrawingSavedAsMineIsInMineIcn) {
    std::string script = std::string("wait-for graphics\nwait 1000\n") + kOpenIconEditor;
    script += Click(230, 302) + Click(466, 185) + Drag(4, 4, 14, 14); // red filled rectangle
    script += Click(190, 302) + Click(390, 185) + Drag(0, 31, 31, 0); // blue line
    script += Click(250, 324) + Click(352, 185) + Click(288, 252);    // a yellow dot at (25, 25)
    script += "shot editor.png\n" + Click(447, 292) + "type \"MINE\"\nkey ENTER\nwait 300\n";
    script += Click(447, 323) + "wait 300\n" + kChooseExit + "wait-exit\n";
    host::HostRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errors;

    fs::path icon = dir / "c" / "KARVEL" / "MINE.ICN";
    ASSERT_TRUE(fs::exists(icon)) << "no MINE.ICN beside the desktop";
    EXPECT_EQ(fs::file_size(icon), 518u);
    host::HostRun decoded =
        Spawn({KVDATA, "decompile", "icon", icon.string(), (dir / "mine.icn.txt").string()});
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
    std::string text = Read(dir / "mine.icn.txt");
    // The decompiled source may begin with comment lines.
    while (text.starts_with("#"))
        text.erase(0, text.find('\n') + 1);
    EXPECT_EQ(text, expected);
}

} // namespace
