#pragma once
// Test support for whole machine sessions of the headless host on a drive C:
// of their own, laid out as an installation leaves it: the fixture makes a
// temporary folder with the drive (dir/c) and a data folder (dir/data, the
// session's XDG_DATA_HOME: printer file, machine clock), runs scripts against
// the host, and reads back the installed files and the pictures of `shot`.
// KARVEL_KEEP_E2E=1 keeps the folder for a look. Link
// karvel_host_session_testing; the test needs karvel, karvel-shell and disk.

#include "platform/graphics/png.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace host::testing {

inline constexpr const char* kFixedClock = "1994-06-15 09:30:00";

class InstalledSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One headless session from C:\AUTOEXEC.BAT with the script, the clock
    // fixed at `clock` (empty: none given) and further options; its status,
    // with its standard error in `errors`.
    int Run(const std::string& script, const std::string& clock = kFixedClock,
            const std::vector<std::string>& options = {});
    // The bytes of a file below C:\KARVEL ("" when it is missing).
    std::string Installed(const std::string& name) const;
    // A picture that `shot NAME` wrote.
    std::optional<gfx::IndexedPicture> Shot(const std::string& name) const;
    // Whether the picture shows the installed icon file's picture with its
    // corner at (x, y).
    bool ShowsIcon(const gfx::IndexedPicture& shot, const std::string& icon_file, int x,
                   int y) const;
    bool ShowsIcon(const std::string& shot_name, const std::string& icon_file, int x, int y) const;

    // Set before SetUp runs: false leaves drive C: empty (the installer's tests).
    bool lay_out_installation = true;
    std::filesystem::path dir;
    std::string errors;

private:
    std::optional<std::string> saved_data_home;
};

// The bytes of a host file, "" when it is missing.
std::string ReadAll(const std::filesystem::path& file);

} // namespace host::testing
