/*
 * Runs the host without a window on a temporary C drive and lets tests inspect what it leaves
 * behind. SetUp creates the directory and can lay out an installation in it; Run writes the
 * script, starts the host there and keeps its error output. The remaining methods read installed
 * files and screenshots from the same directory, so they make sense after SetUp and, for shots,
 * after a Run.
 */
#include "host/session_testing.h"

#include "host/testing.h"
#include "platform/graphics/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host::testing {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void InstalledSession::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "karvel-session-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
    fs::create_directories(dir / "c");
    // Stays without a value when the variable was unset, so TearDown can tell that from an empty
    // one and unset it again.
    if (const char* old = std::getenv("XDG_DATA_HOME"))
        saved_data_home = old;
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    if (!lay_out_installation)
        return;
    // Both KARVEL variables must be set when an installation is wanted, since the strings are
    // built from them directly.
    HostRun prepared =
        RunCommand({std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/scripts/prepare-drive-c",
                    std::getenv("KARVEL_DISK_DIR"), (dir / "c").string()},
                   (dir / "errors.txt").string());
    ASSERT_EQ(prepared.status, 0) << prepared.errors;
}

void InstalledSession::TearDown() {
    if (saved_data_home)
        setenv("XDG_DATA_HOME", saved_data_home->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The mere presence of the variable keeps the directory; its value is not looked at.
    if (std::getenv("KARVEL_KEEP_E2E"))
        std::fprintf(stderr, "kept %s\n", dir.c_str());
    else
        fs::remove_all(dir);
}

int InstalledSession::Run(const std::string& script, const std::string& clock,
                          const std::vector<std::string>& options) {
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> args = {"--headless"};
    if (!clock.empty())
        args.insert(args.end(), {"--clock", clock});
    args.insert(args.end(), {"--drive", "C=" + (dir / "c").string(), "--shot-dir", dir.string(),
                             "--script", (dir / "script.txt").string()});
    // The test's own options come last, after those of the fixture.
    args.insert(args.end(), options.begin(), options.end());
    HostRun run = RunHost(args, (dir / "errors.txt").string());
    errors = run.errors;
    return run.status;
}

std::string InstalledSession::Installed(const std::string& name) const {
    return ReadAll(dir / "c" / "KARVEL" / name);
}

std::optional<gfx::IndexedPicture> InstalledSession::Shot(const std::string& name) const {
    return gfx::ReadPng((dir / name).string());
}

bool InstalledSession::ShowsIcon(const gfx::IndexedPicture& shot, const std::string& icon_file,
                                 int x, int y) const {
    std::string icon = Installed(icon_file);
    // The whole 32 x 32 block must fit: in a shot 640 wide, x may be at most 608.
    if (x < 0 || y < 0 || x + 32 > shot.width || y + 32 > shot.height)
        return false;
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            int colour = gfx::BlockPixel(icon, column, row);
            // A negative colour counts as a mismatch, so an icon pixel without a colour cannot
            // pass.
            if (colour < 0 ||
                shot.pixels[static_cast<size_t>((y + row) * shot.width + x + column)] != colour)
                return false;
        }
    return true;
}

bool InstalledSession::ShowsIcon(const std::string& shot_name, const std::string& icon_file, int x,
                                 int y) const {
    std::optional<gfx::IndexedPicture> shot = Shot(shot_name);
    // A shot that could not be read counts as not showing the icon.
    return shot && ShowsIcon(*shot, icon_file, x, y);
}

} // namespace host::testing
