#include "host/start.h"

#include "host/drive_claims.h"
#include "host/leftovers.h"
#include "platform/base/text.h"
#include "platform/command/dos_programs.h"
#include "platform/command/trust.h"
#include "platform/machine/drives.h"
#include "platform/machine/session.h"
#include "platform/machine/sha256.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace host {
namespace {
namespace fs = std::filesystem;

// The /proc link names the running binary whatever the current directory or argv[0] is; if it
// cannot be read, paths become relative to the current directory.
fs::path ExecutableDirectory() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path();
}

// The distribution disk: disk/ beside the host in a build tree, else the
// installed copy.
std::string DistributionDisk() {
    fs::path here = ExecutableDirectory();
    for (const fs::path& candidate : {here / "disk", here / ".." / "share" / "karvel" / "disk"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec))
            return fs::canonical(candidate, ec).string();
    }
    // An empty result leaves A: unmapped, since SetUpSession skips empty roots.
    return {};
}

bool ExistsIgnoringCase(const fs::path& directory, const std::string& name) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ec)) {
        std::string entry_name = entry.path().filename().string();
        if (base::SameIgnoringCase(entry_name, name))
            return entry.is_regular_file(ec);
    }
    return false;
}

// The manifest of the disk's programs, beside the host in a build tree or in
// the installed share/karvel: a file of the host's own, on no drive.
fs::path Manifest() {
    fs::path here = ExecutableDirectory();
    std::error_code ec;
    if (fs::is_regular_file(here / "programs.sum", ec))
        return here / "programs.sum";
    return here / ".." / "share" / "karvel" / "programs.sum";
}

// The native programs the machine may run: those of the host's own manifest,
// and those --trust names. Nothing on a drive has a say in it.
bool TrustNativePrograms(const HostOptions& options, std::string* error) {
    std::string sums;
    std::ifstream manifest(Manifest());
    for (std::string line; std::getline(manifest, line);)
        if (line.size() >= 64)
            sums += line.substr(0, 64) + "\n";
    for (const std::string& file : options.trusted) {
        std::optional<std::string> sum = machine::FileSha256Hex(file);
        if (!sum) {
            *error = "--trust " + file + ": cannot be read";
            return false;
        }
        sums += *sum + "\n";
    }
    setenv(command::kNativeSumsVariable, sums.c_str(), 1);
    return true;
}

} // namespace

std::string DataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (xdg && *xdg)
        return (fs::path(xdg) / "karvel").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "karvel").string();
}

std::string DataDirectory(const HostOptions& options) {
    return options.data_dir.empty() ? DataDirectory() : options.data_dir;
}

bool SetUpSession(const HostOptions& options, std::string* error) {
    fs::path data = DataDirectory(options);
    setenv(command::kDataFolderVariable, data.c_str(), 1);
    // The clock set in an earlier session has run on since (--clock wins).
    std::string clock_file = (data / "machine-clock.txt").string();
    machine::Options machine_options;
    machine_options.adapter = options.adapter;
    machine_options.clock = options.clock.empty() ? machine::ClockFromFile(clock_file) : "";
    if (machine_options.clock.empty())
        machine_options.clock = StartClock(options);
    machine_options.virtual_time = options.headless;
    machine::StartSession(machine_options);
    machine::SetClockFile(clock_file);

    std::string roots[machine::kDriveCount];
    for (const DriveMapping& mapping : options.drives)
        roots[mapping.drive] = mapping.directory;
    std::error_code ec;
    if (roots[2].empty()) {
        roots[2] = (data / "drive_c").string();
        fs::create_directories(roots[2], ec);
    }
    bool default_disk = roots[0].empty();
    if (default_disk)
        roots[0] = DistributionDisk();
    for (int drive = 0; drive < machine::kDriveCount; ++drive)
        if (!roots[drive].empty() && !machine::MapDrive(drive, roots[drive])) {
            *error = std::string(1, static_cast<char>('A' + drive)) + ": " + roots[drive] +
                     " is not a directory";
            return false;
        }
    // The distribution disk is not the user's to change, unless mapped by hand.
    machine::SetDriveWriteProtected(0, default_disk);
    // Before anything is written: the drives this session may change are its
    // own, or it does not start.
    for (int drive = 0; drive < machine::kDriveCount; ++drive)
        if (!roots[drive].empty() && !machine::DriveWriteProtected(drive) &&
            !ClaimDriveFolder(static_cast<char>('A' + drive), roots[drive], error))
            return false;
    if (!TrustNativePrograms(options, error))
        return false;
    for (int drive = 0; drive < machine::kDriveCount; ++drive)
        if (!roots[drive].empty() && !machine::DriveWriteProtected(drive))
            RemoveLeftoverTemporaryFiles(roots[drive]);
    fs::create_directories(data, ec);
    RemoveLeftoverDosBoxSettings(data.string());
    machine::SetPrinterSpoolPath((data / "printer.txt").string());
    machine::SetCurrentDrive(2);
    machine::SetCurrentDirectory(2, "");
    return true;
}

std::string StartCommand(const HostOptions& options) {
    if (!options.command.empty())
        return options.command;
    if (ExistsIgnoringCase(machine::DriveRoot(2), "AUTOEXEC.BAT"))
        return "C:\\AUTOEXEC.BAT";
    return "A:\\INSTALL.EXE";
}

std::vector<std::string> ShellArguments(const HostOptions& options, bool prompt) {
    std::vector<std::string> words = {StartCommand(options)};
    // Both tests matter: a user who names A:\INSTALL.EXE as the command gets it run as an ordinary
    // command, without --first-run.
    if (options.command.empty() && words[0] == "A:\\INSTALL.EXE")
        words.push_back("--first-run");
    if (prompt)
        words.push_back("--prompt");
    return words;
}

std::string ShellProgram() {
    // Beside the host in a build tree; an installed host keeps it in
    // lib/karvel, off the PATH.
    fs::path here = ExecutableDirectory();
    fs::path installed = here / ".." / "lib" / "karvel" / "karvel-shell";
    std::error_code ec;
    // The installed path is used only when it exists and the one beside the host does not. For a
    // host in /usr/bin it normalizes to /usr/lib/karvel/karvel-shell.
    if (!fs::exists(here / "karvel-shell", ec) && fs::exists(installed, ec))
        return installed.lexically_normal().string();
    return (here / "karvel-shell").string();
}

} // namespace host
