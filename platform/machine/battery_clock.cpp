// The machine's battery-backed clock. A PC keeps the time it was set to while
// it is switched off; the machine does the same by keeping, in a host file,
// how far its clock stands from the host's local time whenever a program
// sets it. The next session starts from the host's time moved by that much,
// so the set clock has gone on running in between.

#include "platform/machine/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace machine {
namespace {

constexpr const char* kHeading =
    "# The machine clock's distance from the host's local time, in milliseconds.\n"
    "# Written when a program sets the time or date; remove the file to reset.\n";

// The host's wall clock as local time, in milliseconds since 1970 of that
// local calendar (the machine's clock has no time zone).
int64_t HostLocalMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return (static_cast<int64_t>(now.tv_sec) + local.tm_gmtoff) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

void SetClockFile(const std::string& host_path) {
    char* target = Current().clock.offset_file;
    size_t n = std::min(sizeof Current().clock.offset_file - 1, host_path.size());
    std::memcpy(target, host_path.data(), n);
    target[n] = '\0';
}

void KeepClockOffset(int64_t machine_ms) {
    std::string path = Current().clock.offset_file;
    if (path.empty())
        return;
    // Written beside the old file and renamed over it, so that a failed
    // write leaves the previous setting whole.
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kHeading << machine_ms - HostLocalMs() << "\n";
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}

std::string ClockFromFile(const std::string& host_path) {
    std::ifstream in(host_path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        errno = 0;
        char* end = nullptr;
        long long offset = std::strtoll(line.c_str(), &end, 10);
        if (end == line.c_str() || *end != '\0' || errno != 0)
            return {};
        // Beyond a few centuries the distance is no clock's: ignore it.
        constexpr long long kLimitMs = 400LL * 366 * 86400 * 1000;
        if (offset > kLimitMs || offset < -kLimitMs)
            return {};
        std::time_t seconds = static_cast<std::time_t>((HostLocalMs() + offset) / 1000);
        std::tm tm{};
        gmtime_r(&seconds, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        return text;
    }
    return {};
}

} // namespace machine
