/*
 * Tests screenshot naming, numbering, saving and the choice of default folder against real files
 * in a temporary directory. The fixture gives each test its own directory and puts HOME and
 * XDG_CONFIG_HOME back afterwards. The saving tests build a synthetic EGA screen, save it with a
 * fixed time, and read the PNG files back to compare size, palette and pixels.
 */
#include "host/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace host {
namespace {
namespace fs = std::filesystem;

struct Screenshot : ::testing::Test {
    // Root of everything a test writes; TearDown deletes it with its contents.
    fs::path dir;
    std::string saved_home, saved_config;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-shot-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so `pattern` holds the real name afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        // getenv returns null for an unset variable, which a std::string must not be built from.
        saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
        saved_config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        // SaveScreenshot names files in local time, so the zone is pinned to make the expected
        // names hold on every machine. tzset makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        setenv("HOME", saved_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
        fs::remove_all(dir);
    }
};

// 2026-12-22 07:25:15 UTC.
constexpr std::time_t kWhen = 1797924315;

// The EGA screen: 640 x 350, each row's colour its number's low bits.
std::unique_ptr<machine::Video> EgaScreen() {
    // Kept on the heap, as the video state carries whole pages of pixels.
    auto video = std::make_unique<machine::Video>();
    video->graphics = 1;
    video->width = 640;
    video->height = 350;
    for (int i = 0; i < 16; ++i) {
        video->palette[i] = static_cast<uint8_t>(i);
        // Levels run from 0 to 63 as in the VGA's DAC. Red rises while blue falls, so the sixteen
        // colours all differ and a swapped channel would show.
        video->dac[i] = {static_cast<uint8_t>(i * 4), 0, static_cast<uint8_t>(63 - i * 4)};
    }
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            machine::VideoRow(*video, 0, y)[x] = static_cast<uint8_t>((y + x / 64) & 15);
    return video;
}

// The files made here are empty, since only names matter to the numbering. The highest number sits
// on the oldest date, which shows that dates play no part, and holiday-0099 lacks the prefix, so
// 41 leads to 42.
TEST_F(Screenshot, NamesAreNumberedAndDatedAndNeverReused) {
    std::tm when{};
    gmtime_r(&kWhen, &when);
    EXPECT_EQ(ScreenshotName(7, when), "karvel-0007-20261222-072515.png");
    EXPECT_EQ(ScreenshotName(12, when, "-4x3"), "karvel-0012-20261222-072515-4x3.png");
    EXPECT_EQ(NextScreenshotNumber((dir / "absent").string()), 1);
    std::ofstream(dir / "karvel-0041-19940615-093000.png");
    std::ofstream(dir / "karvel-0003-20261222-072515-4x3.png");
    std::ofstream(dir / "holiday-0099.png");
    EXPECT_EQ(NextScreenshotNumber(dir.string()), 42);
}

// Saves twice into a folder that does not exist at first, so the numbering has to go from 1 to 2.
// Three files must be left: two from the first save and one from the second. The directory listing
// includes hidden names, so a leftover ".part" file would raise that count.
TEST_F(Screenshot, TheEgaScreenIsSavedAsItIsAndStretchedTo4x3) {
    auto video = EgaScreen();
    std::vector<std::string> written;
    std::string error;
    fs::path folder = dir / "Pictures" / "Karvel";
    ASSERT_TRUE(SaveScreenshot(*video, folder.string(), true, kWhen, &written, &error)) << error;
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], (folder / "karvel-0001-20261222-072515.png").string());
    EXPECT_EQ(written[1], (folder / "karvel-0001-20261222-072515-4x3.png").string());

    auto as_is = gfx::ReadPng(written[0]);
    auto tall = gfx::ReadPng(written[1]);
    ASSERT_TRUE(as_is && tall);
    // Width and height are packed into one number, so a single check covers both: 640 * 1000 +
    // 350.
    ASSERT_EQ(as_is->width * 1000 + as_is->height, 640350);
    ASSERT_EQ(tall->width * 1000 + tall->height, 640480);
    EXPECT_EQ(as_is->palette.size(), 16u);
    // Entry 5 was set to {20, 0, 43}; scaled from 0..63 to 0..255 that gives 81, 0 and 174.
    EXPECT_EQ(as_is->palette[5], (std::array<uint8_t, 3>{81, 0, 174}));
    for (int y : {0, 1, 349})
        EXPECT_EQ(as_is->pixels[y * 640 + 64], (y + 1) & 15) << y;
    // Row y of the stretched picture is row y * 350 / 480 of the screen.
    for (int y : {0, 1, 2, 3, 240, 479})
        EXPECT_EQ(tall->pixels[y * 640 + 130], (y * 350 / 480 + 2) & 15) << y;

    // The next one takes the next number; a 480-line screen has no 4:3 copy.
    video->height = 480;
    // SaveScreenshot appends to the list, so the paths of the first save have to go before the
    // count is checked.
    written.clear();
    ASSERT_TRUE(SaveScreenshot(*video, folder.string(), true, kWhen, &written, &error)) << error;
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(fs::path(written[0]).filename(), "karvel-0002-20261222-072515.png");
    // Each went in whole under its name: nothing half-written is left beside.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(Screenshot, AFolderThatCannotBeMadeIsReported) {
    // A regular file stands where a parent folder is needed, so creation fails whatever rights the
    // test runs with.
    std::ofstream(dir / "file");
    auto video = EgaScreen();
    std::vector<std::string> written;
    std::string error;
    EXPECT_FALSE(
        SaveScreenshot(*video, (dir / "file" / "Karvel").string(), false, kWhen, &written, &error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_TRUE(written.empty());
}

// Walks the sources from weakest to strongest: with neither variable nor file the home folder's
// Pictures is used, then user-dirs.dirs takes over, then XDG_PICTURES_DIR beats both.
TEST_F(Screenshot, TheDefaultFolderFollowsTheUsersPicturesFolder) {
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(DefaultScreenshotDirectory(), (dir / "Pictures" / "Karvel").string());
    fs::create_directories(dir / "config");
    // The leading comment line checks that lines without the key are skipped.
    std::ofstream(dir / "config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(DefaultScreenshotDirectory(), (dir / "Bilder" / "Karvel").string());
    setenv("XDG_PICTURES_DIR", "/srv/pictures", 1);
    EXPECT_EQ(DefaultScreenshotDirectory(), "/srv/pictures/Karvel");
}

} // namespace
} // namespace host
