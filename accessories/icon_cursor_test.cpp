// The icon editor from the keyboard: the arrows move the cursor cell and stop
// at the grid's edges, Space paints the cursor's pixel with the pencil as a
// pencil press would (Undo, the modified flag), and Tab, Esc keep their
// meaning.

#include "accessories/icon_editor_testing.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace accessories {
namespace {

using testing::IconEditorTest;

struct IconCursorTest : IconEditorTest {
    // n presses of one key.
    static std::string Keys(const std::string& key, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "key " + key + "\n";
        return out;
    }
    // Keys on the editor, then a click on the chosen tool's button, which
    // changes nothing and ends the loop, so that the next step looks.
    static Step KeyStep(std::string keys) {
        return [keys] { return keys + Tool(IconTool); };
    }
    // The cell whose ring is inverted while its middle shows the icon pixel:
    // where the cursor is drawn. Nothing when no cell or more than one is.
    std::optional<GridPoint> CursorCell() const {
        std::optional<GridPoint> found;
        for (int q = 0; q < kIconSide; ++q)
            for (int p = 0; p < kIconSide; ++p) {
                int x = grid.x1 + 5 * p + 1, y = grid.y1 + 5 * q + 1, colour = IconPixel(p, q);
                bool ring = Pixel(x, y) == (colour ^ 15) && Pixel(x + 4, y + 4) == (colour ^ 15) &&
                            Pixel(x + 2, y) == (colour ^ 15) && Pixel(x, y + 2) == (colour ^ 15);
                if (!ring)
                    continue;
                if (found || Pixel(x + 2, y + 2) != colour)
                    return std::nullopt;
                found = GridPoint{p, q};
            }
        return found;
    }
    // Every cell but the cursor's shows its icon pixel.
    bool GridMatchesImageBesideCursor(GridPoint cursor) const {
        for (int q = 0; q < kIconSide; ++q)
            for (int p = 0; p < kIconSide; ++p)
                if (GridPoint{p, q} != cursor && CellColour(p, q) != IconPixel(p, q))
                    return false;
        return true;
    }
    // The pixels that are not white, as "p,q=colour " in order.
    std::string Drawn() const {
        std::string out;
        for (int q = 0; q < kIconSide; ++q)
            for (int p = 0; p < kIconSide; ++p)
                if (IconPixel(p, q) != 15)
                    out += std::to_string(p) + "," + std::to_string(q) + "=" +
                           std::to_string(IconPixel(p, q)) + " ";
        return out;
    }
    bool Asked(const std::string& title) const {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
};

TEST_F(IconCursorTest, TheArrowsMoveTheCursorAndStopAtTheGridsEdges) {
    Run({KeyStep(Keys("RIGHT", 3) + Keys("DOWN", 1)),
         [this] {
             EXPECT_EQ(CursorCell(), (GridPoint{3, 1}));
             EXPECT_EQ(Drawn(), "") << "moving the cursor drew";
             return Keys("LEFT", 5) + Keys("UP", 3) + Tool(IconTool);
         },
         [this] {
             EXPECT_EQ(CursorCell(), (GridPoint{0, 0}));
             return Keys("RIGHT", 40) + Keys("DOWN", 40) + Tool(IconTool);
         },
         [this] {
             EXPECT_EQ(CursorCell(), (GridPoint{31, 31}));
             EXPECT_TRUE(GridMatchesImageBesideCursor({31, 31}));
             return Keys("DOWN", 1) + Keys("RIGHT", 1) + Keys("LEFT", 2) + Tool(IconTool);
         },
         [this] {
             EXPECT_EQ(CursorCell(), (GridPoint{29, 31}));
             return kFinish;
         }});
    EXPECT_FALSE(Asked("CLOSE")) << "the arrows set the modified flag";
}

TEST_F(IconCursorTest, NoCursorIsShownUntilTheKeyboardIsUsed) {
    Run({[this] {
        EXPECT_EQ(CursorCell(), std::nullopt);
        EXPECT_TRUE(GridMatchesImage());
        return kFinish;
    }});
}

// Whatever tool is chosen, Space is one pencil press on the cursor's cell in
// the current colour: one pixel of the picture, its cell, an undo copy taken
// before it and the modified flag set.
TEST_F(IconCursorTest, SpacePaintsTheCursorsPixelWithThePencilAndUndoTakesItBack) {
    Run({ToolStep(1), ColourStep(4),
         KeyStep(Keys("RIGHT", 5) + Keys("DOWN", 2) + "key SPACE\n" + Keys("RIGHT", 1) +
                 "key SPACE\n"),
         [this] {
             EXPECT_EQ(Drawn(), "5,2=4 6,2=4 ");
             EXPECT_EQ(CellColour(5, 2), 4);
             EXPECT_EQ(CursorCell(), (GridPoint{6, 2}));
             EXPECT_EQ(IconTool, 1) << "Space changed the tool";
             return Press(kIconUndo);
         },
         [this] {
             EXPECT_EQ(Drawn(), "5,2=4 ") << "Undo takes back the last Space only";
             EXPECT_TRUE(GridMatchesImageBesideCursor({6, 2}));
             return Press(kIconUndo);
         },
         [this] {
             EXPECT_EQ(Drawn(), "5,2=4 6,2=4 ");
             return kFinish;
         }});
    EXPECT_TRUE(Asked("CLOSE")) << "Space left the modified flag clear";
}

// The ring comes off before the grid is repainted and goes back after: a
// rectangle drawn with the mouse over the cursor leaves exactly one ring.
TEST_F(IconCursorTest, TheCursorSurvivesARepaintOfTheGrid) {
    Run({KeyStep(Keys("RIGHT", 2) + Keys("DOWN", 2)), ToolStep(3),
         [this] { return Drag(0, 0, 4, 4); },
         [this] {
             EXPECT_EQ(IconPixel(2, 2), 0);
             EXPECT_EQ(CursorCell(), (GridPoint{2, 2}));
             EXPECT_TRUE(GridMatchesImageBesideCursor({2, 2}));
             // For people to look at: the ring on a black cell.
             const char* build = std::getenv("KARVEL_BUILD_DIR");
             std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "gallery";
             std::filesystem::create_directories(dir);
             EXPECT_TRUE(gfx::WriteVideoPng((dir / "icon-editor-cursor.png").string(),
                                            machine::VideoMemory()));
             return kFinish;
         }});
}

TEST_F(IconCursorTest, TabMovesTheFocusOnAndSpaceThenPressesWhatItReached) {
    // The focus starts on the grid; the buttons come last in the Tab order,
    // Undo and Close at the bottom right, so Shift+Tab twice takes it to
    // Undo, whose Space takes the painted pixel back; Tab twice brings it
    // back round to the grid.
    Run({KeyStep("key SPACE\n"),
         [this] {
             EXPECT_EQ(Drawn(), "0,0=0 ");
             return std::string("shift SHIFT down\nkey TAB\nkey TAB\nshift SHIFT up\nkey SPACE\n");
         },
         [this] {
             EXPECT_EQ(Drawn(), "") << "Space after Shift+Tab did not press Undo";
             return "key TAB\nkey TAB\n" + Keys("DOWN", 1) + "key SPACE\n" + Tool(IconTool);
         },
         [this] {
             EXPECT_EQ(Drawn(), "0,1=0 ");
             return std::string("key ESC\n");
         },
         [this] {
             // Esc is still Close, and it asks because something was drawn.
             EXPECT_EQ(titles.back(), "CLOSE");
             return std::string("key ENTER\n");
         }});
}

// Alt+F4 is Close, as Esc is: it asks, because something was drawn.
TEST_F(IconCursorTest, AltF4IsClose) {
    Run({KeyStep("key SPACE\n"),
         [] { return std::string("shift ALT down\nkey F4\nshift ALT up\n"); },
         [this] {
             EXPECT_EQ(titles.back(), "CLOSE");
             return std::string("key ENTER\n");
         }});
}

} // namespace
} // namespace accessories
