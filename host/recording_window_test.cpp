// A windowed session recorded and replayed: the desktop in the real window
// at scale 2 on a virtual X server, driven by xdotool (an icon dragged, a
// dialog opened and closed, a colour scheme chosen with a double click, File
// > Exit, EXIT at the prompt) with --record; then the recording replayed
// headless on a copy of the drive as it was at the start must leave the
// group and the settings byte for byte as the window left them, and end on
// the same picture.
//
// The window runs in real time, so the steps wait for what the screen shows:
// the screenshot key (Ctrl+F5, which the recording keeps as the Ctrl it
// gives the machine) and the pixels the step changes. The mouse is seamless,
// so that a host pixel names a machine pixel.

#include "host/session_testing.h"
#include "host/testing.h"
#include "platform/graphics/png.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using host::testing::ReadAll;

constexpr int kGuardMs = 120'000; // real time a whole session may take
constexpr int kStepMs = 30'000;   // real time a step may take to show
constexpr int kScale = 2;

using host::WaitWithin;

struct RecordedWindow : host::testing::InstalledSession {
    host::VirtualScreen screen;
    pid_t karvel = -1;
    std::string display;
    int left = 0, top = 0; // the window's corner on the X screen

    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || std::system("command -v xdotool >/dev/null"))
            GTEST_SKIP() << "no Xvfb or xdotool";
        InstalledSession::SetUp();
    }
    void TearDown() override {
        if (karvel > 0)
            WaitWithin(karvel, 0);
        host::StopVirtualScreen(screen);
        InstalledSession::TearDown();
    }

    bool StartServer() {
        screen = host::StartVirtualScreen("1600x1200x24", kStepMs);
        display = screen.display;
        return !display.empty();
    }

    // xdotool's output for the commands, which may take 30 s at most (a window
    // that never shows ends the search).
    std::string X(const std::string& commands) const {
        std::string output;
        if (FILE* out =
                popen(("DISPLAY=" + display + " timeout 30 xdotool " + commands).c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, out))
                output += line;
            pclose(out);
        }
        return output;
    }
    void Move(int x, int y) const {
        X("mousemove " + std::to_string(left + kScale * x + 1) + " " +
          std::to_string(top + kScale * y + 1) + " sleep 0.1");
    }

    bool FindWindow() {
        std::string found = X("search --sync --name '^Karvel' windowfocus --sync getwindowgeometry "
                              "--shell 2>/dev/null");
        size_t x = found.find("X="), y = found.find("Y=");
        if (x == std::string::npos || y == std::string::npos)
            return false;
        left = std::atoi(found.c_str() + x + 2);
        top = std::atoi(found.c_str() + y + 2);
        return true;
    }

    // The desktop in a window at `clock`, from drive C: as it is, which is
    // kept as it was in dir/start; the mouse seamless, Ctrl+F5's pictures
    // and Ctrl+F6's recordings in dir/shots.
    bool StartWindow(const std::string& clock, const std::vector<std::string>& options) {
        fs::copy(dir / "c", dir / "start", fs::copy_options::recursive);
        fs::create_directories(dir / "config" / "karvel");
        std::ofstream(dir / "config" / "karvel" / "karvel.conf")
            << "mouse = seamless\nscreenshots = " << (dir / "shots").string() << "\n";
        if (!StartServer())
            return false;
        std::vector<std::string> words = {host::HostProgram(),
                                          "--scale",
                                          std::to_string(kScale),
                                          "--clock",
                                          clock,
                                          "--drive",
                                          "C=" + (dir / "c").string()};
        words.insert(words.end(), options.begin(), options.end());
        karvel = host::StartProgram(
            words,
            host::WindowEnvironment({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                     "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                     "ASAN_OPTIONS=detect_leaks=0"}),
            (dir / "window-errors.txt").string());
        return karvel > 0 && FindWindow() &&
               WaitUntil([&](const auto& s) { return ShowsIcon(s, "CALC.ICN", 40, 60); });
    }

    // The recording replayed headless on dir/start; its status.
    int Replay(const fs::path& recording) {
        fs::create_directories(dir / "replayed");
        host::HostRun replay = host::RunHost({"--headless", "--replay", recording.string(),
                                              "--drive", "C=" + (dir / "start").string(),
                                              "--shot-dir", (dir / "replayed").string()},
                                             (dir / "errors.txt").string());
        errors = replay.errors;
        return replay.status;
    }

    // The screenshot key's pictures so far, oldest first.
    std::vector<fs::path> Shots() const {
        std::vector<fs::path> shots;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir / "shots", ec))
            if (e.path().filename().string().rfind("karvel-", 0) == 0 &&
                e.path().extension() == ".png")
                shots.push_back(e.path());
        std::sort(shots.begin(), shots.end());
        return shots;
    }

    // The screen now, through the screenshot key.
    std::optional<gfx::IndexedPicture> Screen() const {
        size_t before = Shots().size();
        X("key ctrl+F5");
        std::vector<fs::path> shots = Shots();
        for (int i = 0; i < 100 && shots.size() == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shots = Shots();
        }
        if (shots.empty())
            return std::nullopt;
        return gfx::ReadPng(shots.back().string());
    }

    // Drags the Calculator's icon from its first place to (285, 285). Should
    // the window lose the drag on a loaded machine, it is tried again with
    // the icon still in its place (the recording holds every try, and the
    // replay repeats them).
    bool DragCalculator() const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Onto the icon from beside it, so that the desktop has a motion
            // to place the pointer by before the press.
            Move(50, 70);
            Move(55, 75);
            X("sleep 0.2 mousedown 1 sleep 0.4");
            for (int step = 1; step <= 5; ++step)
                Move(55 + 49 * step, 75 + 45 * step);
            X("sleep 0.4 mouseup 1");
            if (WaitUntil([&](const auto& s) { return ShowsIcon(s, "CALC.ICN", 285, 285); }, 5000))
                return true;
            if (!WaitUntil([&](const auto& s) { return ShowsIcon(s, "CALC.ICN", 40, 60); }, 5000))
                return false;
        }
        return false;
    }

    // Does `act` until the screen shows what it should, three times at most:
    // on a loaded machine a double click can reach the desktop as two single
    // clicks, and a key before the dialog reads keys. Only for acts that a
    // second time do nothing else (the recording holds every try).
    bool Retry(const std::function<void()>& act,
               const std::function<bool(const gfx::IndexedPicture&)>& shows) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            act();
            if (WaitUntil(shows, 8000))
                return true;
        }
        return false;
    }

    bool WaitUntil(const std::function<bool(const gfx::IndexedPicture&)>& shows,
                   int limit_ms = kStepMs) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
        while (std::chrono::steady_clock::now() < until) {
            std::optional<gfx::IndexedPicture> screen = Screen();
            if (screen && shows(*screen))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
};

// Whether the pixels within 16 of (x, y) are those of `than`.
bool SameAround(const gfx::IndexedPicture& p, const gfx::IndexedPicture& than, int x, int y) {
    if (p.width != than.width || p.height != than.height)
        return false;
    for (int row = std::max(0, y - 16); row < std::min(p.height, y + 16); ++row)
        for (int column = std::max(0, x - 16); column < std::min(p.width, x + 16); ++column) {
            size_t at = static_cast<size_t>(row * p.width + column);
            if (p.pixels[at] != than.pixels[at])
                return false;
        }
    return true;
}

TEST_F(RecordedWindow, AReplayOfTheRecordingLeavesTheSameFilesAndTheSamePicture) {
    ASSERT_TRUE(
        StartWindow(host::testing::kFixedClock, {"--record", (dir / "session.txt").string()}))
        << "the desktop did not come up: " << ReadAll(dir / "window-errors.txt");
    std::optional<gfx::IndexedPicture> desktop = Screen();
    ASSERT_TRUE(desktop);
    auto as_on_desktop = [&](int x, int y, bool same) {
        return [&, x, y, same](const gfx::IndexedPicture& s) {
            return SameAround(s, *desktop, x, y) == same;
        };
    };

    // The Calculator dragged to (300, 300); its icon lands at (285, 285).
    Move(55, 75);
    ASSERT_TRUE(DragCalculator()) << ReadAll(dir / "window-errors.txt");
    desktop = Screen();
    ASSERT_TRUE(desktop);
    // Settings > Icon Snap opened (the menus drop on hovering) and left with Esc.
    Move(160, 27);
    ASSERT_TRUE(WaitUntil(as_on_desktop(140, 98, false))) << "no Settings menu";
    Move(140, 98);
    X("click 1");
    ASSERT_TRUE(WaitUntil(as_on_desktop(420, 245, false))) << "no Icon Snap dialog";
    ASSERT_TRUE(Retry([&] { X("key Escape"); }, as_on_desktop(420, 245, true)))
        << "the dialog stayed";
    // Settings > Colour Scheme, its third scheme chosen with a double click.
    Move(160, 27);
    ASSERT_TRUE(WaitUntil(as_on_desktop(140, 210, false))) << "no Settings menu";
    Move(140, 210);
    X("click 1");
    ASSERT_TRUE(WaitUntil(as_on_desktop(250, 207, false))) << "no Colour Scheme dialog";
    Move(250, 207);
    ASSERT_TRUE(Retry([&] { X("click --repeat 2 --delay 90 1"); }, as_on_desktop(250, 207, true)))
        << "the dialog stayed";
    // File > Exit, then EXIT at the prompt ends the session.
    Move(10, 27);
    ASSERT_TRUE(WaitUntil(as_on_desktop(20, 126, false))) << "no File menu";
    Move(20, 126);
    X("click 1");
    ASSERT_TRUE(WaitUntil([](const auto& s) { return s.height == 400; })) << "no prompt";
    X("type --delay 50 exit");
    X("key Return");
    ASSERT_EQ(WaitWithin(std::exchange(karvel, -1), kStepMs), 0)
        << ReadAll(dir / "window-errors.txt");

    std::string group = Installed("KVMAIN.GRP"), settings = Installed("KARVEL.INI");
    ASSERT_NE(group.find("CALC.PGM 285 285\r\n"), std::string::npos) << group;
    ASSERT_NE(settings.find("ColorScheme blue3-3d.clr\r\n"), std::string::npos) << settings;
    std::string recording = ReadAll(dir / "session.txt");
    // The one host path in the file is the drive's, in the header.
    std::string drive_line = "# drive C=" + (dir / "c").string() + "\n";
    size_t at = recording.find(drive_line);
    EXPECT_NE(at, std::string::npos) << recording;
    EXPECT_EQ(recording.find(dir.string(), at + drive_line.size()), std::string::npos) << recording;

    ASSERT_EQ(Replay(dir / "session.txt"), 0) << errors << "\n" << recording;
    EXPECT_EQ(ReadAll(dir / "start" / "KARVEL" / "KVMAIN.GRP"), group);
    EXPECT_EQ(ReadAll(dir / "start" / "KARVEL" / "KARVEL.INI"), settings);
    std::optional<gfx::IndexedPicture> last = gfx::ReadPng((dir / "session.png").string());
    std::optional<gfx::IndexedPicture> replayed =
        gfx::ReadPng((dir / "replayed" / "session.png").string());
    ASSERT_TRUE(last && replayed);
    EXPECT_EQ(last->width, replayed->width);
    EXPECT_EQ(last->height, replayed->height);
    EXPECT_TRUE(last->pixels == replayed->pixels) << "the replay ended on another picture";
}

} // namespace

namespace {

// The title bar's corner with the date and the clock.
bool SameClock(const gfx::IndexedPicture& a, const gfx::IndexedPicture& b) {
    for (int y = 3; y < 17; ++y)
        for (int x = 540; x < 640; ++x)
            if (a.pixels[static_cast<size_t>(y * a.width + x)] !=
                b.pixels[static_cast<size_t>(y * b.width + x)])
                return false;
    return true;
}

// Ctrl+F6 begins a recording a while into the session, at no whole second
// of the clock, and ends it after the title clock (which shows the seconds)
// has moved on. The replay starts the desktop afresh at the clock the header
// gives and ends on the same picture, the clock's second and all.
TEST_F(RecordedWindow, ARecordingBetweenTwoCtrlF6KeepsTheMachineClock) {
    ASSERT_TRUE(StartWindow("1994-06-15 09:30:51", {}))
        << "the desktop did not come up: " << ReadAll(dir / "window-errors.txt");
    std::optional<gfx::IndexedPicture> before = Screen();
    ASSERT_TRUE(before);
    X("key ctrl+F6");
    Move(55, 75);
    ASSERT_TRUE(DragCalculator()) << ReadAll(dir / "window-errors.txt");
    ASSERT_TRUE(WaitUntil([&](const auto& s) { return !SameClock(s, *before); }))
        << "the title clock did not turn";
    X("key ctrl+F6");
    fs::path recording;
    for (int i = 0; i < 100 && recording.empty(); ++i) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir / "shots", ec))
            if (e.path().extension() == ".txt" &&
                fs::exists(fs::path(e.path()).replace_extension(".png")))
                recording = e.path();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(recording.empty()) << "no recording in " << dir / "shots";
    kill(std::exchange(karvel, -1), SIGTERM); // the session goes on no longer

    std::string text = ReadAll(recording);
    EXPECT_EQ(text.find("--clock=1994-06-15 09:30:51"), std::string::npos) << text;
    ASSERT_EQ(Replay(recording), 0) << errors << "\n" << text;
    std::optional<gfx::IndexedPicture> last =
        gfx::ReadPng(fs::path(recording).replace_extension(".png").string());
    std::optional<gfx::IndexedPicture> replayed =
        gfx::ReadPng((dir / "replayed" / recording.filename().replace_extension(".png")).string());
    ASSERT_TRUE(last && replayed);
    EXPECT_FALSE(SameClock(*last, *before));
    EXPECT_TRUE(ShowsIcon(*last, "CALC.ICN", 285, 285));
    EXPECT_TRUE(last->pixels == replayed->pixels) << "the replay ended on another picture";
}

} // namespace
