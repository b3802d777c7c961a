// The Debian package, made as a user would (cpack -G DEB), unpacked into a
// temporary folder (dpkg-deb -x): its files where a system keeps them, its
// dependencies, and its own karvel showing the desktop headless.

#include "host/testing.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Builds the package once in a scratch folder, then checks it from the outside in: its name, its
// control fields, the unpacked tree, and finally a run of the unpacked program. Each stage works
// on what the one before left under dir, so a failed step that later ones need ends the test with
// an ASSERT, while independent findings use EXPECT and are all reported. Command output travels
// back in the errors field of each run, which is both searched and printed on failure.
struct Package : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (std::string(KARVEL_CPACK).empty() || access(KARVEL_CPACK, X_OK) != 0)
            GTEST_SKIP() << "no cpack here; the package is not tried";
        if (std::string(KARVEL_DPKG_DEB).empty() || access(KARVEL_DPKG_DEB, X_OK) != 0)
            GTEST_SKIP() << "no dpkg-deb here (not a Debian system); the package is not tried";
        std::string pattern = (fs::temp_directory_path() / "karvel-package-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
        // only after this call.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override {
        // TearDown also runs after a skip, when dir was never set.
        if (!dir.empty())
            fs::remove_all(dir);
    }
    // Runs the shell command line with its standard output sent to standard
    // error, which comes back.
    host::HostRun Shell(const std::string& line) {
        // The redirection comes first so that it covers the whole line. The shell splits that line
        // at blanks, so paths joined into it must hold none.
        return host::RunCommand({"/bin/sh", "-c", "exec 1>&2; " + line},
                                (dir / "output.txt").string());
    }
};

TEST_F(Package, TheDebianPackageInstallsTheProgramAndItsRunsShowTheDesktop) {
    host::HostRun made = Shell(std::string(KARVEL_CPACK) + " -G DEB --config " +
                               KARVEL_CPACK_CONFIG + " -B " + (dir / "out").string());
    ASSERT_EQ(made.status, 0) << made.errors;
    fs::path deb;
    // The file name carries more than the bare package name, so the package is found by its
    // extension, at the top level of the output folder only.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "out"))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << made.errors;
    EXPECT_EQ(deb.filename().string().rfind("karvel_", 0), 0u) << deb;

    // Asked for several fields, dpkg-deb prints each as "Name: value", which the searches below
    // rely on.
    host::HostRun fields =
        Shell(std::string(KARVEL_DPKG_DEB) + " -f " + deb.string() + " Package Depends Recommends");
    ASSERT_EQ(fields.status, 0) << fields.errors;
    EXPECT_NE(fields.errors.find("Package: karvel"), std::string::npos) << fields.errors;
    EXPECT_NE(fields.errors.find("libsdl2-2.0-0"), std::string::npos) << fields.errors;
    EXPECT_NE(fields.errors.find("libpng16-16"), std::string::npos) << fields.errors;
    EXPECT_NE(fields.errors.find("Recommends: dosbox"), std::string::npos) << fields.errors;

    fs::path root = dir / "root";
    // Extraction with -x only unpacks files: it needs no root and runs no install scripts.
    host::HostRun unpacked =
        Shell(std::string(KARVEL_DPKG_DEB) + " -x " + deb.string() + " " + root.string());
    ASSERT_EQ(unpacked.status, 0) << unpacked.errors;
    for (const char* file :
         {"usr/bin/karvel", "usr/lib/karvel/karvel-shell", "usr/share/karvel/disk/KARVEL2.EXE",
          "usr/share/doc/karvel/README.md", "usr/share/doc/karvel/USING.md",
          "usr/share/man/man1/karvel.1", "usr/share/applications/karvel.desktop",
          "usr/share/icons/hicolor/32x32/apps/karvel.png",
          "usr/share/icons/hicolor/256x256/apps/karvel.png"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    // The helper belongs in usr/lib/karvel, off the user's command path.
    EXPECT_FALSE(fs::exists(root / "usr/bin/karvel-shell"));

    host::HostRun version = Shell((root / "usr/bin/karvel").string() + " --version");
    EXPECT_EQ(version.errors.rfind("karvel ", 0), 0u) << version.errors;

    // Drive C: laid out from the package's own disk, as a first start would.
    host::HostRun laid_out =
        Shell(std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c " +
              (root / "usr/share/karvel/disk").string() + " " + (dir / "c").string());
    ASSERT_EQ(laid_out.status, 0) << laid_out.errors;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(dir / "script.txt") << "wait-for graphics\nwait 1500\nshot kvmain.png\n";
    // Started without a shell, so the clock value stays one argument despite its blank. The fixed
    // time keeps the picture repeatable.
    host::HostRun run =
        host::RunCommand({(root / "usr/bin/karvel").string(), "--headless", "--clock",
                          "1994-06-15 09:30:00", "--drive", "C=" + (dir / "c").string(),
                          "--shot-dir", dir.string(), "--script", (dir / "script.txt").string()},
                         (dir / "errors.txt").string());
    ASSERT_EQ(run.status, 0) << run.errors;
    auto shot = gfx::ReadPng((dir / "kvmain.png").string());
    ASSERT_TRUE(shot);
    gfx::GoldenResult golden = gfx::CompareWithGolden(
        *shot, std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/desktop/golden/kvmain.png");
    EXPECT_TRUE(golden.ok) << golden.message;
}

} // namespace
