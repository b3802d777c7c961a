#include "platform/command/confinement.h"

#include "platform/command/host_folders.h"
#include "platform/machine/drives.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace command {
namespace {
namespace fs = std::filesystem;

constexpr const char* kConfinedVariable = "KARVEL_CONFINED";

// The kernel's Landlock interface, as its ABI numbers it. Debian's headers
// know only its first versions, so the records and bits are ours.
struct RulesetAttributes {
    uint64_t handled_access_fs = 0;
    uint64_t handled_access_net = 0; // version 4 on
    uint64_t scoped = 0;             // version 6 on
};
struct PathBeneath {
    uint64_t allowed_access;
    int32_t parent_fd;
} __attribute__((packed));

constexpr uint32_t kAskVersion = 1U << 0;
constexpr int kRulePathBeneath = 1;

constexpr uint64_t kExecute = 1ULL << 0, kWriteFile = 1ULL << 1, kReadFile = 1ULL << 2,
                   kReadDir = 1ULL << 3, kTruncate = 1ULL << 14;
constexpr uint64_t kNetBindTcp = 1ULL << 0, kNetConnectTcp = 1ULL << 1;
constexpr uint64_t kScopeSignal = 1ULL << 1;

// Every file system right up to truncation (version 3); later rights (device
// ioctls) are left to the kernel's defaults.
uint64_t HandledRights(int abi) {
    uint64_t all = (1ULL << 13) - 1; // version 1: run, write, read, list, remove, make
    if (abi >= 2)
        all |= 1ULL << 13; // moving a file between folders
    if (abi >= 3)
        all |= kTruncate;
    return all;
}

// Only these rights can be given on a file rather than a folder.
constexpr uint64_t kFileRights = kExecute | kWriteFile | kReadFile | kTruncate;

// An X display named by host and number (host:0) is reached over TCP; ":0"
// and "unix:0" are local sockets.
bool DisplayOverNetwork() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    std::string_view text = display;
    size_t colon = text.rfind(':');
    std::string_view host = text.substr(0, colon == std::string_view::npos ? 0 : colon);
    return !host.empty() && host != "unix" && host.front() != '/';
}

bool AddRule(int ruleset, const std::string& path, uint64_t rights) {
    int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == EACCES; // nothing to allow
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode))
        rights &= kFileRights;
    PathBeneath rule{rights, fd};
    long added = ::syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0);
    ::close(fd);
    return added == 0;
}

} // namespace

Confinement MachineConfinement() {
    Confinement rules;
    for (int drive = 0; drive < machine::kDriveCount; ++drive) {
        std::string root = machine::DriveRoot(drive);
        if (root.empty())
            continue;
        (machine::DriveWriteProtected(drive) ? rules.readable : rules.writable).push_back(root);
    }
    rules.writable.push_back(DataFolder());
    rules.readable.push_back(ConfigFolder());
    // What a dynamically linked program, DOSBox's window and its sound need.
    for (const char* system :
         {"/usr", "/lib", "/lib32", "/lib64", "/libx32", "/bin", "/sbin", "/etc", "/proc", "/sys",
          "/run", "/dev", "/var/lib/dbus", "/tmp/.X11-unix"})
        rules.readable.push_back(system);
    const char* home = std::getenv("HOME");
    fs::path home_folder = home && *home ? home : "/nonexistent";
    if (const char* authority = std::getenv("XAUTHORITY"); authority && *authority)
        rules.readable.push_back(authority);
    else
        rules.readable.push_back((home_folder / ".Xauthority").string());
    // The sound server's cookie and the sound library's own settings.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    rules.readable.push_back(
        ((config && *config ? fs::path(config) : home_folder / ".config") / "pulse").string());
    rules.readable.push_back((home_folder / ".asoundrc").string());
    for (const char* device :
         {"/dev/null", "/dev/zero", "/dev/full", "/dev/tty", "/dev/dri", "/dev/snd"})
        rules.devices.push_back(device);
    rules.no_tcp = !DisplayOverNetwork();
    return rules;
}

bool Confine(const Confinement& rules, std::string* why) {
    long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kAskVersion);
    if (abi < 1) {
        *why = errno == EOPNOTSUPP ? "Landlock is switched off in this kernel"
                                   : "this kernel has no Landlock";
        return false;
    }
    RulesetAttributes attributes;
    attributes.handled_access_fs = HandledRights(static_cast<int>(abi));
    size_t size = sizeof attributes.handled_access_fs;
    if (abi >= 4 && rules.no_tcp) {
        attributes.handled_access_net = kNetBindTcp | kNetConnectTcp;
        size = offsetof(RulesetAttributes, scoped);
    }
    if (abi >= 6 && rules.no_signals_outside) {
        attributes.scoped = kScopeSignal;
        size = sizeof attributes;
    }
    int ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
    if (ruleset < 0) {
        *why = std::string("the kernel refused the rules: ") + std::strerror(errno);
        return false;
    }
    uint64_t all = attributes.handled_access_fs;
    uint64_t read = kExecute | kReadFile | kReadDir;
    bool ok = true;
    for (const std::string& path : rules.writable)
        ok = AddRule(ruleset, path, all) && ok;
    for (const std::string& path : rules.readable)
        ok = AddRule(ruleset, path, read) && ok;
    for (const std::string& path : rules.devices)
        ok = AddRule(ruleset, path, read | kWriteFile | (all & kTruncate)) && ok;
    if (ok && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        ok = false;
    if (ok && ::syscall(SYS_landlock_restrict_self, ruleset, 0) != 0)
        ok = false;
    int error = errno;
    ::close(ruleset);
    if (!ok) {
        *why = std::string("the kernel refused the rules: ") + std::strerror(error);
        return false;
    }
    ::setenv(kConfinedVariable, "1", 1);
    return true;
}

bool Confined() {
    const char* value = std::getenv(kConfinedVariable);
    return value && std::string_view(value) == "1";
}

} // namespace command
