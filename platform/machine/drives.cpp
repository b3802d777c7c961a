/*
 * Keeps the drive table, the current drive and the printer spool path in the machine's state;
 * paths lie in fixed char arrays and are cut to fit. MapDrive checks and normalises a host
 * directory before storing it, while the other functions read or set one value each. A drive
 * number out of range is refused or ignored, except in SetCurrentDrive, which stores what it is
 * given.
 */
#include "platform/machine/drives.h"

#include "platform/machine/state.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace machine {
namespace {

// Needs a size of at least 1, as one byte is kept for the end mark.
void CopyInto(char* target, size_t size, std::string_view text) {
    size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

} // namespace

bool MapDrive(int drive, const std::string& host_directory) {
    if (drive < 0 || drive >= kDriveCount)
        return false;
    DosState& d = Current().dos;
    // Unmapping empties only the root; the current directory and the write protection are reset
    // when the drive is mapped again.
    if (host_directory.empty()) {
        d.root[drive][0] = '\0';
        return true;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(host_directory, ec))
        return false;
    std::string absolute =
        std::filesystem::absolute(host_directory, ec).lexically_normal().string();
    // Normalising keeps a trailing slash, so "/tmp/a/" is cut to "/tmp/a" here, while the root "/"
    // stays as it is.
    if (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    CopyInto(d.root[drive], sizeof d.root[drive], absolute);
    d.current_dir[drive][0] = '\0';
    d.write_protected[drive] = 0;
    return true;
}

void SetDriveWriteProtected(int drive, bool protect) {
    if (drive >= 0 && drive < kDriveCount)
        Current().dos.write_protected[drive] = protect ? 1 : 0;
}

bool DriveWriteProtected(int drive) {
    return drive >= 0 && drive < kDriveCount && Current().dos.write_protected[drive] != 0;
}

std::string DriveRoot(int drive) {
    if (drive < 0 || drive >= kDriveCount)
        return {};
    return Current().dos.root[drive];
}

int CurrentDrive() {
    return Current().dos.current_drive;
}
void SetCurrentDrive(int drive) {
    Current().dos.current_drive = static_cast<uint8_t>(drive);
}

std::string CurrentDirectory(int drive) {
    if (drive < 0 || drive >= kDriveCount)
        return {};
    return Current().dos.current_dir[drive];
}

void SetCurrentDirectory(int drive, std::string_view dos_path) {
    if (drive >= 0 && drive < kDriveCount)
        CopyInto(Current().dos.current_dir[drive], sizeof Current().dos.current_dir[drive],
                 dos_path);
}

std::string PrinterSpoolPath() {
    return Current().dos.printer_spool;
}
void SetPrinterSpoolPath(const std::string& host_path) {
    CopyInto(Current().dos.printer_spool, sizeof Current().dos.printer_spool, host_path);
}

} // namespace machine
