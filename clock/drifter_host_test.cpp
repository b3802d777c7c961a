// DRIFTER.EXE from the distribution disk, run by the headless host at a fixed
// machine time: the pictures of each size, its keys and drifter.ini, the
// ending conditions and the adapter message.

#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

struct DrifterOnHost : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-drifter-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        fs::create_directories(dir / "c");
        const fs::path disk = std::getenv("KARVEL_DISK_DIR");
        for (const char* name : {"DRIFTER.EXE", "LITT.CHR"})
            fs::copy_file(disk / name, dir / "c" / name);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the host on drive C: with the script; its status, and its
    // complaints in `errors`.
    int Host(const std::string& script, const std::string& command,
             const std::string& adapter = "vga") {
        std::ofstream(dir / "script.txt") << script;
        std::string line = std::string(KARVEL_HOST) + " --headless --adapter " + adapter +
                           " --clock \"1994-06-15 14:16:00\" --drive C=" + (dir / "c").string() +
                           " --shot-dir " + dir.string() + " --script " +
                           (dir / "script.txt").string() + " " + command + " 2>" +
                           (dir / "errors.txt").string();
        int status = std::system(line.c_str());
        errors = Read(dir / "errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Ini() const { return Read(dir / "c" / "DRIFTER.INI"); }

    std::string errors;
};

// How many pixels of each clock colour a picture holds.
std::array<int, 6> Colours(const gfx::IndexedPicture& p) {
    std::array<int, 6> count{};
    for (uint8_t index : p.pixels)
        if (index < count.size())
            ++count[index];
    return count;
}

TEST_F(DrifterOnHost, EachSizeShowsItsElementsAndTheKeysAreSaved) {
    // Size 15, step 1: the clock stays far from the edges for these seconds.
    std::ofstream(dir / "c" / "DRIFTER.INI", std::ios::binary)
        << Bytes({0, 0, 0, 0, 15, 0, 1, 0, 0xE0, 0x01, 0, 0});
    // A new frame comes at each second; each shot waits for the one after a key.
    std::string script = "wait-for graphics\nwait 1500\nshot size15.png\n";
    for (auto [ups, size] : {std::pair{1, 20}, {2, 30}, {2, 40}, {2, 50}, {6, 80}}) {
        for (int i = 0; i < ups; ++i)
            script += "key UP\n";
        script += "wait 1000\nshot size" + std::to_string(size) + ".png\n";
    }
    script += "key PGUP\nkey F10\nkey RIGHT\nkey F1\nwait 100\nkey a\nwait-for text\nwait-exit\n";
    ASSERT_EQ(Host(script, "DRIFTER"), 0) << errors;

    struct Case {
        int size;
        bool second_hand, marks, day;
    };
    for (Case c : {Case{15, false, false, false},
                   {20, true, false, false},
                   {30, true, true, false},
                   {40, true, true, true},
                   {50, true, true, true},
                   {80, true, true, true}}) {
        SCOPED_TRACE(c.size);
        auto picture = gfx::ReadPng((dir / ("size" + std::to_string(c.size) + ".png")).string());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, 350);
        std::array<int, 6> n = Colours(*picture);
        EXPECT_GT(n[5], 0) << "face";
        EXPECT_GT(n[1], 0) << "hands";
        EXPECT_EQ(n[3] > 0, c.second_hand);
        EXPECT_EQ(n[4] > 0, c.marks);
        EXPECT_EQ(n[2] > 0, c.day);
        // Every face pixel is inside the horizontal radius about the centre,
        // which moved one pixel a frame from 319.5.
        int left = 640, right = 0;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (picture->pixels[y * picture->width + x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_NEAR(right - left, 2 * c.size, 2);
    }
    // The sizes a person looks at: the gallery keeps them.
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    fs::path gallery = fs::path(build ? build : ".") / "gallery";
    fs::create_directories(gallery);
    for (const char* size : {"40", "80"})
        fs::copy_file(dir / ("size" + std::string(size) + ".png"),
                      gallery / ("drifter-" + std::string(size) + ".png"),
                      fs::copy_options::overwrite_existing);
    auto full = gfx::ReadPng((dir / "size80.png").string());
    ASSERT_TRUE(full);
    gfx::GoldenResult golden = gfx::CompareWithGolden(
        *full, std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/clock/golden/drifter_80.png");
    EXPECT_TRUE(golden.ok) << golden.message;

    // Size 80, step 2 on both axes, scheme 1, aspect 485, gray mode.
    EXPECT_EQ(Ini(), Bytes({0, 0, 1, 0, 80, 0, 2, 0, 0xE5, 0x01, 1, 0}));
}

TEST_F(DrifterOnHost, CtrlAloneEndsIt) {
    ASSERT_EQ(Host("wait-for graphics\nwait 3000\nshift CTRL down\nwait-for text 1000\nwait-exit\n",
                   "DRIFTER /S"),
              0)
        << errors;
    EXPECT_EQ(Ini(), Bytes({0, 0, 0, 0, 60, 0, 2, 0, 0xE0, 0x01, 0, 0}));
}

TEST_F(DrifterOnHost, NoAdapterGivesTheMessage) {
    EXPECT_EQ(Host("wait-exit\nexpect-text \"CLOCK:  Requires EGA or VGA graphics adapter and "
                   "monitor to run.\"\n",
                   "DRIFTER", "none"),
              0)
        << errors;
    EXPECT_FALSE(fs::exists(dir / "c" / "DRIFTER.INI"));
}

TEST_F(DrifterOnHost, AnyOtherParameterPrintsTheHelp) {
    EXPECT_EQ(Host("wait-exit\nexpect-text \"DRIFTER: A Screen Saver\"\n"
                   "expect-text \"   - Hit any other key, hit a mouse button or move the mouse to "
                   "terminate.\"\n",
                   "DRIFTER ?"),
              0)
        << errors;
}

} // namespace
