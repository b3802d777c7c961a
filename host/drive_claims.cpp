#include "host/drive_claims.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host {
namespace {

// The process that holds a lock on the file: the kernel's list of locks
// names it by device and inode ("FLOCK ADVISORY WRITE 1234 fd:01:5678 0 EOF").
long LockHolder(const struct stat& info) {
    char key[64];
    std::snprintf(key, sizeof key, "%02x:%02x:%" PRIuMAX, major(info.st_dev), minor(info.st_dev),
                  static_cast<uintmax_t>(info.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, advisory, mode, pid, where;
        words >> number >> kind;
        if (kind == "->") // a waiter, listed below the lock it waits for
            words >> kind;
        words >> advisory >> mode >> pid >> where;
        if (kind == "FLOCK" && where == key)
            return std::atol(pid.c_str());
    }
    return -1;
}

} // namespace

bool ClaimDriveFolder(char letter, const std::string& folder, std::string* refusal) {
    // The folders this process holds: two letters on one folder, or a second
    // session set up in the same process, claim it once.
    static std::vector<std::pair<dev_t, ino_t>> held;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return true; // MapDrive has checked the folder; nothing to hold
    for (const auto& [device, inode] : held)
        if (device == info.st_dev && inode == info.st_ino)
            return true;
    // Kept open for the life of the process: closing it would end the claim.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held.emplace_back(info.st_dev, info.st_ino);
        return true;
    }
    int error = errno;
    long holder = LockHolder(info);
    ::close(fd);
    if (error != EWOULDBLOCK)
        return true; // a file system without locks: nothing to go by
    std::string who = holder > 0 ? "another Karvel session (process " + std::to_string(holder) + ")"
                                 : "another Karvel session";
    *refusal = std::string(1, letter) + ": " + folder + " is in use by " + who +
               "; end that session first, or give this one another folder (--drive " + letter +
               "=DIR)";
    return false;
}

} // namespace host
