// The help viewer in one process: topics read with their limits, the window's
// buttons, links and scrolling driven by scripted input, printing to the
// printer file, and pictures of the page.

#include "accessories/accessories.h"
#include "accessories/help.h"
#include "desktop/commands.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "toolkit/test_support.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace accessories {
namespace {

// Topics with known links: 1 leads to 2 and to the contents.
const std::string kTestDoc = "Skipped text before the first marker.\n"
                             "@0@\n"
                             "~F3S01C00B0~Contents\n"
                             "%1%Topic one%%\n"
                             "^\n"
                             "@1@\n"
                             "~F2S05C00B0~Topic one\n"
                             "%2%To topic two%%\n"
                             "%0%Home%%\n"
                             "^\n"
                             "@2@\n"
                             "~F2S05C00B0~Topic two\n"
                             "^\n"
                             "@3@\n"
                             "~F2S05C00B0~Topic three\n"
                             "^\n";

// Every kind of markup at the top, and enough lines below to scroll.
std::string MarkupDoc() {
    std::string doc = "@5@\n"
                      "~F1S03C01B0~Every kind of markup\n"
                      "~F3S01C00B0~Sans serif, `B bold`b , `U underlined`u  and `B `U both`u `b .\n"
                      "~F2S05C04B0~The small font in red, ~F2S05C02B1~bold by its command"
                      "~F2S05C04B0~, `U underlined`u .\n"
                      "~F0S01C00B0~`o A disc bullet in the 8 x 8 font, `U underlined`u \n"
                      "`] A square bullet\n"
                      "`> A triangle bullet\n"
                      "~F3S01C01B0~A link: %1%to topic one%hidden text%, and shown again.\n"
                      "~F4S01C05B0~Gothic, ~F6S01C06B0~simplex, ~F8S01C03B0~complex.\n"
                      "~F2S06C00B0~\n";
    for (int i = 1; i <= 24; ++i)
        doc += "~F2S06C00B0~`o Line " + std::to_string(i) + " of the small font at size 6.\n";
    return doc + "^\n";
}

struct HelpTest : toolkit::testing::ToolkitTest {
    // One step a time the help window (or a question) starts its loop: what
    // it saw, then the script that answers it.
    std::vector<std::function<std::string()>> steps;
    size_t next_step = 0;
    std::vector<int> topics_seen;
    std::vector<std::vector<uint8_t>> screens_seen;

    void SetUp() override {
        ToolkitTest::SetUp();
        HelpReset();
        ASSERT_TRUE(machine_under_test->CopyFromDisk(
            {"HELP1.WIN", "PERCENT0.WIN", "YES-NO.WIN", "HELP1.DOC", "TRIP.CHR", "LITT.CHR",
             "SANS.CHR", "GOTH.CHR", "SIMP.CHR", "LCOM.CHR"}));
        WriteFile("TEST.DOC", kTestDoc);
        WriteFile("MARKUP.DOC", MarkupDoc());
        machine::SetPrinterSpoolPath(machine_under_test->HostPath("PRINTER.TXT"));
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window*) {
            topics_seen.push_back(HelpCurrent.current);
            screens_seen.push_back(Screen());
            Script(next_step < steps.size() ? steps[next_step++]() : "key ESC");
        };
    }
    void TearDown() override {
        toolkit::Kit().hooks.dialog_start = nullptr;
        HelpReset();
        ToolkitTest::TearDown();
    }
    // The middle of a link of the current topic on the screen.
    static std::string AtLink(size_t index) {
        const toolkit::Control& area = *toolkit::Kit().ControlList[3];
        const HelpLink& link = HelpCurrent.links.at(index);
        int x = area.x1 + 1 + (link.x1 + link.x2) / 2;
        int y = area.y1 + 1 + (link.y1 + link.y2) / 2 - HelpCurrent.scroll;
        return std::to_string(x) + " " + std::to_string(y);
    }
    static std::string Click(int index) {
        const toolkit::Control& c = *toolkit::Kit().ControlList[static_cast<size_t>(index)];
        return "click " + std::to_string((c.x1 + c.x2) / 2) + " " +
               std::to_string((c.y1 + c.y2) / 2) + "\n";
    }
    std::string Printed() const { return machine_under_test->ReadFile("PRINTER.TXT"); }
};

constexpr int kContents = 1, kBack = 2, kScrollDown = 5, kPrint = 7;

TEST_F(HelpTest, AnEmptyFirstLineTakesTheHeightOfTheFontInEffect) {
    WriteFile("EMPTY.DOC", "@4@\n~F3S02C00B0~Big\n\nsmall~F2S04C00B0~\n^\n");
    ASSERT_EQ(HelpLoadTopic("EMPTY.DOC", 4), 1);
    ASSERT_EQ(HelpCurrent.lines.size(), 4u);
    EXPECT_EQ(HelpCurrent.lines[0].text, "");
    gfx::settextstyle(0, 0, 1);
    EXPECT_EQ(HelpCurrent.lines[0].height, gfx::textheight("X") + 4); // the font before any command
    EXPECT_FALSE(HelpCurrent.lines[0].has_font);
    EXPECT_EQ(HelpCurrent.lines[2].height, HelpCurrent.lines[1].height); // sans at size 2 still
    // Only the line's own font commands count, not the font its text starts in.
    EXPECT_LT(HelpCurrent.lines[3].height, HelpCurrent.lines[1].height);
    EXPECT_EQ(HelpCurrent.lines[3].font, 2);
    int sum = 0;
    for (const HelpLine& line : HelpCurrent.lines)
        sum += line.height;
    EXPECT_EQ(HelpCurrent.document_height, sum + 25);
}

TEST_F(HelpTest, TopicsAreCutAtTheirLimitsAndBadMarkersAreSkipped) {
    std::string doc = "@x1@ skipped @1@\n" + std::string(200, 'a') + "\n";
    for (int i = 0; i < 70; ++i)
        doc += "%2%link%%\n";
    doc += std::string(600, '\n') + "^\n@2@\nends with the file";
    WriteFile("LIMITS.DOC", doc);
    ASSERT_EQ(HelpLoadTopic("LIMITS.DOC", 1), 1);
    EXPECT_EQ(HelpCurrent.lines.size(), 536u);
    EXPECT_EQ(HelpCurrent.lines[0].text, ""); // "@x1@" matched nothing, "@1@" did
    EXPECT_EQ(HelpCurrent.lines[1].text, std::string(127, 'a'));
    EXPECT_EQ(HelpCurrent.links.size(), 64u);
    ASSERT_EQ(HelpLoadTopic("LIMITS.DOC", 2), 1);
    ASSERT_EQ(HelpCurrent.lines.size(), 2u);
    EXPECT_EQ(HelpCurrent.lines[1].text, "ends with the file");
    EXPECT_EQ(HelpLoadTopic("LIMITS.DOC", 3), 0);
    EXPECT_EQ(HelpLoadTopic("NONE.DOC", 1), 0);
    EXPECT_EQ(HelpHistory.size(), 3u); // a missing file pushes nothing

    for (int i = 0; i < 300; ++i)
        HelpLoadTopic("TEST.DOC", i % 4);
    ASSERT_EQ(HelpHistory.size(), 256u);
    EXPECT_EQ(HelpHistory.front(), 44 % 4); // the oldest 47 were dropped
    EXPECT_EQ(HelpHistory.back(), 299 % 4);
}

TEST_F(HelpTest, ALinkToTheContentsIsNotFollowedButTheContentsButtonReachesIt) {
    steps = {[] { return "click " + AtLink(1) + "\n"; }, [] { return Click(kContents); }};
    HelpViewer("TEST.DOC", 1);
    EXPECT_EQ(topics_seen, (std::vector<int>{1, 1, 0}));
}

TEST_F(HelpTest, BackWalksTheHistoryAlsoAcrossAReopenedWindow) {
    steps = {[] { return Click(kBack); },                // only the first topic: nothing
             [] { return "click " + AtLink(0) + "\n"; }, // to topic 2
             [] { return Click(kBack); },                // back to 1
             [] { return "key ESC\n"; }};
    HelpViewer("TEST.DOC", 1);
    EXPECT_EQ(topics_seen, (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(screens_seen[1], screens_seen[0]);
    topics_seen.clear();
    steps = {[] { return Click(kBack); }};
    next_step = 0;
    HelpViewer("TEST.DOC", 3);
    EXPECT_EQ(topics_seen, (std::vector<int>{3, 1})); // into the earlier opening
}

TEST_F(HelpTest, ContentsOnTheContentsDoesNothing) {
    steps = {[] { return Click(kContents); }};
    HelpViewer("TEST.DOC", 0);
    ASSERT_EQ(screens_seen.size(), 2u);
    EXPECT_EQ(Difference(screens_seen[0], screens_seen[1]), "");
    EXPECT_EQ(HelpHistory.size(), 1u); // nothing was loaded again
}

TEST_F(HelpTest, AShortTopicDoesNotScrollAndItsThumbSnapsBack) {
    steps = {[] { return Click(kScrollDown); },
             [] { return "move 575 152\npress\nwait 50\nmove 575 300\nwait 50\nrelease\n"; },
             [] { return "key ESC\n"; }};
    int thumb_after_drag = -1;
    AccessoryHooks().help_progress = nullptr;
    toolkit::Kit().hooks.dialog_start =
        [&, hook = toolkit::Kit().hooks.dialog_start](toolkit::Window* w) {
            if (next_step == 2)
                thumb_after_drag = toolkit::Kit().ControlList[6]->value;
            hook(w);
        };
    HelpViewer("TEST.DOC", 2);
    ASSERT_EQ(screens_seen.size(), 3u);
    EXPECT_EQ(Difference(screens_seen[0], screens_seen[1]), "");
    EXPECT_EQ(Difference(screens_seen[0], screens_seen[2]), "");
    EXPECT_EQ(thumb_after_drag, 0);
    EXPECT_EQ(HelpCurrent.scroll, 0);
}

TEST_F(HelpTest, AClickOnAScrollButtonMovesOneStepAndTheThumbFollows) {
    std::vector<int> scrolls, thumbs, expected_thumbs;
    steps = {[] { return Click(kScrollDown); }, [] { return Click(kScrollDown); },
             [] { return Click(4); }, [] { return "key ESC\n"; }};
    toolkit::Kit().hooks.dialog_start =
        [&, hook = toolkit::Kit().hooks.dialog_start](toolkit::Window* w) {
            const toolkit::Control& area = *toolkit::Kit().ControlList[3];
            int max_scroll = HelpCurrent.document_height - (area.y2 - area.y1);
            scrolls.push_back(HelpCurrent.scroll);
            thumbs.push_back(toolkit::Kit().ControlList[6]->value);
            expected_thumbs.push_back(HelpCurrent.scroll *
                                      toolkit::ScrollTravel(*toolkit::Kit().ControlList[6]) /
                                      max_scroll);
            hook(w);
        };
    HelpViewer("MARKUP.DOC", 5);
    EXPECT_EQ(scrolls, (std::vector<int>{0, 45, 90, 45}));
    EXPECT_EQ(thumbs, expected_thumbs);
    EXPECT_GT(thumbs[1], 0);
}

TEST_F(HelpTest, APressOnALinkReleasedElsewhereFollowsNothing) {
    steps = {
        [] { return "move " + AtLink(0) + "\npress\nwait 50\nmove 300 380\nwait 50\nrelease\n"; }};
    HelpViewer("TEST.DOC", 1);
    ASSERT_EQ(screens_seen.size(), 2u);
    EXPECT_EQ(topics_seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(Difference(screens_seen[0], screens_seen[1]), "");
}

// From the keyboard: the page keys scroll whatever has the focus, and Space
// on a focused scroll arrow steps once.
TEST_F(HelpTest, ThePageKeysScrollAndSpaceStepsAFocusedArrow) {
    std::vector<int> scrolls;
    steps = {[] { return "key DOWN\n"; }, [] { return "key PGDN\n"; }, [] { return "key END\n"; },
             [] { return "key DOWN\n"; }, [] { return "key PGUP\n"; }, [] { return "key HOME\n"; },
             // From the page's one link: Contents, Back, Print, Close, up, down.
             [] { return "key TAB\nkey TAB\nkey TAB\nkey TAB\nkey TAB\nkey TAB\nkey SPACE\n"; },
             [] { return "key UP\n"; }};
    toolkit::Kit().hooks.dialog_start =
        [&, hook = toolkit::Kit().hooks.dialog_start](toolkit::Window* w) {
            scrolls.push_back(HelpCurrent.scroll);
            hook(w);
        };
    std::string doc = "@6@\n~F2S05C00B0~A %1%link%% at the top\n";
    for (int i = 1; i <= 60; ++i)
        doc += "Line " + std::to_string(i) + "\n";
    WriteFile("LONG.DOC", doc + "^\n");
    HelpViewer("LONG.DOC", 6);
    const int page = 393 - 130; // the text area's height in help1.win
    const int end = HelpCurrent.document_height - page;
    ASSERT_GT(end, page + 45);
    EXPECT_EQ(scrolls, (std::vector<int>{0, 45, 45 + page, end, end, end - page, 0, 45, 0}));
}

// The help opens with its first link that can be followed focused; Tab
// walks the links, then the buttons, each link marked as a press marks it;
// Enter or Space follows it, and a page without links leaves the focus on
// Back.
TEST_F(HelpTest, TabReachesTheLinksAndEnterOrSpaceFollowsThem) {
    std::vector<uint8_t> unmarked, marked;
    int corner_before = -1, corner_marked = -1;
    steps = {
        // On the link to topic 2; the one to the contents is no stop, so
        // Tab goes on to Contents and Shift+Tab comes back.
        [] { return "key TAB\nshift SHIFT down\nkey TAB\nshift SHIFT up\nkey DOWN\n"; },
        [&] {
            // The mark is the press's frame, at the corner of the link's zone.
            const toolkit::Control& area = *toolkit::Kit().ControlList[3];
            const HelpLink& link = HelpCurrent.links.at(0);
            int x = area.x1 + 1 + link.x1, y = area.y1 + 1 + link.y1 - HelpCurrent.scroll;
            unmarked = Screen();
            corner_before = Pixel(x, y);
            toolkit::Kit().ControlList[3]->on_focus_mark();
            marked = Screen();
            corner_marked = Pixel(x, y);
            // For people to look at.
            const char* build = std::getenv("KARVEL_BUILD_DIR");
            std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "gallery";
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(
                gfx::WriteVideoPng((dir / "help-link-focus.png").string(), machine::VideoMemory()));
            toolkit::Kit().ControlList[3]->on_focus_mark();
            return "key ENTER\n";
        },
        [] { return "key SPACE\n"; }, // topic 2 has no links: Back
                                      // Topic 1 again, the focus on Back: Contents, then the link.
        [] { return "shift SHIFT down\nkey TAB\nkey TAB\nshift SHIFT up\nkey SPACE\n"; },
        [] { return "key ESC\n"; }};
    HelpViewer("TEST.DOC", 1);
    EXPECT_EQ(topics_seen, (std::vector<int>{1, 1, 2, 1, 2}));
    ASSERT_FALSE(marked.empty());
    EXPECT_NE(Difference(unmarked, marked), "") << "the focused link was not marked";
    EXPECT_NE(corner_before, corner_marked);
    EXPECT_EQ(Difference(screens_seen[0], screens_seen[1]), "") << "the mark stayed after the loop";
}

// A followed link opens its topic at the top, never scrolled down to a link:
// the focus goes to the first link that shows whole there, or to Back when
// none does.
TEST_F(HelpTest, AFollowedLinkOpensItsTopicAtTheTopWithTheFirstVisibleLinkFocused) {
    std::string doc = "@1@\n%2%to two%%\n%3%to three%%\n^\n@2@\nTopic two\n";
    for (int i = 1; i <= 40; ++i)
        doc += "Line " + std::to_string(i) + "\n";
    doc += "%3%a link far below%%\n^\n@3@\nTopic three\n%1%to one%%\n^\n";
    WriteFile("JUMPS.DOC", doc);
    std::vector<int> scrolls;
    auto step = [&](std::string keys) {
        return [&scrolls, keys] {
            scrolls.push_back(HelpCurrent.scroll);
            return keys;
        };
    };
    steps = {step("key TAB\nkey ENTER\n"), // topic 1, from its first link to the second
             step("key ENTER\n"),          // topic 3: its one link is focused
             step("key ENTER\n"),          // topic 1 again: its first link
             step("key SPACE\n"),          // topic 2: the link is below the page, so Back
             step("key ESC\n")};
    HelpViewer("JUMPS.DOC", 1);
    EXPECT_EQ(topics_seen, (std::vector<int>{1, 3, 1, 2, 1}));
    EXPECT_EQ(scrolls, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(HelpTest, PrintingWritesThePlainTextAndCountsInSinglePrecision) {
    WriteFile("PRINT.DOC", "@1@\n"
                           "~F3S01C00B0~`B Heading`b \n"
                           "~F3S01C00B0~~F2S04C00B0~x and `o bullet\n"
                           "See %2%the other topic%hidden% too, `U underlined`u .\n"
                           "^\n"
                           "@2@\none\ntwo\nthree\nfour\nfive\nsix\n^\n");
    std::vector<int> shown;
    AccessoryHooks().help_progress = [&shown](int percent) { shown.push_back(percent); };
    ASSERT_EQ(HelpLoadTopic("PRINT.DOC", 1), 1);
    HelpPrintTopic();
    EXPECT_EQ(Printed(),
              "\r\nHeading\r\nx and o bullet\r\nSee the other topic too, underlined.\r\n");
    EXPECT_EQ(shown, (std::vector<int>{25, 50, 75, 100}));
    shown.clear();
    WriteFile("THREE.DOC", "@1@a\nb\nc\n^\n");
    ASSERT_EQ(HelpLoadTopic("THREE.DOC", 1), 1);
    HelpPrintTopic();
    EXPECT_EQ(shown, (std::vector<int>{33, 66, 100}));
    shown.clear();
    ASSERT_EQ(HelpLoadTopic("PRINT.DOC", 2), 1);
    ASSERT_EQ(HelpCurrent.lines.size(), 7u);
    HelpCurrent.lines.erase(HelpCurrent.lines.begin()); // six lines
    HelpPrintTopic();
    EXPECT_EQ(shown, (std::vector<int>{16, 33, 50, 66, 83, 99}));
}

TEST_F(HelpTest, PrintAskedFromTheWindowAndAbortDropsTheRest) {
    steps = {[] { return Click(kPrint); }, [] { return "key ENTER\n"; }};
    HelpViewer("TEST.DOC", 2);
    EXPECT_EQ(Printed(), "\r\nTopic two\r\n"); // the empty rest of the marker line first
    // A press on Abort before the first character: OK drops the rest, but
    // the line's end is printed and the bar moves once more.
    std::vector<int> shown;
    AccessoryHooks().help_progress = [&shown](int percent) { shown.push_back(percent); };
    ASSERT_EQ(HelpLoadTopic("TEST.DOC", 1), 1);
    steps = {[] { return "key ENTER\n"; }};
    next_step = 0;
    Script("move 320 267\npress\nwait 50\nrelease\n");
    HelpPrintTopic();
    EXPECT_EQ(Printed(), "\r\nTopic two\r\n\r\n\r\n");
    EXPECT_EQ(shown, (std::vector<int>{25, 50}));
}

TEST_F(HelpTest, TheHelpMenuOpensTheTopicsOfTheShippedFile) {
    HelpViewerInstall();
    // Pictures of the viewer on each topic of the menu, for people to look at.
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    std::filesystem::path gallery = std::filesystem::path(build ? build : ".") / "gallery";
    std::filesystem::create_directories(gallery);
    toolkit::Kit().hooks.dialog_start =
        [&, hook = toolkit::Kit().hooks.dialog_start](toolkit::Window* w) {
            EXPECT_TRUE(gfx::WriteVideoPng(
                (gallery / ("help-topic" + std::to_string(HelpCurrent.current) + ".png")).string(),
                machine::VideoMemory()));
            hook(w);
        };
    const int items[] = {0, 1, 3, 4, 5};
    const int topics[] = {9, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        desktop::CommandFn command = desktop::CommandAt(4, items[i]);
        ASSERT_NE(command, nullptr);
        topics_seen.clear();
        command();
        EXPECT_EQ(topics_seen, std::vector<int>{topics[i]});
        EXPECT_GT(HelpCurrent.document_height, 100) << topics[i];
    }
    // Every topic of the file fits the text area's width; and every page of
    // every topic is pictured, so that the whole text can be read through.
    toolkit::Window* window = toolkit::WindowOpen("HELP1.WIN", "Help");
    ASSERT_NE(window, nullptr);
    const toolkit::Control& area = *toolkit::Kit().ControlList[3];
    const int page = area.y2 - area.y1 - 20; // a little overlap from page to page
    int found = 0;
    for (int topic = 0; topic < 100; ++topic) {
        if (HelpLoadTopic("HELP1.DOC", topic) == 0)
            continue;
        ++found;
        for (const HelpLine& line : HelpCurrent.lines)
            EXPECT_LE(line.right, area.x2 - area.x1 - 4) << "topic " << topic << ": " << line.text;
        int max_scroll = std::max(0, HelpCurrent.document_height - (area.y2 - area.y1));
        for (int n = 0, scroll = 0; n == 0 || scroll - page < max_scroll; ++n, scroll += page) {
            HelpDrawPage(area, std::min(scroll, max_scroll), 1);
            std::string name = "help-page-" + std::to_string(topic) + "-" + std::to_string(n);
            EXPECT_TRUE(
                gfx::WriteVideoPng((gallery / (name + ".png")).string(), machine::VideoMemory()));
        }
    }
    EXPECT_GE(found, 15);
    toolkit::WindowClose(window);
}

// The page with every kind of markup from the top and one button step down,
// against golden pictures; the step's page is also compared with a fresh draw
// at its offset, and what the band clearing leaves behind is reported.
TEST_F(HelpTest, MarkupPicturesAtTheTopAndOneStepDown) {
    toolkit::Window* window = toolkit::WindowOpen("HELP1.WIN", "Help");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(HelpLoadTopic("MARKUP.DOC", 5), 1);
    const toolkit::Control& area = *toolkit::Kit().ControlList[3];
    std::string golden = std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/accessories/golden/";
    HelpDrawPage(area, 0, 1);
    gfx::GoldenResult top = gfx::CompareWithGolden(machine::VideoMemory(), golden + "help_top.png");
    EXPECT_TRUE(top.ok) << top.message;
    HelpDrawPage(area, 45, 0);
    std::vector<uint8_t> stepped = Screen();
    gfx::GoldenResult step =
        gfx::CompareWithGolden(machine::VideoMemory(), golden + "help_step.png");
    EXPECT_TRUE(step.ok) << step.message;
    HelpDrawPage(area, 45, 1);
    std::vector<uint8_t> fresh = Screen();
    // Left behind: ink of the earlier offset where a fresh page is blank;
    // erased: ink of a fresh page that the bands of later lines cleared.
    int left_behind = 0, erased = 0, first_row = -1, last_row = -1;
    const int blank = toolkit::Kit().ColourScheme.ListBack;
    for (size_t i = 0; i < fresh.size(); ++i)
        if (fresh[i] != stepped[i]) {
            int row = static_cast<int>(i / machine::kVideoWidth);
            first_row = first_row < 0 ? row : first_row;
            last_row = row;
            ++(stepped[i] == blank ? erased : left_behind);
        }
    std::cout << "one step without clearing, against a fresh draw: " << left_behind
              << " pixels left behind, " << erased << " erased, rows " << first_row << " to "
              << last_row << "\n";
    EXPECT_EQ(left_behind, 0);
    toolkit::WindowClose(window);
}

// The small font as the help file, the About box and the clock's numerals
// use it, plain and thickened (drawn again one pixel to the right), magnified
// four times for people to look at: gallery/litt-sizes-2-4.png and
// litt-sizes-5-6.png.
void SmallFontSheet(int first_size, int last_size, const std::string& name) {
    gfx::setfillstyle(gfx::SOLID_FILL, 15);
    gfx::bar(0, 0, 639, 479);
    gfx::setcolor(0);
    gfx::settextjustify(gfx::LEFT_TEXT, gfx::BOTTOM_TEXT);
    const char* lines[] = {"0123456789 12:38:39 3 8 9 6 5 0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                           "abcdefghijklmnopqrstuvwxyz", ".,;:!?'\"()-+/<>=_*&$#"};
    int y = 0;
    for (int size = first_size; size <= last_size; ++size)
        for (int thick = 0; thick <= 1; ++thick)
            for (const char* line : lines) {
                gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, size);
                y += gfx::textheight("X") + 4;
                gfx::outtextxy(2, y, line);
                if (thick == 1)
                    gfx::outtextxy(3, y, line);
            }
    gfx::IndexedPicture screen = gfx::PictureOfVideo(machine::VideoMemory());
    constexpr int kZoom = 4;
    int width = last_size * 45, height = y + 4;
    gfx::IndexedPicture sheet{width * kZoom, height * kZoom, {}, screen.palette};
    sheet.pixels.resize(static_cast<size_t>(sheet.width * sheet.height));
    for (int row = 0; row < sheet.height; ++row)
        for (int column = 0; column < sheet.width; ++column)
            sheet.pixels[static_cast<size_t>(row * sheet.width + column)] =
                screen.pixels[static_cast<size_t>(row / kZoom * screen.width + column / kZoom)];
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    std::filesystem::path gallery = std::filesystem::path(build ? build : ".") / "gallery";
    std::filesystem::create_directories(gallery);
    EXPECT_TRUE(gfx::WritePng((gallery / name).string(), sheet));
}

TEST_F(HelpTest, SmallFontSheets) {
    SmallFontSheet(2, 4, "litt-sizes-2-4.png");
    SmallFontSheet(5, 6, "litt-sizes-5-6.png");
}

} // namespace
} // namespace accessories
