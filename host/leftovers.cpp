#include "host/leftovers.h"

#include <chrono>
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

} // namespace

int RemoveLeftoverTemporaryFiles(const std::string& drive_root) {
    std::error_code ec;
    auto oldest_kept = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    int removed = 0, looked = 0;
    fs::recursive_directory_iterator it(drive_root, fs::directory_options::skip_permission_denied,
                                        ec);
    for (; !ec && it != fs::recursive_directory_iterator() && looked < kMostEntriesLooked;
         it.increment(ec), ++looked) {
        const fs::directory_entry& entry = *it;
        if (!TemporaryName(entry.path().filename().string()) || !entry.is_regular_file(ec) ||
            entry.is_symlink(ec))
            continue;
        if (entry.last_write_time(ec) <= oldest_kept && !ec && fs::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

} // namespace host
