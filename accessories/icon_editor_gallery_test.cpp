// Pictures of the icon editor with a drawing in it, as the distribution
// disk's window file draws it at both screen heights, in a 3-D and a flat
// scheme, for people to look at: build tree, gallery/.

#include "accessories/icon_editor_testing.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "toolkit/gallery_looks.h"
#include "toolkit/scheme.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace accessories {
namespace {

using Look = toolkit::testing::GalleryLook;

struct IconEditorGalleryTest : testing::IconEditorTest, ::testing::WithParamInterface<Look> {
    void SetUp() override {
        StartEditor(GetParam().adapter);
        ASSERT_TRUE(machine_under_test->CopyFromDisk({GetParam().scheme}));
        ASSERT_EQ(toolkit::SchemeLoad(GetParam().scheme), 1);
        // A desktop beneath: a title bar over the top 20 rows, a field below.
        gfx::setfillstyle(gfx::SOLID_FILL, 1);
        gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, 19);
        gfx::setfillstyle(gfx::SOLID_FILL, 3);
        gfx::bar(0, 20, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
    }
};

// A house under the sun: a filled rectangle, a polygon roof, an ellipse,
// lines and pencil dots, each in its own colour.
TEST_P(IconEditorGalleryTest, TheEditorWithADrawing) {
    std::string picture =
        toolkit::testing::GalleryPicture("icon-editor-" + std::string(GetParam().name) + ".png");
    Run({ColourStep(6), ToolStep(3), [this] { return Drag(6, 16, 22, 29); }, ColourStep(4),
         ToolStep(7), [this] { return Drag(4, 16, 14, 6) + ClickCell(24, 16) + ClickCell(24, 16); },
         ColourStep(14), ToolStep(5), [this] { return Drag(23, 1, 30, 7); }, ColourStep(1),
         ToolStep(2), [this] { return Drag(12, 21, 16, 29); }, ColourStep(9), ToolStep(1),
         [this] { return Drag(0, 30, 31, 30); }, ColourStep(10), ToolStep(0),
         [this] {
             // One press with the pointer jumping three cells at a time:
             // the pencil paints where it lands, not in between.
             std::string dots = "move " + CellXY(1, 31) + "\nwait 20\npress\nwait 20\n";
             for (int p = 4; p < 31; p += 3)
                 dots += "move " + CellXY(p, 31) + "\nwait 20\n";
             return dots + "release\nwait 30\n";
         },
         [&] {
             toolkit::testing::GalleryShot(*window, picture);
             return kFinish;
         }});
}

INSTANTIATE_TEST_SUITE_P(Looks, IconEditorGalleryTest, toolkit::testing::GalleryLooks(),
                         toolkit::testing::GalleryLookName);

} // namespace
} // namespace accessories
