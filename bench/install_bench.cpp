// Figures of the installer, as `name: value` lines:
//   install_ms          a whole installation of the file table with the default
//                       answers, from the welcome screen to the closing advice,
//                       into an empty C:\KARVEL (best of several rounds)
//   install_copy_ms     the table's COPY commands alone, through the command
//                       interpreter as the installer runs them
//   install_screens_ms  everything else: screens, dialogs, the destination line
//                       redrawn per file, the checks after each copy (the
//                       median of the rounds' own differences)
//   install_files       the files of the table that the disk holds
//   install_mb          their size
// The machine runs in this process with virtual time, so waiting for the
// scripted answers costs nothing: the figures are the installer's own work.

#include "bench/measure.h"
#include "installer/installer.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "platform/machine/testing.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A writable copy of the built disk, so that the scratch file lands there.
fs::path CopyOfDisk() {
    fs::path copy = fs::temp_directory_path() / "karvel-install-bench";
    fs::remove_all(copy);
    fs::copy(KARVEL_BENCH_DISK_DIR, copy);
    return copy;
}

void FreshMachine(machine::TestMachine& m, const fs::path& disk) {
    machine::MapDrive(0, disk.string());
    fs::remove_all(fs::path(m.c_root) / "KARVEL");
    gfx::ResetLibrary();
    toolkit::ToolkitReset();
    dos::setdisk(0);
    dos::chdir("\\");
}

double Milliseconds(const std::function<void()>& body) {
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main() {
    fs::path disk = CopyOfDisk();
    machine::TestMachine m;
    toolkit::Kit().hooks.dialog_start = [](toolkit::Window*) {
        std::string error;
        machine::Script("wait 50\nkey ENTER\n", &error);
    };
    int files = 0;
    double bytes = 0;
    for (const char* name : installer::InstallFileTable())
        if (fs::exists(disk / name)) {
            ++files;
            bytes += static_cast<double>(fs::file_size(disk / name));
        }
    double install = 1e30, copy = 1e30;
    // The screens' share from each round's own pair: the difference of two
    // minima taken in different rounds can even come out negative on a busy
    // machine.
    std::vector<double> screens;
    for (int round = 0; round < 5; ++round) {
        FreshMachine(m, disk);
        double whole = Milliseconds([] { installer::InstallerMain(); });
        FreshMachine(m, disk);
        dos::mkdir("C:\\KARVEL");
        double copies = Milliseconds([&] {
            for (const char* name : installer::InstallFileTable())
                if (fs::exists(disk / name))
                    dos::system(std::string("COPY ") + name + " C:\\KARVEL\\" + name +
                                " > !LOG.!!!");
        });
        install = std::min(install, whole);
        copy = std::min(copy, copies);
        screens.push_back(whole - copies);
    }
    std::sort(screens.begin(), screens.end());
    bench::Report("install_ms", install);
    bench::Report("install_copy_ms", copy);
    bench::Report("install_screens_ms", screens[screens.size() / 2]); // the median round
    bench::Report("install_files", files);
    bench::Report("install_mb", bytes / 1e6);
    fs::remove_all(disk);
    return 0;
}
