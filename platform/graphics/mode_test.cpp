/*
 * Exercises opening and closing graphics: adapter detection, the search for the driver file,
 * refused drivers and modes, pages and palette, judged by result codes and by the state of the
 * test machine's video memory. A test builds a TestMachine with the adapter it needs, puts the
 * driver on drive C or registers it from memory, then opens graphics. The library's state is
 * program-wide, so the fixture resets it before each test, while the machine is a local of the
 * test.
 */
#include "platform/graphics/builtin_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/testing.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using machine::Adapter;

// The explicit length keeps zero bytes inside the binary driver, where a plain C string would end
// at the first one.
std::string DriverBytes() {
    return std::string(reinterpret_cast<const char*>(gfx::kBuiltinDriver), gfx::kBuiltinDriverSize);
}

struct ModeTest : ::testing::Test {
    void SetUp() override { gfx::ResetLibrary(); }
    // Opens graphics as the desktop does: detect, driver file in the current directory.
    int Open(int driver = gfx::DETECT, int mode = 0) {
        // Both parameters are copies, so whatever initgraph writes through these pointers does not
        // reach the caller.
        gfx::initgraph(&driver, &mode, "");
        return gfx::graphresult();
    }
};

TEST_F(ModeTest, DetectReportsTheAdapter) {
    struct Case {
        Adapter adapter;
        int driver, mode;
    };
    for (Case c :
         {Case{Adapter::Vga, gfx::VGA, gfx::VGAHI}, Case{Adapter::Ega, gfx::EGA, gfx::EGAHI},
          Case{Adapter::None, gfx::grNotDetected, 0}}) {
        machine::TestMachine m({.adapter = c.adapter});
        // Starting from 99, which no case expects, shows up an output that detectgraph left
        // unwritten.
        int driver = 99, mode = 99;
        gfx::detectgraph(&driver, &mode);
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(mode, c.mode);
        gfx::graphresult();
    }
    machine::TestMachine m({.adapter = Adapter::None});
    // With a good driver file in place, the failure below can only come from the absent adapter.
    m.WriteFile("EGAVGA.BGI", DriverBytes());
    EXPECT_EQ(Open(), gfx::grNotDetected);
    EXPECT_EQ(machine::VideoMemory().graphics, 0);
}

// The driver file is found in the current directory whatever the case of its name.
TEST_F(ModeTest, OpensVgaFromTheDriverFile) {
    machine::TestMachine m;
    m.WriteFile("KARVEL/egavga.bgi", DriverBytes());
    machine::SetCurrentDirectory(2, "KARVEL");
    ASSERT_EQ(Open(), gfx::grOk);
    EXPECT_EQ(gfx::getmaxx(), 639);
    EXPECT_EQ(gfx::getmaxy(), 479);
    EXPECT_EQ(gfx::getmaxcolor(), 15);
    EXPECT_EQ(gfx::getcolor(), 15);
    const machine::Video& v = machine::VideoMemory();
    EXPECT_EQ(machine::BiosVideoMode(), machine::kBiosModeVga);
    EXPECT_EQ(v.graphics, 1);
    EXPECT_EQ(v.height, 480);
    EXPECT_EQ(v.page_count, 1);
    // The adapter's default colours: brown is EGA colour 20, dark yellow.
    EXPECT_EQ(v.palette[6], 20);
    EXPECT_EQ(v.palette[15], 63);
    // An EGA colour has two bits per gun, worth 42 and 21 of 63. 20 is 16 + 4: the weak green bit
    // gives 21, the strong red bit 42, and blue stays 0.
    EXPECT_EQ(v.dac[20].r, 42);
    EXPECT_EQ(v.dac[20].g, 21);
    EXPECT_EQ(v.dac[20].b, 0);
    EXPECT_EQ(v.dac[63].g, 63);

    gfx::closegraph();
    EXPECT_EQ(machine::BiosVideoMode(), machine::kBiosModeText);
    EXPECT_EQ(v.graphics, 0);
}

// The driver file is looked up by the DOS services' rules, like any file a
// program opens: 8.3 names in any case, ".." never above a drive's root, and
// nothing outside the drives (a link out of one, or an unmapped drive).
TEST_F(ModeTest, TheDriverFileIsFoundAsDosFindsFiles) {
    machine::TestMachine m;
    m.WriteFile("KARVEL/FONTS/egavga.bgi", DriverBytes());
    m.WriteFile("LONGDIRECTORY/EGAVGA.BGI", DriverBytes());
    machine::SetCurrentDirectory(2, "KARVEL");
    struct Case {
        const char* path;
        int result;
    };
    // Drive 2 is C, so "C:fonts" starts from KARVEL. One ".." reaches the root and a second would
    // pass it. LONGDIRECTORY does hold a driver, but its 13 letters break the 8.3 rule.
    for (Case c : {Case{"FONTS", gfx::grOk}, Case{"c:\\karvel\\fonts\\", gfx::grOk},
                   Case{"C:fonts", gfx::grOk}, Case{"..\\KARVEL\\FONTS", gfx::grOk},
                   Case{"..\\..\\KARVEL\\FONTS", gfx::grFileNotFound},
                   Case{"C:\\LONGDIRECTORY", gfx::grFileNotFound}}) {
        // A fresh library per path keeps an earlier success from deciding a later case.
        gfx::ResetLibrary();
        int driver = gfx::DETECT, mode = 0;
        gfx::initgraph(&driver, &mode, c.path);
        EXPECT_EQ(gfx::graphresult(), c.result) << c.path;
    }

    std::string outside = std::filesystem::temp_directory_path() / "karvel-mode-test-XXXXXX";
    // mkdtemp replaces the X's in place, so afterwards the string names the new directory.
    ASSERT_NE(mkdtemp(outside.data()), nullptr);
    std::ofstream(outside + "/EGAVGA.BGI", std::ios::binary) << DriverBytes();
    std::filesystem::create_symlink(outside + "/EGAVGA.BGI", m.HostPath("KARVEL/EGAVGA.BGI"));
    EXPECT_EQ(Open(), gfx::grFileNotFound);
    std::filesystem::remove_all(outside);
    // The old link now dangles but still occupies the name, and create_symlink fails on an
    // existing name. The new target is relative, so it resolves from KARVEL, where the link lies.
    std::filesystem::remove(m.HostPath("KARVEL/EGAVGA.BGI"));
    std::filesystem::create_symlink("FONTS/egavga.bgi", m.HostPath("KARVEL/EGAVGA.BGI"));
    EXPECT_EQ(Open(), gfx::grOk); // a link that stays on the drive counts

    // The host's working directory is no drive of the machine.
    m.WriteFile("EGAVGA.BGI", DriverBytes());
    std::filesystem::path was = std::filesystem::current_path();
    // The host directory now holds a driver file, so a lookup that fell back to it would wrongly
    // succeed.
    std::filesystem::current_path(m.c_root);
    machine::SetCurrentDrive(3);
    EXPECT_EQ(Open(), gfx::grFileNotFound);
    // The working directory belongs to the whole process, so it is put back for later tests;
    // EXPECT above, unlike ASSERT, lets a failure still get here.
    std::filesystem::current_path(was);
}

TEST_F(ModeTest, DriverFileProblemsNameTheFile) {
    machine::TestMachine m;
    machine::SetCurrentDirectory(2, "KARVEL");
    m.WriteFile("KARVEL/README", "");
    EXPECT_EQ(Open(), gfx::grFileNotFound);
    std::string missing = gfx::grapherrormsg(gfx::grFileNotFound);
    EXPECT_NE(missing.find("EGAVGA.BGI"), std::string::npos) << missing;
    EXPECT_NE(missing.find("C:\\KARVEL"), std::string::npos) << missing;

    std::string damaged = DriverBytes();
    // One flipped bit leaves the length as it was, so only a check of the contents can notice it.
    damaged[200] = static_cast<char>(damaged[200] ^ 0x10);
    m.WriteFile("KARVEL/EGAVGA.BGI", damaged);
    EXPECT_EQ(Open(), gfx::grInvalidDriver);
    EXPECT_NE(gfx::grapherrormsg(gfx::grInvalidDriver).find("damaged"), std::string::npos);

    m.WriteFile("KARVEL/EGAVGA.BGI", DriverBytes().substr(0, 100));
    EXPECT_EQ(Open(), gfx::grInvalidDriver);
    m.WriteFile("KARVEL/EGAVGA.BGI", "MZ this is some other program");
    EXPECT_EQ(Open(), gfx::grInvalidDriver);
    std::string other = gfx::grapherrormsg(gfx::grInvalidDriver);
    EXPECT_NE(other.find("not a graphics driver"), std::string::npos) << other;
    EXPECT_EQ(machine::VideoMemory().graphics, 0);
}

TEST_F(ModeTest, RegisteredDriverNeedsNoFile) {
    machine::TestMachine m;
    uint8_t junk[64] = {1, 2, 3};
    EXPECT_LT(gfx::registerbgidriver(junk), 0);
    EXPECT_EQ(gfx::graphresult(), gfx::grInvalidDriver);
    EXPECT_GE(gfx::registerbgidriver(gfx::kBuiltinDriver), 0);
    // No driver file was written to this machine, so success must come from the registered copy. A
    // VGA adapter also accepts the EGA mode, with rows 0 to 349.
    EXPECT_EQ(Open(gfx::EGA, gfx::EGAHI), gfx::grOk);
    EXPECT_EQ(gfx::getmaxy(), 349);
}

TEST_F(ModeTest, EgaModeHasTwoPages) {
    machine::TestMachine m({.adapter = Adapter::Ega});
    ASSERT_TRUE(gfx::OpenTestGraphics(gfx::EGA, gfx::EGAHI));
    const machine::Video& v = machine::VideoMemory();
    EXPECT_EQ(machine::BiosVideoMode(), machine::kBiosModeEga);
    EXPECT_EQ(v.page_count, 2);
    gfx::setactivepage(1);
    gfx::putpixel(5, 5, gfx::RED);
    EXPECT_EQ(gfx::PagePixel(5, 5, 1), gfx::RED);
    EXPECT_EQ(gfx::PagePixel(5, 5, 0), 0);
    EXPECT_EQ(gfx::getpixel(5, 5), static_cast<unsigned>(gfx::RED));
    gfx::setvisualpage(1);
    EXPECT_EQ(v.visual_page, 1);
    gfx::setvisualpage(2); // no third page: nothing changes
    EXPECT_EQ(v.visual_page, 1);
}

TEST_F(ModeTest, RefusedModes) {
    machine::TestMachine m({.adapter = Adapter::Ega});
    // Registering first rules out a missing file as the cause of the refusals below.
    gfx::registerbgidriver(gfx::kBuiltinDriver);
    EXPECT_EQ(Open(gfx::VGA, gfx::VGAHI), gfx::grNotDetected);
    EXPECT_EQ(Open(gfx::EGA, gfx::EGALO), gfx::grInvalidMode);
    EXPECT_EQ(Open(gfx::CGA, 0), gfx::grInvalidDriver);
    // Detection still succeeds after three refusals, so they leave the library usable.
    EXPECT_EQ(Open(), gfx::grOk);
    EXPECT_EQ(gfx::getmaxy(), 349);
}

TEST_F(ModeTest, PaletteEntriesAndDacLevels) {
    machine::TestMachine m;
    ASSERT_TRUE(gfx::OpenTestGraphics());
    const machine::Video& v = machine::VideoMemory();
    // A colour passes through its palette entry to a DAC register. Colour 6 starts at register 20,
    // so it is pointed at register 6 before that register's levels are set.
    gfx::setpalette(6, 6);
    gfx::setrgbpalette(6, 48, 48, 0);
    EXPECT_EQ(v.palette[6], 6);
    EXPECT_EQ(v.dac[6].r, 48);
    EXPECT_EQ(v.dac[6].b, 0);
    // Palette entries run from 0 to 15, so 16 is the first one refused.
    gfx::setpalette(16, 3);
    EXPECT_EQ(gfx::graphresult(), gfx::grError);
    gfx::setbkcolor(gfx::BLUE);
    EXPECT_EQ(v.palette[0], 1);
}

} // namespace
