// Pictures of every settings dialog as the disk's window files and schemes
// draw them, at both screen heights, in a 3-D and a flat scheme, for people
// to look at: build tree, gallery/settings-*.png.

#include "accessories/settings_dialogs.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

namespace accessories {
namespace {

struct Look {
    machine::Adapter adapter;
    const char* scheme;
    const char* name;
};
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

struct SettingsGallery : desktop::DesktopTest, ::testing::WithParamInterface<Look> {
    SettingsGallery() : DesktopTest(machine::Options{.adapter = GetParam().adapter}) {}
    std::string picture;
    int pictures_taken = 0;

    void SetUp() override {
        OpenGraphics();
        CopyDisk({"TIMESET.WIN", "DATESET.WIN", "MOUSE.WIN", "SNAP.WIN", "SCRN-SVR.WIN",
                  "MCLRS.WIN", "DLG-COL.WIN", "FILE.WIN", GetParam().scheme, "BLUE-YEL.CLR",
                  "GRAY-3D.CLR", "RED-3D.CLR"});
        ASSERT_EQ(toolkit::SchemeLoad(GetParam().scheme), 1);
        desktop::PaletteSwatchesBuild();
        desktop::Settings& s = desktop::Desk().settings;
        s.ScreenSaver = "C:\\KARVEL\\DRIFTER.EXE";
        s.AutoSnap = 1;
        // A desktop beneath: the title bar and the field.
        desktop::PatternFill(0, 0, toolkit::ScreenMaxX, 19, 1, 1, 0);
        desktop::PatternFill(0, 20, toolkit::ScreenMaxX, toolkit::ScreenMaxY, 15, 7, 1);
        toolkit::DialogStartHook = [this](toolkit::Window* w) {
            if (picture.empty())
                return;
            EXPECT_GE(w->y1, 20) << picture;
            EXPECT_LE(w->y2, toolkit::ScreenMaxY) << picture << ": the window runs off the screen";
            std::string error;
            EXPECT_TRUE(gfx::WriteVideoPng(picture, machine::VideoMemory(), &error)) << error;
            ++pictures_taken;
            picture.clear();
            Script("key ESC\n");
        };
    }
    void TearDown() override { toolkit::DialogStartHook = nullptr; }

    void Take(const std::string& dialog, const std::function<void()>& show) {
        const char* build = std::getenv("KARVEL_BUILD_DIR");
        std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "gallery";
        std::filesystem::create_directories(dir);
        picture = (dir / ("settings-" + dialog + "-" + GetParam().name + ".png")).string();
        int before = pictures_taken;
        show();
        EXPECT_EQ(pictures_taken, before + 1) << dialog << " was not shown";
    }
};

TEST_P(SettingsGallery, EverySettingsDialog) {
    Take("time", [] { SetTimeDialog(); });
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
}

INSTANTIATE_TEST_SUITE_P(Looks, SettingsGallery,
                         ::testing::Values(Look{machine::Adapter::Vga, "BLUE2-3D.CLR", "480-3d"},
                                           Look{machine::Adapter::Vga, "BLUE-YEL.CLR", "480-flat"},
                                           Look{machine::Adapter::Ega, "BLUE2-3D.CLR", "350-3d"},
                                           Look{machine::Adapter::Ega, "BLUE-YEL.CLR", "350-flat"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return "at_" + name;
                         });

} // namespace
} // namespace accessories
