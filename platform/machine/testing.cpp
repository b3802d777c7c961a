/*
 * Builds the machine a test runs on and the host directory behind its drive C:. The file helpers
 * work on that directory through host calls, not through the machine. The file-size limit covers
 * the whole process, so the first machine must exist before a small limit is set: creating its
 * shared memory under one exits the process.
 */
#include "platform/machine/testing.h"

#include "platform/machine/drives.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace machine {
namespace fs = std::filesystem;

TestMachine::TestMachine(const Options& options) {
    StartInProcess(options);
    std::string pattern = (fs::temp_directory_path() / "karvel-test-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure c_root stays empty, and the destructor then
    // removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        c_root = made;
    // Must follow StartInProcess, which resets the whole state, drive mappings included.
    MapDrive(2, c_root);
    SetCurrentDrive(2);
    SetCurrentDirectory(2, "");
}

TestMachine::~TestMachine() {
    std::error_code ec;
    if (!c_root.empty())
        fs::remove_all(c_root, ec);
}

std::string TestMachine::HostPath(std::string_view relative) const {
    // An absolute argument would replace c_root instead of extending it.
    return (fs::path(c_root) / fs::path(relative)).string();
}

void TestMachine::WriteFile(std::string_view relative, std::string_view bytes) const {
    fs::path path = HostPath(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestMachine::ReadFile(std::string_view relative) const {
    // A missing file reads as an empty string.
    std::ifstream in(HostPath(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TestMachine::CopyFromDisk(std::initializer_list<std::string_view> names,
                               std::string_view relative_directory) const {
    fs::path target = HostPath(relative_directory);
    std::error_code ec;
    fs::create_directories(target, ec);
    bool all = true;
    for (std::string_view name : names) {
        fs::path from = fs::path(DiskDirectory()) / name;
        // The copy stands before && so that one failure does not skip the files after it.
        all = fs::copy_file(from, target / name, fs::copy_options::overwrite_existing, ec) && all;
    }
    return all;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    saved_soft = limit.rlim_cur;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = saved_soft;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

std::string DiskDirectory() {
    const char* dir = std::getenv("KARVEL_DISK_DIR");
    return dir ? dir : "";
}

} // namespace machine
