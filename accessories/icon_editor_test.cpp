/*
 * Drives the icon editor with scripted mouse and keyboard input and checks the screen, the window
 * titles and the files it leaves. Run takes a list of steps: a step looks at what the earlier
 * input produced, then returns the next input or kFinish, so an expectation about a gesture
 * belongs in the step after it. The picture is read from the screen while the editor is open, and
 * saved files are read back once Run has returned. The titles list grows across runs, so tests
 * that open the editor repeatedly clear it in between. The last part compares the image left by
 * each of the eight tools with a stored picture.
 */
#include "accessories/icon_editor_testing.h"
#include "platform/dos/dos.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "toolkit/scheme.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace accessories {
namespace {

using testing::IconEditorTest;

// An untouched picture in the form IconText gives: 32 rows of 32 hexadecimal colour digits, F
// being colour 15, with a newline after each row.
const std::string kWhite = [] {
    std::string row(kIconSide, 'F');
    std::string out;
    for (int q = 0; q < kIconSide; ++q)
        out += row + "\n";
    return out;
}();

// Reads in binary mode so that no byte is translated. A file that cannot be opened yields an empty
// string rather than a failure, so a test that depends on the contents should check the size
// first.
std::string DiskFile(const std::string& name) {
    std::ifstream in(machine::DiskDirectory() + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(IconEditorTest, OpensWhiteInPlainFramesWithItsColoursWhateverTheScheme) {
    // Both values are set before the editor opens and checked again while it is open: the editor
    // must look the same under any scheme, yet leave the scheme's own fields as they were.
    toolkit::Kit().ColourScheme.ThreeD = 1;
    toolkit::Kit().ColourScheme.ListBack = 3;
    Run({[this] {
        EXPECT_EQ(titles.back(), "Icon Editor - Untitled");
        EXPECT_EQ(IconText(), kWhite);
        EXPECT_TRUE(GridMatchesImage());
        // Column x1 is the grid's frame, one pixel left of its interior, so this point 80 rows
        // down shows whether the frame is a plain line in the text colour.
        EXPECT_EQ(Pixel(grid.x1, grid.y1 + 80), toolkit::Kit().ColourScheme.WindowText);
        EXPECT_EQ(toolkit::Kit().ColourScheme.ThreeD, 1);
        EXPECT_EQ(toolkit::Kit().ColourScheme.ListBack, 3);
        // Button i is control 5 + i, so i = 2 is control 7 and must show colour 1, the third entry
        // of kButtonColours.
        for (int i = 0; i < 16; ++i) {
            const toolkit::Control& b = *toolkit::Kit().ControlList[kFirstColourButton + i];
            EXPECT_EQ(Pixel((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2), kButtonColours[i]) << i;
        }
        const toolkit::Control& current = *toolkit::Kit().ControlList[kColourBox];
        EXPECT_EQ(Pixel(current.x1 + 5, current.y1 + 9), 0);
        const toolkit::Control& crossed = *toolkit::Kit().ControlList[kCrossedBox];
        // Ten pixels in and ten down from both top corners: one point on each stroke of the cross,
        // so a single diagonal would not pass.
        EXPECT_EQ(Pixel(crossed.x1 + 10, crossed.y1 + 10), toolkit::Kit().ColourScheme.WindowText);
        EXPECT_EQ(Pixel(crossed.x2 - 10, crossed.y1 + 10), toolkit::Kit().ColourScheme.WindowText);
        EXPECT_EQ(toolkit::Kit().ControlList[ToolControl(0)]->value, 1);
        return kFinish;
    }});
}

// A window file without all the editor's controls would make it address
// controls that are not there.
TEST_F(IconEditorTest, AMissingOrShortWindowFileIsReportedAndNothingElseOpens) {
    // A well-formed window with a single control, far short of the kIconControls the editor needs.
    // It is the count that must be refused here, not a broken file.
    std::string one_button = toolkit::testing::WinBytes(
        100, 100, 300, 300, {{toolkit::ControlType::PushButton, 120, 120, 200, 140, "Close"}});
    for (const std::string& bytes : {std::string(), one_button}) {
        titles.clear();
        WriteFile("ICON2.WIN", bytes);
        // The empty entry stands for the missing file: WriteFile has just created it, so it has to
        // be removed again.
        if (bytes.empty())
            dos::unlink("ICON2.WIN");
        Run({[this] {
            EXPECT_EQ(titles.back(), "ERROR");
            return kFinish;
        }});
        EXPECT_EQ(titles.size(), 1u);
        EXPECT_EQ(toolkit::Kit().ControlCount, 0);
    }
}

TEST_F(IconEditorTest, LineFromTheFirstCellToTheLastSetsTheDiagonal) {
    Run({ToolStep(1), [this] { return Drag(0, 0, 31, 31); },
         [this] {
             // The pixel above each diagonal pixel must stay white, so a thick or displaced line
             // fails too. Pixel 0 has no row above it and is left out.
             for (int i = 0; i < kIconSide; ++i) {
                 EXPECT_EQ(IconPixel(i, i), 0) << i;
                 if (i > 0) {
                     EXPECT_EQ(IconPixel(i, i - 1), 15) << i;
                 }
             }
             EXPECT_TRUE(GridMatchesImage());
             return kFinish;
         }});
}

TEST_F(IconEditorTest, PencilPaintsTheCellOfItsFirstPixelColumnAndLeavesGapsInAFastDrag) {
    Run({[this] {
             // The leftmost screen column of the cell of icon pixel 7: by CellAt's formula (36 -
             // 1) / 5 + 1 = 8, counted from 1. One screen pixel further left gives 34 / 5 + 1 = 7,
             // the neighbouring cell, so an error of one shows here.
             std::string xy =
                 std::to_string(grid.x1 + 5 * 7 + 1) + " " + std::to_string(grid.y1 + 5 * 4 + 3);
             return ClickAt(xy);
         },
         [this] {
             EXPECT_EQ(IconPixel(7, 4), 0);
             EXPECT_EQ(IconPixel(6, 4), 15);
             EXPECT_EQ(CellColour(7, 4), 0);
             EXPECT_EQ(CellColour(6, 4), 15);
             // Drag moves the pointer from start to end in one jump, so the pencil meets cells 2
             // and 10 and nothing between them.
             return Drag(2, 10, 10, 10);
         },
         [this] {
             EXPECT_EQ(IconPixel(2, 10), 0);
             EXPECT_EQ(IconPixel(10, 10), 0);
             for (int p = 3; p < 10; ++p)
                 EXPECT_EQ(IconPixel(p, 10), 15) << p;
             EXPECT_TRUE(GridMatchesImage());
             return kFinish;
         }});
}

TEST_F(IconEditorTest, EllipseBetweenTheCellsOfTwoPixelsStartsOnePixelIn) {
    // The corners are (1, 1) and (10, 6). Halving in integers gives the centre (11 / 2, 7 / 2) =
    // (5, 3) and the radii 9 / 2 = 4 and 5 / 2 = 2.
    EllipseShape e = EllipseBetween({0, 0}, {10, 6});
    EXPECT_EQ(e.x, 5);
    EXPECT_EQ(e.y, 3);
    EXPECT_EQ(e.x_radius, 4);
    EXPECT_EQ(e.y_radius, 2);
    Run({ToolStep(4), [this] { return Drag(0, 0, 10, 6); },
         [this] {
             // The four extremes of that ellipse: the centre's column 5 minus and plus 4, and its
             // row 3 minus and plus 2.
             for (auto [p, q] : {std::pair{1, 3}, {9, 3}, {5, 1}, {5, 5}})
                 EXPECT_EQ(IconPixel(p, q), 0) << p << "," << q;
             // The centre stays white because this tool draws an outline; the other points lie
             // just beyond the extremes or at the starting corner.
             for (auto [p, q] : {std::pair{0, 0}, {5, 3}, {0, 3}, {10, 3}, {5, 6}})
                 EXPECT_EQ(IconPixel(p, q), 15) << p << "," << q;
             EXPECT_TRUE(GridMatchesImage()) << "the band was not removed";
             return kFinish;
         }});
}

// Vertices 1 to 99 go up and down column 2, the 100th to the right along row
// 2. A press outside the grid afterwards would cancel a polygon that had not
// ended, leaving nothing.
TEST_F(IconEditorTest, TheHundredthVertexEndsAPolylineAtOnce) {
    Run({ToolStep(6),
         [this] {
             // The drag supplies two vertices, its press and its release, so the loop begins with
             // the third.
             std::string script = Drag(2, 2, 2, 29);
             // Odd vertices go to row 2 and even ones to row 29. The 99th is therefore at (2, 2),
             // and the 100th draws the line along row 2.
             for (int vertex = 3; vertex <= 99; ++vertex)
                 script += ClickCell(2, vertex % 2 == 1 ? 2 : 29);
             script += ClickCell(20, 2);
             // Within the grid's width but four pixels below its frame, so the press counts as
             // outside.
             script += ClickAt(std::to_string(grid.x1 + 80) + " " + std::to_string(grid.y2 + 4));
             return script;
         },
         [this] {
             for (int q = 2; q <= 29; ++q)
                 EXPECT_EQ(IconPixel(2, q), 0) << q;
             for (int p = 2; p <= 20; ++p)
                 EXPECT_EQ(IconPixel(p, 2), 0) << p;
             EXPECT_EQ(IconPixel(21, 2), 15);
             EXPECT_TRUE(GridMatchesImage());
             return kFinish;
         }});
}

TEST_F(IconEditorTest, APressOutsideTheGridCancelsThePolygonWithNothingDrawn) {
    Run({ToolStep(7),
         [this] {
             // Three vertices are down when the outside press comes, so band lines are on the grid
             // and have to be taken off again.
             return Drag(3, 3, 28, 5) + ClickCell(15, 28) +
                    ClickAt(std::to_string(grid.x1 + 80) + " " + std::to_string(grid.y2 + 4));
         },
         [this] {
             EXPECT_EQ(IconText(), kWhite);
             EXPECT_TRUE(GridMatchesImage()) << "band lines were left on the grid";
             return kFinish;
         }});
}

TEST_F(IconEditorTest, UndoSwapsWithThePictureBeforeTheLastPressSoASecondUndoRedoes) {
    std::string rectangle;
    Run({PressStep(kIconUndo), // nothing drawn yet: nothing to undo
         [this] {
             EXPECT_EQ(IconText(), kWhite);
             return Tool(2);
         },
         [this] { return Drag(4, 4, 20, 12); },
         [&] {
             // Kept as the reference for the second undo, which must bring back exactly this
             // picture.
             rectangle = IconText();
             EXPECT_EQ(IconPixel(4, 8), 0);
             EXPECT_EQ(IconPixel(10, 8), 15);
             return Press(kIconUndo);
         },
         [this] {
             EXPECT_EQ(IconText(), kWhite);
             EXPECT_TRUE(GridMatchesImage());
             return Press(kIconUndo);
         },
         [&] {
             EXPECT_EQ(IconText(), rectangle);
             EXPECT_TRUE(GridMatchesImage());
             return kFinish;
         }});
}

TEST_F(IconEditorTest, SaveOfUntitledAsksForANameAndAppendsTheExtension) {
    std::string drawn;
    Run({ToolStep(3), [this] { return Drag(1, 1, 9, 7); }, PressStep(kIconSave),
         [this] {
             EXPECT_EQ(titles.back(), "Save Icon");
             return "type \"ICONS\"\nkey ENTER\n";
         },
         [&] {
             EXPECT_EQ(titles.back(), "Icon Editor - ICONS.ICN");
             // Taken while the editor is still open, since the picture exists on the screen and
             // nowhere else; the file is compared with it later.
             drawn = IconText();
             return kFinish;
         }});
    std::string file = machine_under_test->ReadFile("ICONS.ICN");
    EXPECT_EQ(file.size(), 518u);
    EXPECT_EQ(FileText(file), drawn);
    EXPECT_EQ(titles.back(), "Icon Editor - ICONS.ICN") << "Close asked after a save";
}

TEST_F(IconEditorTest, ReopeningKeepsTheToolButNotTheColourOrTheName) {
    Run({ToolStep(1), ColourStep(4), [this] { return Drag(0, 5, 20, 5); }, PressStep(kIconSaveAs),
         Input("type \"A\"\nkey ENTER\n"),
         [this] {
             EXPECT_EQ(titles.back(), "Icon Editor - A.ICN");
             return kFinish;
         }});
    EXPECT_EQ(IconTool, 1);
    titles.clear();
    Run({[this] {
             EXPECT_EQ(titles.back(), "Icon Editor - Untitled");
             EXPECT_EQ(toolkit::Kit().ControlList[ToolControl(1)]->value, 1);
             EXPECT_EQ(toolkit::Kit().ControlList[ToolControl(0)]->value, 0);
             const toolkit::Control& current = *toolkit::Kit().ControlList[kColourBox];
             EXPECT_EQ(Pixel(current.x1 + 5, current.y1 + 9), 0);
             EXPECT_EQ(IconText(), kWhite);
             // No tool is chosen in this second session. The pencil would paint just the two ends
             // of such a drag, so a filled pixel at (10, 9) proves that the line tool is really in
             // effect and not merely shown as pressed.
             return Drag(0, 9, 20, 9);
         },
         [this] {
             EXPECT_EQ(IconPixel(10, 9), 0) << "a line in colour 0";
             EXPECT_EQ(IconPixel(10, 10), 15);
             return kFinish;
         }});
}

// One command that would lose the drawing, paired with the title of the question it must ask
// first.
struct Question {
    int command;
    const char* title; // of the question, when something was drawn
};

TEST_F(IconEditorTest, CloseNewAndOpenAskOnlyWhenSomethingWasDrawn) {
    // Nothing drawn: New clears without a word, Open goes straight to the
    // chooser, Close closes.
    Run({PressStep(kIconNew), PressStep(kIconOpen),
         [this] {
             EXPECT_EQ(titles.back(), "Open Icon");
             return "key ESC\n";
         },
         PressStep(kIconClose)});
    // The whole list is compared, so a question in between would show up as an extra title.
    EXPECT_EQ(titles, (std::vector<std::string>{"Icon Editor - Untitled", "Icon Editor - Untitled",
                                                "Open Icon", "Icon Editor - Untitled"}));
    // Drawn: each asks, and Cancel keeps the drawing.
    for (Question q : {Question{kIconNew, "NEW"}, {kIconOpen, "OPEN"}, {kIconClose, "CLOSE"}}) {
        titles.clear();
        // A single pencil dot is enough to count as a change. Every pass opens the editor afresh,
        // so the previous pass's dot plays no part.
        Run({[this] { return ClickCell(3, 3); }, PressStep(q.command),
             [&] {
                 EXPECT_EQ(titles.back(), q.title);
                 return "key ESC\n";
             },
             [this] {
                 EXPECT_EQ(IconPixel(3, 3), 0);
                 return kFinish;
             }});
    }
}

TEST_F(IconEditorTest, OpenPutsTheFileOnTheImageAndSaveWritesItBackUnchanged) {
    std::string pencil = DiskFile("PENCIL.ICN");
    ASSERT_EQ(pencil.size(), 518u);
    WriteFile("A.ICN", pencil);
    Run({PressStep(kIconOpen), Input("key ENTER\n"), [&] {
             // The name comes from the file list, which shows it in lower case, although the file
             // was written as A.ICN.
             EXPECT_EQ(titles.back(), "Icon Editor - a.icn");
             EXPECT_EQ(IconText(), FileText(pencil));
             EXPECT_TRUE(GridMatchesImage());
             return Press(kIconSave);
         }});
    // The bytes went from the file to the screen and were captured from there again, so equality
    // covers the header as well as the pixels.
    EXPECT_EQ(machine_under_test->ReadFile("A.ICN"), pencil);
}

// A file that is not one 32 x 32 image block would paint garbage, or make
// the library read past the block; it changes nothing and says so.
TEST_F(IconEditorTest, OpenOfAFileThatIsNotAnIconChangesNothing) {
    std::string pencil = DiskFile("PENCIL.ICN");
    std::string wide_header = pencil;
    // Alters the low byte of the width word from 31 to 63. The length is still 518, so a check of
    // the size alone would accept this file; the other two cases are one byte short and two bytes
    // long.
    wide_header[0] = 63;
    for (const std::string& bytes : {pencil.substr(0, 517), wide_header, pencil + "xx"}) {
        titles.clear();
        WriteFile("A.ICN", bytes);
        Run({[this] { return ClickCell(3, 3); }, PressStep(kIconOpen),
             Input("key ENTER\n"), // discard the drawing
             Input("key ENTER\n"), // the first file, A.ICN
             [this] {
                 EXPECT_EQ(titles.back(), "ERROR");
                 return "key ENTER\n";
             },
             [this] {
                 EXPECT_EQ(titles.back(), "Icon Editor - Untitled");
                 // The user has agreed to discard the dot, yet it must survive because the file is
                 // refused before anything is painted.
                 EXPECT_EQ(IconPixel(3, 3), 0);
                 EXPECT_EQ(IconPixel(4, 3), 15);
                 return Press(kIconClose);
             },
             [this] {
                 EXPECT_EQ(titles.back(), "CLOSE") << "the drawing is still unsaved";
                 return "key ENTER\n";
             }});
    }
}

TEST_F(IconEditorTest, ASaveThatCannotWriteSaysSoKeepsTheOldFileAndStaysModified) {
    std::string pencil = DiskFile("PENCIL.ICN");
    WriteFile("A.ICN", pencil);
    // Set after A.ICN has been written, because the limit of 100 bytes would stop that 518-byte
    // write too. It stays in force until the test ends.
    machine::FileSizeLimit full_disk(100);
    Run({PressStep(kIconOpen), Input("key ENTER\n"), [this] { return ClickCell(3, 3); },
         PressStep(kIconSave),
         [this] {
             EXPECT_EQ(titles.back(), "ERROR");
             return "key ENTER\n";
         },
         PressStep(kIconClose),
         [this] {
             // The failed save must leave the drawing marked as modified, otherwise Close would
             // drop it without asking.
             EXPECT_EQ(titles.back(), "CLOSE");
             return "key ENTER\n";
         }});
    EXPECT_EQ(machine_under_test->ReadFile("A.ICN"), pencil);
}

TEST_F(IconEditorTest, SaveAsOverAnExistingFileAsksAndARefusalWritesNothing) {
    WriteFile("A.ICN", DiskFile("PENCIL.ICN"));
    Run({[this] { return ClickCell(3, 3); }, PressStep(kIconSaveAs),
         Input("type \"A\"\nkey ENTER\n"),
         [this] {
             // The typed name gets its extension before the check for an existing file, so A is
             // found to be A.ICN.
             EXPECT_EQ(titles.back(), "WARNING!");
             return "key ESC\n";
         },
         [this] {
             EXPECT_EQ(titles.back(), "Icon Editor - Untitled");
             return kFinish;
         }});
    EXPECT_EQ(machine_under_test->ReadFile("A.ICN"), DiskFile("PENCIL.ICN"));
}

// ---- Golden pictures of the image after each tool -----------------------------------

struct ToolCase {
    int tool;
    // The picture's file name without .png, which also becomes the name of the test case.
    const char* golden;
    // Builds the mouse script; called from inside a step, when the editor is already open.
    std::string (*gesture)(const IconEditorTest& t);
};

// One drag serves tools 1 to 5. It spans 25 columns but 18 rows, so exchanged width and height
// would change the picture.
std::string Shape(const IconEditorTest& t) {
    return t.Drag(3, 4, 28, 22);
}

// The drag sets the first two vertices and the clicks add two more; clicking the last cell a
// second time ends the shape.
std::string Polygon(const IconEditorTest& t) {
    return t.Drag(3, 3, 28, 6) + t.ClickCell(16, 29) + t.ClickCell(6, 18) + t.ClickCell(6, 18);
}

// Moves one column at a time so that the stroke has no gaps: down the diagonal to (15, 15), then
// from (16, 14) up to (29, 1). The final move jumps to (29, 29) and leaves a lone dot, as a fast
// drag would.
std::string Pencil(const IconEditorTest& t) {
    std::string script = "move " + t.CellXY(2, 2) + "\nwait 20\npress\nwait 20\n";
    for (int p = 3; p < 30; ++p)
        script += "move " + t.CellXY(p, p < 16 ? p : 30 - p) + "\nwait 20\n";
    return script + "move " + t.CellXY(29, 29) + "\nwait 20\nrelease\nwait 30\n";
}

// GoogleTest finds this by its name and the argument's namespace, and prints the case by its
// picture name instead of dumping the struct's raw bytes.
void PrintTo(const ToolCase& c, std::ostream* out) {
    *out << c.golden;
}

struct ToolPictureTest : IconEditorTest, ::testing::WithParamInterface<ToolCase> {};

// Cuts the 32 x 32 interior out of the whole screen, row by row. The added 1 in both directions
// skips the control's frame, and the screen's palette goes along so that the colours keep their
// meaning.
gfx::IndexedPicture ImagePicture(const toolkit::Control& image) {
    gfx::IndexedPicture screen = gfx::PictureOfVideo(machine::VideoMemory());
    gfx::IndexedPicture out{kIconSide, kIconSide, {}, screen.palette};
    for (int q = 0; q < kIconSide; ++q)
        for (int p = 0; p < kIconSide; ++p)
            out.pixels.push_back(screen.pixels[static_cast<size_t>(
                (image.y1 + 1 + q) * screen.width + image.x1 + 1 + p)]);
    return out;
}

TEST_P(ToolPictureTest, TheImageAfterTheTool) {
    const ToolCase& c = GetParam();
    Run({ToolStep(c.tool), ColourStep(1), [&] { return c.gesture(*this); },
         [&] {
             // Checked as well as the golden picture, which covers the small image alone and would
             // not reveal remains of a band on the grid.
             EXPECT_TRUE(GridMatchesImage());
             gfx::GoldenResult golden = gfx::CompareWithGolden(
                 ImagePicture(image), std::string(std::getenv("KARVEL_SOURCE_DIR")) +
                                          "/accessories/golden/" + c.golden + ".png");
             EXPECT_TRUE(golden.ok) << golden.message;
             return kFinish;
         }});
}

INSTANTIATE_TEST_SUITE_P(
    EveryTool, ToolPictureTest,
    ::testing::Values(ToolCase{0, "tool-pencil", Pencil}, ToolCase{1, "tool-line", Shape},
                      ToolCase{2, "tool-rectangle", Shape},
                      ToolCase{3, "tool-filled-rectangle", Shape},
                      ToolCase{4, "tool-ellipse", Shape}, ToolCase{5, "tool-filled-ellipse", Shape},
                      ToolCase{6, "tool-polyline", Polygon}, ToolCase{7, "tool-polygon", Polygon}),
    [](const ::testing::TestParamInfo<ToolCase>& info) {
        // Test names may not contain hyphens, so tool-line becomes tool_line; the names must also
        // differ from one another, as the picture names do.
        std::string name = info.param.golden;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace accessories
