#include "platform/formats/group_file.h"
#include "platform/formats/item_file.h"
#include "tools/formats/group_files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

const std::string kTop = "[PROGRAMS]\nCALC.PGM 40 60\nDOS.PGM 120 60\n*\n\n"
                         "[GROUPS]\nGAMES.GRP 200 60\n*\n\n*END*\n";
const std::string kSub = "Games and Fun\nJOYSTICK.ICN\n\n[BACK]\nBACK.ICN\n50 50\n*\n\n"
                         "[PROGRAMS]\nCHESS.PGM 120 50\n*\n\n[GROUPS]\n*\n\n*END*\n";
// The back entry ends at its position here, with no "*" before the empty line; both forms have to
// pass.
const std::string kFresh = "New Group\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n\n"
                           "[PROGRAMS]\n*\n\n[GROUPS]\n*\n\n*END*\n";
const std::string kItem = "Calculator\nCALC.ICN\n319 239\nCALC.EXE /m\n";

TEST(GroupFiles, TheWritersFormsCompileAndComeBack) {
    for (const auto& [text, compile, decompile] :
         std::vector<std::tuple<std::string, decltype(&CompileGroup), decltype(&DecompileGroup)>>{
             {kTop, CompileGroup, DecompileGroup},
             {kSub, CompileGroup, DecompileGroup},
             {kFresh, CompileGroup, DecompileGroup},
             {kItem, CompileItem, DecompileItem}}) {
        auto bytes = compile(text, "g");
        ASSERT_TRUE(bytes) << bytes.error << "\n" << text;
        // Each line feed becomes CR LF, one byte more a line: kItem has four lines and grows by
        // four bytes.
        EXPECT_EQ(bytes.value->size(), text.size() + std::count(text.begin(), text.end(), '\n'));
        auto back = decompile(*bytes.value, "G");
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, text);
    }
}

TEST(GroupFiles, FilesOutOfLayoutAreRefusedAtTheirLine) {
    struct Case {
        std::string base, from, to, message;
    };
    const std::vector<Case> cases = {
        {kTop, "CALC.PGM 40 60", "CALC.PGM 40", "g:2: expected 'NAME.PGM X Y' or '*'"},
        {kTop, "CALC.PGM", "CALC.GRP", "g:2: expected 'NAME.PGM X Y'"},
        {kTop, "GAMES.GRP 200 60", "GAMES.GRP 200 060", "g:7: expected 'NAME.GRP X Y'"},
        {kTop, "*\n\n[GROUPS]", "*\n[GROUPS]", "g:5: expected an empty line"},
        {kTop, "*END*\n", "", "g:10: the file ends early: expected '*END*'"},
        {kTop, "*END*\n", "*END*\nmore\n", "g:11: nothing may follow *END*"},
        {kSub, "Games and Fun", "My [groups] here", "g:1: the title may not hold [GROUPS]"},
        {kSub, "JOYSTICK.ICN", "JOYSTICK ICON", "g:2: expected the group's icon file"},
        {kSub, "\n\n[BACK]", "\n[BACK]", "g:3: expected an empty line after the title and icon"},
        {kSub, "50 50", "50,50", "g:6: expected the back entry's position"},
        {kItem, "CALC.ICN", "", "g:2: expected the icon file"},
        {kItem, "319 239", "319", "g:3: expected two numbers"},
        {kItem, "CALC.EXE /m\n", "", "g:4: an item is four lines"},
        {kItem, "CALC.EXE /m\n", "CALC.EXE", "g:4: the last line has no line end"},
    };
    for (const Case& c : cases) {
        std::string text = c.base;
        // Only the first match is replaced, so `from` has to be unique up to the place meant. The
        // assertion stops a case that no longer matches its sample before replace() gets npos.
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error =
            c.base == kItem ? CheckItemLayout(text, "g") : CheckGroupLayout(text, "g");
        // Only the start is compared, so a case may leave out the tail of a long message.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << text;
    }
    std::string many = "[PROGRAMS]\n";
    for (int i = 0; i < 101; ++i) {
        many += "A" + std::to_string(i) + ".PGM 1 1\n";
    }
    EXPECT_EQ(CheckGroupLayout(many + "*\n\n[GROUPS]\n*\n\n*END*\n", "g"),
              "g:102: more than 100 entries in one group");
}

// The checker and the desktop's own reader and writers hold the one layout:
// what the desktop writes passes the checker and reads back as written.
TEST(GroupFiles, TheDesktopsReadersAndWritersKeepTheCheckedLayout) {
    GroupFile sub;
    sub.title = "Games and Fun";
    sub.icon_file = "JOYSTICK.ICN";
    sub.back = GroupFileEntry{GroupEntryKind::back, "BACK.ICN", 50, 50};
    sub.programs = {{GroupEntryKind::program, "CHESS.PGM", 120, 50}};
    EXPECT_EQ(GroupText(sub), kSub);
    EXPECT_EQ(GroupEntriesFromText(kSub),
              (std::vector<GroupFileEntry>{*sub.back, sub.programs[0]}));
    TitleAndIcon head = TitleAndIconFromText(kSub);
    EXPECT_EQ(head.title, *sub.title);
    EXPECT_EQ(head.icon_file, sub.icon_file);
    // The body is what remains without title and icon; putting the same two back in front has to
    // give the text unchanged.
    EXPECT_EQ(TitledGroupText("Games and Fun", "JOYSTICK.ICN", GroupBodyFromText(kSub)), kSub);
    EXPECT_EQ(TitledGroupText("New Group", "GROUP.ICN", kNewGroupBody), kFresh);
    EXPECT_EQ(CheckGroupLayout(kFresh, "new.grp"), "");

    GroupFile top;
    top.programs = {{GroupEntryKind::program, "CALC.PGM", 40, 60},
                    {GroupEntryKind::program, "DOS.PGM", 120, 60}};
    top.groups = {{GroupEntryKind::group, "GAMES.GRP", 200, 60}};
    EXPECT_EQ(GroupText(top), kTop);

    // ProgramItem has no place for the third line, so ItemText gets "319 239" separately.
    ProgramItem item = ProgramItemFromText(kItem);
    EXPECT_EQ(item, (ProgramItem{"Calculator", "CALC.ICN", "CALC.EXE /m"}));
    EXPECT_EQ(ItemText(item, "319 239"), kItem);
}

} // namespace
} // namespace formats
