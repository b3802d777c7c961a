// Pictures of every settings dialog as the disk's window files and schemes
// draw them, at both screen heights, in a 3-D and a flat scheme, for people
// to look at: build tree, gallery/settings-*.png.

#include "accessories/settings_dialogs.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "toolkit/gallery_looks.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

namespace accessories {
namespace {

using Look = toolkit::testing::GalleryLook;

struct SettingsGallery : desktop::DesktopTest, ::testing::WithParamInterface<Look> {
    SettingsGallery() : DesktopTest(machine::Options{.adapter = GetParam().adapter}) {}
    std::string picture;
    int pictures_taken = 0;
    // Keys for the dialog's first start, the picture then taken at the next
    // one (a message over it), and keys for the start after that.
    std::string typed_first, typed_after;

    void SetUp() override {
        OpenGraphics();
        CopyDisk({"TIMESET.WIN", "DATESET.WIN", "MOUSE.WIN", "SNAP.WIN", "SCRN-SVR.WIN",
                  "MCLRS.WIN", "DLG-COL.WIN", "FILE.WIN", GetParam().scheme, "BLUE-YEL.CLR",
                  "GRAY-3D.CLR", "RED-3D.CLR", "MESSAGE.WIN"});
        ASSERT_EQ(toolkit::SchemeLoad(GetParam().scheme), 1);
        desktop::PaletteSwatchesBuild();
        desktop::Settings& s = desktop::Desk().settings;
        s.ScreenSaver = "C:\\KARVEL\\DRIFTER.EXE";
        s.AutoSnap = 1;
        // A desktop beneath: the title bar and the field.
        desktop::PatternFill(0, 0, toolkit::Kit().ScreenMaxX, 19, 1, 1, 0);
        desktop::PatternFill(0, 20, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY, 15, 7, 1);
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) {
            if (!typed_first.empty()) {
                Script(std::exchange(typed_first, {}));
                return;
            }
            if (picture.empty()) {
                if (!typed_after.empty())
                    Script(std::exchange(typed_after, {}));
                return;
            }
            toolkit::testing::GalleryShot(*w, picture);
            ++pictures_taken;
            picture.clear();
            Script("key ESC\n");
        };
    }
    void TearDown() override { toolkit::Kit().hooks.dialog_start = nullptr; }

    void Take(const std::string& dialog, const std::function<void()>& show) {
        picture =
            toolkit::testing::GalleryPicture("settings-" + dialog + "-" + GetParam().name + ".png");
        // A dialog whose window file is missing returns without starting its loop, so without this
        // count a missing picture would go unnoticed.
        int before = pictures_taken;
        show();
        EXPECT_EQ(pictures_taken, before + 1) << dialog << " was not shown";
    }
};

TEST_P(SettingsGallery, EverySettingsDialog) {
    Take("time", [] { SetTimeDialog(); });
    typed_first = "key BACKSPACE\nkey BACKSPACE\ntype \"25\"\nkey ENTER\n";
    typed_after = "key ESC\n";
    Take("time-invalid", [] { SetTimeDialog(); });
    Take("date", [] { SetDateDialog(); });
    Take("mouse", [] { MouseSpeedDialog(); });
    Take("snap", [] { IconSnapDialog(); });
    Take("saver", [] { ScreenSaverDialog(); });
    Take("palette", [] {
        int a = 15, b = 6, mix = 1;
        ColourPaletteDialog(&a, &b, &mix);
    });
    Take("colour", [] {
        int colour = 12;
        SelectColourDialog(&colour);
    });
    Take("scheme", [] { ColourSchemeDialog(); });
    // The sample follows the selected line: red-3d.clr, the fourth.
    int shift = toolkit::Kit().ScreenMaxY >= 479 ? 0 : (479 - toolkit::Kit().ScreenMaxY) / 2;
    typed_first = "click 260 " + std::to_string(221 - shift) + "\n";
    Take("scheme-red", [] { ColourSchemeDialog(); });
}

// Runs the whole set of dialogs once for each look, whose name also goes into the picture's file
// name.
INSTANTIATE_TEST_SUITE_P(Looks, SettingsGallery, toolkit::testing::GalleryLooks(),
                         toolkit::testing::GalleryLookName);

} // namespace
} // namespace accessories
