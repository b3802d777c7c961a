/*
 * Two sweeps that delete what ended or interrupted sessions left behind, and count it. The one
 * over the data folder reads a process id from the name and asks the system whether that process
 * still exists; the one over a drive goes by name and age.
 */
#include "host/leftovers.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>

namespace host {
namespace {
namespace fs = std::filesystem;

// A drive can hold a great many files; the look is bounded so that a start
// never waits long for it.
constexpr int kMostEntriesLooked = 200'000;

bool TemporaryName(const std::string& name) {
    return name.size() == 14 && name.rfind(".karvel-", 0) == 0;
}

// "dosbox-" digits ".conf" (settings), or "dosbox-" digits (the screen
// keeper's folder): the process id of the run's shell.
int SettingsOwner(const std::string& name, bool folder) {
    const std::string head = "dosbox-", tail = folder ? "" : ".conf";
    // The length test leaves at least one character between head and tail, so stoi never gets an
    // empty string.
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Nine digits always fit an int.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

} // namespace

int RemoveLeftoverDosBoxSettings(const std::string& data_folder) {
    std::error_code ec;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data_folder, ec)) {
        if (entry.is_symlink(ec))
            continue;
        bool folder = entry.is_directory(ec);
        int owner = SettingsOwner(entry.path().filename().string(), folder);
        // Zero is refused too: kill(0, 0) would ask about the host's own process group.
        if (owner <= 0 || (!folder && !entry.is_regular_file(ec)))
            continue;
        // Signal 0 only probes. ESRCH means no such process; EPERM would mean one of another user,
        // whose files stay.
        if (::kill(owner, 0) != 0 && errno == ESRCH && fs::remove_all(entry.path(), ec) > 0)
            ++removed;
    }
    return removed;
}

int RemoveLeftoverTemporaryFiles(const std::string& drive_root) {
    std::error_code ec;
    auto oldest_kept = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    int removed = 0, looked = 0;
    fs::recursive_directory_iterator it(drive_root, fs::directory_options::skip_permission_denied,
                                        ec);
    for (; !ec && it != fs::recursive_directory_iterator() && looked < kMostEntriesLooked;
         it.increment(ec), ++looked) {
        const fs::directory_entry& entry = *it;
        // is_regular_file looks through a link at its target, so links are ruled out separately.
        if (!TemporaryName(entry.path().filename().string()) || !entry.is_regular_file(ec) ||
            entry.is_symlink(ec))
            continue;
        // A failed time query returns the earliest time, which would pass as old; !ec keeps that
        // file.
        if (entry.last_write_time(ec) <= oldest_kept && !ec && fs::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

} // namespace host
