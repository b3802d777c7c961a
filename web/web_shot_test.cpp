// The web edition shows the same pictures as the headless host: a script
// runs both ways, from the same drive C:, and the last screens are the same
// pixel for pixel (the clock is set, so the title clock agrees too).

#include "host/testing.h"
#include "platform/graphics/png.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr const char* kClock = "1994-06-15 09:30:00";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool OnPath(const std::string& program) {
    std::string path = Environment("PATH");
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find(':', start), path.size());
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

struct Case {
    const char* name;
    bool installed; // drive C: laid out as an installation; else empty (the installer)
    const char* script;
};

// The launch cycle (Calculator and back in the same group), a nested group
// with a menu open, and a new machine's installer.
const Case kCases[] = {
    {"launch_cycle", true,
     "wait-for graphics\nwait 1000\ndblclick 55 75\nwait 3000\nshot calc.png\nkey ESC\n"
     "wait 5000\nshot last.png\n"},
    {"nested_group_menu", true,
     "wait-for graphics\nwait 1000\ndblclick 55 165\nwait 1000\nclick 30 26\nwait 500\n"
     "shot last.png\n"},
    {"installer", false, "wait-for graphics\nwait 1500\nshot last.png\n"},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

bool WebToolsPresent() {
    return OnPath("emcc") && OnPath("chromium");
}
#define SKIP_WITHOUT_WEB_TOOLS()                                                                   \
    if (!WebToolsPresent())                                                                        \
    GTEST_SKIP() << "emscripten or chromium is missing (KARVEL_DEPS_WEB=1 scripts/install-deps)"

std::string Page() {
    return Environment("KARVEL_BUILD_DIR") + "/web/page";
}

fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::path(Environment("KARVEL_BUILD_DIR")) / "web-shot-test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    fs::create_directories(dir / "drive_c");
    return dir;
}

// The headless host's last screen (the script ends with `shot last.png`).
void RunNative(const fs::path& dir, const std::string& script, bool installed) {
    std::ofstream(dir / "native.script") << script;
    if (installed) {
        host::HostRun prepare =
            host::RunCommand({Environment("KARVEL_SOURCE_DIR") + "/scripts/prepare-drive-c",
                              Environment("KARVEL_DISK_DIR"), (dir / "drive_c").string()},
                             (dir / "prepare.err").string());
        ASSERT_EQ(prepare.status, 0) << prepare.errors;
    }
    host::HostRun native = host::RunHost(
        {"--headless", "--clock", kClock, "--drive", "C=" + (dir / "drive_c").string(),
         "--shot-dir", (dir / "shots").string(), "--script", (dir / "native.script").string()},
        (dir / "native.err").string());
    ASSERT_EQ(native.status, 0) << native.errors;
}

// scripts/web-shot with `extra` options before the script and the picture.
void RunWeb(const fs::path& dir, const std::string& name, const std::string& script,
            std::vector<std::string> extra) {
    std::ofstream(dir / (name + ".script")) << script;
    std::vector<std::string> argv{Environment("KARVEL_SOURCE_DIR") + "/scripts/web-shot", "--dir",
                                  Page(), "--clock", kClock};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back((dir / (name + ".script")).string());
    argv.push_back((dir / (name + ".png")).string());
    host::HostRun web = host::RunCommand(argv, (dir / (name + ".err")).string());
    ASSERT_EQ(web.status, 0) << web.errors;
}

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The same pixels, but for `ignored` (what blinks in real time).
void ExpectSamePictures(const fs::path& expected_file, const fs::path& seen_file,
                        Area ignored = {}) {
    std::string error;
    auto expected = gfx::ReadPng(expected_file.string(), &error);
    ASSERT_TRUE(expected) << error;
    auto seen = gfx::ReadPng(seen_file.string(), &error);
    ASSERT_TRUE(seen) << error;
    ASSERT_EQ(seen->width, expected->width);
    ASSERT_EQ(seen->height, expected->height);
    EXPECT_EQ(seen->palette, expected->palette);
    size_t differing = 0;
    for (size_t i = 0; i < expected->pixels.size(); ++i)
        differing += seen->pixels[i] != expected->pixels[i] &&
                     !ignored.Holds(static_cast<int>(i % expected->width),
                                    static_cast<int>(i / expected->width));
    EXPECT_EQ(differing, 0u) << "pixels differ between " << seen_file << " and " << expected_file;
}

// A port nobody listens on now, for a page whose storage must be found again
// (the browser keeps it per origin, and the port is part of that).
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

class WebShot : public ::testing::TestWithParam<Case> {};

TEST_P(WebShot, ShowsWhatTheHeadlessHostShows) {
    SKIP_WITHOUT_WEB_TOOLS();
    ASSERT_TRUE(fs::exists(Page() + "/karvel.wasm"))
        << "the web edition was not built into " << Page() << " (./test builds it)";
    const Case& c = GetParam();
    fs::path dir = FreshFolder(c.name);
    ASSERT_NO_FATAL_FAILURE(RunNative(dir, c.script, c.installed));
    ASSERT_NO_FATAL_FAILURE(
        RunWeb(dir, "web", c.script, {"--drive", c.installed ? "prepared" : "fresh"}));
    ExpectSamePictures(dir / "shots" / "last.png", dir / "web.png");
}

// The first run installs into the browser's storage; after a reload the
// page starts at the desktop the installation left.
TEST(WebStorage, DriveCSurvivesAReload) {
    SKIP_WITHOUT_WEB_TOOLS();
    fs::path dir = FreshFolder("reload");
    std::string profile = (dir / "profile").string();
    std::string port = std::to_string(FreePort());
    std::vector<std::string> stored{"--drive", "stored", "--profile", profile, "--port", port};
    ASSERT_NO_FATAL_FAILURE(
        RunWeb(dir, "install",
               "wait-for graphics\nwait 500\nkey ENTER\nwait 500\nkey ENTER\nwait 300\n"
               "key ENTER\nwait 300\nkey ENTER\nwait-for text\nwait 300\n"
               "expect-text \"(Y/N)?\"\nkey Y\nwait-for graphics\nwait 1500\n",
               stored));
    const char* desktop = "wait-for graphics\nwait 1500\nshot last.png\n";
    ASSERT_NO_FATAL_FAILURE(RunWeb(dir, "reload", desktop, stored));
    ASSERT_NO_FATAL_FAILURE(RunNative(dir, desktop, true));
    ExpectSamePictures(dir / "shots" / "last.png", dir / "reload.png");
}

// There is no DOSBox in the tab: an MS-DOS program's item says that it
// needs the desktop edition, the launch holds the screen until a key, and
// the desktop comes back.
TEST(WebDosPrograms, AreAnsweredWithAMessage) {
    SKIP_WITHOUT_WEB_TOOLS();
    fs::path dir = FreshFolder("dos_program");
    ASSERT_NO_FATAL_FAILURE(
        RunWeb(dir, "rings",
               "wait-for graphics\nwait 1000\ndblclick 55 165\nwait 1000\ndblclick 505 75\n"
               "wait-for text\nwait 200\n"
               "expect-text \"RINGS.COM is an MS-DOS program: it runs in the desktop edition\"\n"
               "expect-text \"Press any key to return to Karvel\"\nkey SPACE\nwait-for "
               "graphics\nwait 1500\n",
               {}));
}

// The page's own mouse events (input_check.html double-clicks Calculator on
// the canvas) start the program as the script's double click does. The page
// runs in real time, so the caret of the calculator's entry field may be in
// another phase of its blink.
TEST(WebInput, PageEventsDoubleClickAnIcon) {
    SKIP_WITHOUT_WEB_TOOLS();
    fs::path dir = FreshFolder("page_events");
    ASSERT_NO_FATAL_FAILURE(RunWeb(dir, "page", "", {"--page", "input_check.html"}));
    ASSERT_NO_FATAL_FAILURE(RunNative(
        dir, "wait-for graphics\nwait 1000\ndblclick 55 75\nwait 3000\nshot last.png\n", true));
    ExpectSamePictures(dir / "shots" / "last.png", dir / "page.png", {212, 126, 218, 28});
}

INSTANTIATE_TEST_SUITE_P(Scripts, WebShot, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
