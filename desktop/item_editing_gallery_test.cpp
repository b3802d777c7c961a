// Pictures of the item editing dialogs over a desktop, as the distribution
// disk's window files and schemes draw them, at both screen heights, in a
// 3-D and a flat scheme, for people to look at: build tree, gallery/.

#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/item_editing.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "toolkit/dialog.h"
#include "toolkit/gallery_looks.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

namespace desktop {
namespace {

using Look = toolkit::testing::GalleryLook;

machine::Options OptionsFor(machine::Adapter adapter) {
    machine::Options options;
    options.adapter = adapter;
    return options;
}

class ItemGallery : public DesktopTest, public ::testing::WithParamInterface<Look> {
protected:
    ItemGallery() : DesktopTest(OptionsFor(GetParam().adapter)) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        ASSERT_NO_FATAL_FAILURE(InstallDisk());
        ASSERT_EQ(toolkit::SchemeLoad(GetParam().scheme), 1);
        Desk().field.FieldTop = 35;
        Write("KVMAIN.GRP", "[BACK]\nBACK.ICN\n40 60\n[PROGRAMS]\nCALC.PGM 130 60\n*\n\n"
                            "[GROUPS]\nTOYS.GRP 220 60\n*\n\n*END*\n");
        toolkit::MouseHide();
        PaintDesktop();
        toolkit::MouseShow();
        GroupLoad("KVMAIN.GRP");
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) {
            if (picture.empty() || w->title != wanted)
                return;
            if (skip > 0) {
                --skip;
                return;
            }
            toolkit::testing::GalleryShot(*w, picture);
            ++pictures_taken;
            picture.clear();
            Script(std::exchange(when_shown, {}));
        };
    }
    void TearDown() override { toolkit::Kit().hooks.dialog_start = nullptr; }

    // The screen's upward shift of a window whose top is at y1.
    static int Shift(int y1) {
        int s = toolkit::Kit().ScreenMaxY >= 479 ? 0 : (479 - toolkit::Kit().ScreenMaxY) / 2;
        return y1 - s < 20 ? y1 - 20 : s;
    }
    // Runs `show` after `before`; takes the picture when the dialog titled
    // `title` starts, then ends the dialogs with `after`.
    void Take(const std::string& dialog, const std::string& title, const std::string& before,
              const std::string& after, const std::function<void()>& show) {
        picture = toolkit::testing::GalleryPicture(dialog + "-" + GetParam().name + ".png");
        wanted = title;
        when_shown = after;
        int before_count = pictures_taken;
        Script(before);
        show();
        EXPECT_EQ(pictures_taken, before_count + 1) << dialog << " was not shown";
    }

    std::string picture, wanted, when_shown;
    int pictures_taken = 0;
    int skip = 0; // starts of the wanted dialog to let pass before the picture
};

TEST_P(ItemGallery, EveryItemEditingDialog) {
    Take("item-new", "New Item", "", "key ESC\n", [] { NewItemDialog(); });
    Take("item-new-program", "New Program", "", "key ESC\n", [] { ProgramDialog(-1); });
    Take("item-change-program", "Change Properties - PROGRAM", "", "key ESC\n",
         [] { ChangeProperties(1); });
    std::string browse = "click 96 " + std::to_string(299 - Shift(100)) + "\nwait 100\n";
    Take("item-browse", "Browse", browse, "key ESC\nwait 100\nkey ESC\n",
         [] { ProgramDialog(-1); });
    // OK with no file name: the message over the dialog, then the dialog
    // again with its texts and the cursor in the name field.
    std::string typed = "type \"Notes\"\nwait 100\nkey ENTER\nwait 100\n";
    Take("item-bad-name", "ERROR", typed, "key ENTER\nwait 100\nkey ESC\n",
         [] { ProgramDialog(-1); });
    skip = 1;
    Take("item-bad-name-back", "New Program", typed + "key ENTER\nwait 100\n", "key ESC\n",
         [] { ProgramDialog(-1); });
    std::string select_icon = "click 230 " + std::to_string(299 - Shift(100)) + "\nwait 100\n";
    Take("item-select-icon", "Select Icon", select_icon, "key ESC\nwait 100\nkey ESC\n",
         [] { ProgramDialog(-1); });
    Take("item-new-group", "New Group", "", "key ESC\n", [] { GroupDialog(-1); });
    Take("item-change-group", "Change Properties - GROUP", "", "key ESC\n",
         [] { ChangeProperties(2); });
    Take("item-delete", "DELETE ITEM", "", "key ESC\n", [] { DeleteEntry(1); });
    Take("item-delete-back", "ERROR", "", "key ENTER\n", [] { DeleteEntry(0); });
}

INSTANTIATE_TEST_SUITE_P(Looks, ItemGallery, toolkit::testing::GalleryLooks(),
                         toolkit::testing::GalleryLookName);

} // namespace
} // namespace desktop
