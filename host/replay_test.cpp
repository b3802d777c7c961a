// Whole headless replays of recordings written by hand: the start a header
// holds, the prompt that follows the start command as in the window, the
// command line winning over the header, and the header options refused.

#include "host/recording.h"
#include "host/testing.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct Replay : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-replay-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
    }
    void TearDown() override { fs::remove_all(dir); }

    host::HostRun Run(const std::string& recording, const std::vector<std::string>& more = {}) {
        std::ofstream(dir / "session.txt") << recording;
        std::vector<std::string> args = {"--headless", "--drive", "C=" + (dir / "c").string(),
                                         "--replay", (dir / "session.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        return host::RunHost(args, (dir / "errors.txt").string());
    }
};

// What the window would have shown: the start command's output, then the
// prompt, where the recorded EXIT ends the session.
constexpr const char* kBody = "wait 500\n"
                              "expect-text \"C:\\>\"\n"
                              "expect-text \"from the header\"\n"
                              "type \"exit\"\nkey ENTER\n"
                              "wait-exit\n";

TEST_F(Replay, TheHeadersStartCommandRunsAndThePromptFollowsIt) {
    std::string header = host::RecordingHeader(
        "2001-02-03 04:05:06", {machine::Adapter::Vga, "ECHO from the header", {{2, "/nowhere"}}});
    host::HostRun run = Run(header + kBody);
    EXPECT_EQ(run.status, 0) << run.errors;
    // A command on the replay's command line wins over the header's.
    run = Run(header + kBody, {"ECHO from the command line"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("expect-text \"from the header\""), std::string::npos) << run.errors;
}

TEST_F(Replay, AHeaderThatReachesBeyondTheMachineStopsTheReplay) {
    host::HostRun run =
        Run(host::RecordingHeader("2001-02-03 04:05:06", {}) + "# option --drive=D=/\n" + kBody);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("takes only --clock and --adapter"), std::string::npos) << run.errors;
}

} // namespace
