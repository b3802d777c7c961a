#pragma once
// Test support: a fresh in-process machine with drive C: mapped to a new empty
// temporary directory, C: current at its root. The directory is removed when
// the TestMachine goes out of scope.

#include "platform/machine/machine.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace machine {

struct TestMachine {
    explicit TestMachine(const Options& options = {});
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    // Host path of a file below C:\ ("KARVEL/KARVEL.INI").
    std::string HostPath(std::string_view relative) const;
    // Writes a host file below C:\, creating its directories.
    void WriteFile(std::string_view relative, std::string_view bytes) const;
    std::string ReadFile(std::string_view relative) const;
    // Copies files of the built distribution disk into a directory below C:
    // (empty: the root). Returns false when one is missing.
    bool CopyFromDisk(std::initializer_list<std::string_view> names,
                      std::string_view relative_directory = {}) const;

    std::string c_root; // host directory of C:
};

// While it lives, the host refuses to let this process write files beyond
// `bytes`, as a full disk would refuse a write; the old limit comes back at
// the end of the scope, also when an assertion leaves the test early.
struct FileSizeLimit {
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    unsigned long saved_soft = 0;
};

// The build tree's distribution disk (KARVEL_DISK_DIR), or empty.
std::string DiskDirectory();

} // namespace machine
