// The help viewer in a whole session of the headless host: Help > Contents
// opens the contents of the shipped help file, a link opens its topic, Back
// returns, and Print, OK puts the topic's plain text into the printer file.

#include "host/session_testing.h"
#include "host/testing.h"
#include "platform/graphics/png.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// Pointer targets on the 640 x 480 screen: the Help menu's title and its
// Contents item, the contents' link "The Desktop", and the window's buttons.
constexpr const char* kHelpContents = "move 280 27\nwait 300\nclick 300 56\nwait 1000\n";
constexpr const char* kLinkTheDesktop = "click 112 289\nwait 1000\n";
constexpr const char* kBack = "click 180 112\nwait 1000\n";
constexpr const char* kPrint = "click 460 112\nwait 1000\n";
constexpr const char* kChooseExit = "move 10 27\nwait 300\nclick 20 126\n";

using host::testing::ReadAll;

struct HelpSession : host::testing::InstalledSession {
    host::HostRun Run(const std::string& script) {
        host::HostRun run;
        run.status = InstalledSession::Run(script, "");
        run.errors = errors;
        return run;
    }
};

TEST_F(HelpSession, ContentsLinkBackAndPrint) {
    host::HostRun run =
        // Back, with nothing to go back to, only takes the focus, as it
        // has it again after going back.
        Run("wait-for graphics\nwait 1500\n" + std::string(kHelpContents) + kBack +
            "shot contents.png\n" + kLinkTheDesktop + "shot desktop.png\n" + kBack +
            "shot back.png\n" + kPrint + "key ENTER\nwait 15000\nkey ESC\nwait 500\n" +
            kChooseExit + "wait-exit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto contents = gfx::ReadPng((dir / "contents.png").string());
    auto desktop = gfx::ReadPng((dir / "desktop.png").string());
    auto back = gfx::ReadPng((dir / "back.png").string());
    ASSERT_TRUE(contents && desktop && back);
    EXPECT_NE(desktop->pixels, contents->pixels);
    EXPECT_EQ(back->pixels, contents->pixels);
    std::string printed = ReadAll(dir / "data" / "karvel" / "printer.txt");
    const std::string start = "\r\nKarvel Help\r\nWelcome. Karvel is a desktop for your DOS "
                              "machine: instead of typing\r\ncommands";
    EXPECT_EQ(printed.substr(0, start.size()), start);
    EXPECT_NE(printed.find("\r\nGetting started\r\n>  Using Help\r\n>  The Desktop\r\n"),
              std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 17), ">  About Karvel\r\n");
    EXPECT_EQ(printed.find_first_of("~%`"), std::string::npos);
}

} // namespace
