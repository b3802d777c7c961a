/*
 * Checks the way from video memory to an indexed picture, to a PNG file and back, and the
 * comparison with reference pictures. Most tests start from the same made-up screen, whose palette
 * and pages are arranged so that skipping the palette or reading the wrong page gives a visible
 * difference. Files go to a temporary directory for each test, and environment variables steer the
 * comparison, so the fixture sets them before each test and removes the directory afterwards.
 */
#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {
namespace fs = std::filesystem;

struct PngTest : ::testing::Test {
    void SetUp() override {
        // The test's name is part of the path, so tests running at the same time don't delete each
        // other's files.
        dir = fs::temp_directory_path() /
              ("karvel-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The comparison puts its actual pictures below this directory, in golden.
        setenv("KARVEL_BUILD_DIR", dir.c_str(), 1);
        // If the variable were inherited from the shell, the missing reference would be created
        // and not reported.
        unsetenv("KARVEL_UPDATE_GOLDEN");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A graphics screen whose visible page 1 holds a diagonal of indices.
    std::unique_ptr<machine::Video> Screen() const {
        auto v = std::make_unique<machine::Video>();
        v->graphics = 1;
        v->width = 640;
        v->height = 350;
        v->page_count = 2;
        v->visual_page = 1;
        for (int i = 0; i < 16; ++i) {
            // Entry 6 points to DAC register 20, so code that used the entry number as the DAC
            // index would give a wrong colour.
            v->palette[i] = static_cast<uint8_t>(i == 6 ? 20 : i);
            v->dac[i] = {static_cast<uint8_t>(i * 4), 0, 63};
        }
        v->dac[20] = {42, 21, 0};
        // Sets the pixels where x equals y, on page 1 only. Page 0 stays blank and would fail the
        // checks if it were taken.
        for (int i = 0; i < 350; ++i)
            v->pixels[1][i * 640 + i] = static_cast<uint8_t>(i % 16);
        return v;
    }

    fs::path dir;
};

TEST_F(PngTest, VisiblePageThroughPaletteAndDac) {
    auto v = Screen();
    gfx::IndexedPicture p = gfx::PictureOfVideo(*v);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 350);
    EXPECT_EQ(p.pixels[5 * 640 + 5], 5);
    EXPECT_EQ(p.pixels[5 * 640 + 6], 0);
    ASSERT_EQ(p.palette.size(), 16u);
    EXPECT_EQ(p.palette[6], (std::array<uint8_t, 3>{170, 85, 0})); // entry 6 -> DAC 20
    // Red level 15 * 4 = 60 becomes (60 * 255 + 31) / 63 = 243.
    EXPECT_EQ(p.palette[15], (std::array<uint8_t, 3>{243, 0, 255}));
}

TEST_F(PngTest, WriteAndReadKeepIndicesAndPalette) {
    gfx::IndexedPicture p = gfx::PictureOfVideo(*Screen());
    std::string path = (dir / "screen.png").string();
    ASSERT_TRUE(gfx::WritePng(path, p));
    std::string error;
    auto back = gfx::ReadPng(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, p.width);
    EXPECT_EQ(back->height, p.height);
    EXPECT_EQ(back->pixels, p.pixels);
    EXPECT_EQ(back->palette, p.palette);
}

TEST_F(PngTest, TextModeShowsTheConsole) {
    machine::Video v;
    v.text[0][0] = {0xDB, 0x1E}; // full block, yellow on blue
    gfx::IndexedPicture p = gfx::PictureOfVideo(v);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 400);
    // A full block shows only the foreground, the low four bits of 0x1E, which are 14.
    EXPECT_EQ(p.pixels[0], 14);
    EXPECT_EQ(p.pixels[8], 0); // next cell: blank, black
}

TEST_F(PngTest, GoldenComparison) {
    auto v = Screen();
    std::string reference = (dir / "diagonal.png").string();
    std::string actual = (dir / "golden" / "diagonal_actual.png").string();

    // Without a reference the comparison fails but still saves the actual picture, and must not
    // create the reference by itself.
    gfx::GoldenResult missing = gfx::CompareWithGolden(*v, reference);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("missing"), std::string::npos) << missing.message;
    EXPECT_TRUE(fs::exists(actual));
    EXPECT_FALSE(fs::exists(reference));

    setenv("KARVEL_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(gfx::CompareWithGolden(*v, reference).ok);
    unsetenv("KARVEL_UPDATE_GOLDEN");
    // Removed so that the check below proves that a matching comparison writes no actual picture.
    fs::remove(actual);
    EXPECT_TRUE(gfx::CompareWithGolden(*v, reference).ok);
    EXPECT_FALSE(fs::exists(actual));

    // Both points lie off the diagonal and held 0 before. The message must give the count and the
    // place of the one that comes first in row order.
    v->pixels[1][100 * 640 + 101] = 9;
    v->pixels[1][200 * 640 + 3] = 9;
    gfx::GoldenResult differs = gfx::CompareWithGolden(*v, reference);
    EXPECT_FALSE(differs.ok);
    EXPECT_NE(differs.message.find("2 pixels differ"), std::string::npos) << differs.message;
    EXPECT_NE(differs.message.find("(101, 100): expected index 0, got 9"), std::string::npos)
        << differs.message;
    EXPECT_TRUE(fs::exists(actual));
}

TEST_F(PngTest, RefusesWhatIsNotAnIndexedPicture) {
    std::string error;
    EXPECT_FALSE(gfx::ReadPng((dir / "none.png").string(), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    std::FILE* f = std::fopen((dir / "junk.png").c_str(), "wb");
    std::fputs("not a png at all", f);
    std::fclose(f);
    // The file opens, so this failure arises inside libpng and comes back through the error jump.
    EXPECT_FALSE(gfx::ReadPng((dir / "junk.png").string(), &error));
    // The parent directories don't exist, so creating the file fails before libpng is used.
    EXPECT_FALSE(gfx::WritePng((dir / "no" / "such" / "dir.png").string(),
                               gfx::PictureOfVideo(*Screen()), &error));
}

} // namespace
