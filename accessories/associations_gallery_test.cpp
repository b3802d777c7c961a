// Pictures of the association dialogs, Run Program, the batch-file message
// and the About box as the disk's window files and schemes draw them, at both
// screen heights, in a 3-D and a flat scheme, for people to look at: build
// tree, gallery/.

#include "accessories/about_box.h"
#include "accessories/associations.h"
#include "desktop/desktop.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"
#include "toolkit/dialog.h"
#include "toolkit/gallery_looks.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

namespace accessories {
namespace {

using Look = toolkit::testing::GalleryLook;

// Pictures are taken of the dialogs whose titles are named; every dialog is
// answered with Esc, which closes or cancels each of them.
struct Gallery : toolkit::testing::ToolkitTest, ::testing::WithParamInterface<Look> {
    std::vector<std::string> pictures; // the next dialogs' picture names, "" for none
    int shown = 0;

    void SetUp() override {
        Look look = GetParam();
        Start(look.adapter);
        desktop::DesktopReset();
        ASSERT_TRUE(machine_under_test->CopyFromDisk({"ASC-TABL.WIN", "ASC-ADD.WIN", "RUN-PGM.WIN",
                                                      "BATCH.WIN", "MESSAGE.WIN", "MESSAGE4.WIN",
                                                      "YES-NO.WIN", "LITT.CHR", look.scheme}));
        ASSERT_EQ(toolkit::SchemeLoad(look.scheme), 1);
        gfx::setfillstyle(gfx::SOLID_FILL, 1);
        gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, 19);
        gfx::setfillstyle(gfx::SOLID_FILL, 15);
        gfx::bar(0, 20, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) {
            EXPECT_GE(w->y1, 20);
            EXPECT_LE(w->y2, toolkit::Kit().ScreenMaxY) << w->title << " runs off the screen";
            std::string name = pictures.empty() ? "" : pictures.front();
            if (!pictures.empty())
                pictures.erase(pictures.begin());
            if (!name.empty()) {
                std::string error;
                EXPECT_TRUE(gfx::WriteVideoPng(Path(name), machine::VideoMemory(), &error))
                    << error;
                ++shown;
            }
            Script(name == "asc-table" ? Click(6) : "key ESC\n");
        };
    }
    void TearDown() override {
        toolkit::Kit().hooks.dialog_start = nullptr;
        desktop::DesktopReset();
        ToolkitTest::TearDown();
    }
    static std::string Click(int index) {
        const toolkit::Control& c = *toolkit::Kit().ControlList[static_cast<size_t>(index)];
        return "click " + std::to_string((c.x1 + c.x2) / 2) + " " +
               std::to_string((c.y1 + c.y2) / 2) + "\n";
    }
    std::string Path(const std::string& dialog) const {
        return toolkit::testing::GalleryPicture(dialog + "-" + GetParam().name + ".png");
    }
    void Take(std::vector<std::string> names, const std::function<void()>& show) {
        pictures = std::move(names);
        int wanted = static_cast<int>(
            std::count_if(pictures.begin(), pictures.end(), [](auto& n) { return !n.empty(); }));
        shown = 0;
        show();
        EXPECT_EQ(shown, wanted);
        EXPECT_TRUE(pictures.empty());
    }
};

TEST_P(Gallery, EveryAssociationDialog) {
    desktop::Desk().associations = {{".TXT", "VIEW.EXE"},
                                    {".DOC", "C:\\KARVEL\\VIEW.EXE"},
                                    {".C  ", "C:\\TOOLS\\EDIT.COM"},
                                    {".BAS", "C:\\DOS\\QBASIC.EXE /RUN"}};
    // The table; its Delete question, cancelled; the table again.
    Take({"asc-table", "asc-delete", ""}, [] { AssociationTableDialog(); });
    Take({"asc-change"}, [] { AssociationEditDialog(2); });
    desktop::Desk().associations.clear();
    Take({"asc-add"}, [] { AssociationTableDialog(); });
    desktop::Desk().associations.assign(desktop::kMaxAssociations, {".TXT", "VIEW.EXE"});
    Take({"asc-full"}, [] { AssociationEditDialog(-1); });
    Take({"run-program"}, [] { RunProgramDialog(); });
    Take({"batch-file"}, [] { BatchFileDialog(); });
    Take({"about"}, [] { AboutBox(); });
}

INSTANTIATE_TEST_SUITE_P(Looks, Gallery, toolkit::testing::GalleryLooks(),
                         toolkit::testing::GalleryLookName);

} // namespace
} // namespace accessories
