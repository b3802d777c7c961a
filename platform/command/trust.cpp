/*
 * Decides from a host file's content whether the machine may start it. MayRunNative looks at the
 * first bytes, turns scripts away, and for an ELF file looks up the SHA-256 of the content in a
 * newline-separated list held in an environment variable. TrustNativeProgram extends that same
 * list, so the variable is the state the two share, and children inherit it. Sums are remembered
 * within the process, while the list is read afresh at each check.
 */
#include "platform/command/trust.h"

#include "platform/command/testing.h"
#include "platform/machine/sha256.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <tuple>

namespace command {
namespace {

std::string Header(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    char bytes[4] = {};
    in.read(bytes, sizeof bytes);
    // A file that cannot be opened gives an empty string, which matches neither signature in
    // MayRunNative and so ends in a refusal.
    return std::string(bytes, static_cast<size_t>(in.gcount()));
}

// A launch cycle starts the same programs again and again: a file's sum is
// kept while its inode, size and change times are the same (any write or
// chmod moves the change time, which no program can set back).
std::optional<std::string> SumOf(const std::string& host_path) {
    struct Key {
        dev_t device;
        ino_t inode;
        off_t size;
        int64_t modified_ns, changed_ns;
        bool operator<(const Key& o) const {
            return std::tie(device, inode, size, modified_ns, changed_ns) <
                   std::tie(o.device, o.inode, o.size, o.modified_ns, o.changed_ns);
        }
    };
    static std::map<Key, std::string> known;
    struct stat info {};
    if (::stat(host_path.c_str(), &info) != 0)
        return std::nullopt;
    Key key{info.st_dev, info.st_ino, info.st_size,
            info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
    if (auto it = known.find(key); it != known.end())
        return it->second;
    std::optional<std::string> sum = machine::FileSha256Hex(host_path);
    // A failed sum is not kept, so the next call tries again. Once 256 sums are held, further ones
    // are still computed and returned but no longer remembered.
    if (sum && known.size() < 256)
        known.emplace(key, *sum);
    return sum;
}

bool Trusted(std::string_view sum) {
    const char* sums = std::getenv(kNativeSumsVariable);
    for (std::string_view rest = sums ? sums : ""; !rest.empty();) {
        // Whole lines are compared. With "aaa\nbbb" the first pass has end = 3 and drops 4
        // characters; the second finds no line end, takes the remaining 3 and leaves nothing,
        // which ends the loop.
        size_t end = std::min(rest.find('\n'), rest.size());
        if (rest.substr(0, end) == sum)
            return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

} // namespace

bool MayRunNative(const std::string& host_path, const std::string& name, std::string* refusal) {
    std::string header = Header(host_path);
    if (header.compare(0, 2, "#!") == 0) {
        *refusal = name + " is a host script; this machine runs no host scripts.";
        return false;
    }
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x escape.
    if (header == "\x7f"
                  "ELF") {
        std::optional<std::string> sum = SumOf(host_path);
        if (sum && Trusted(*sum))
            return true;
    }
    *refusal = name + " is not one of this machine's programs, nor one the host trusts "
                      "(karvel --trust FILE); it was not started.";
    return false;
}

void TrustNativeProgram(const std::string& host_path) {
    std::optional<std::string> sum = machine::FileSha256Hex(host_path);
    if (!sum)
        return;
    // The old list is copied into a string before setenv, which may invalidate the pointer getenv
    // returned. An empty list gets no leading line end.
    const char* old = std::getenv(kNativeSumsVariable);
    std::string sums = old && *old ? std::string(old) + "\n" + *sum : *sum;
    setenv(kNativeSumsVariable, sums.c_str(), 1);
}

} // namespace command
