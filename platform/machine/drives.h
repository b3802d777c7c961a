#pragma once
// The machine's drive table and the DOS state that belongs to the machine, not
// to a program: the current drive and one current directory per drive. A
// program that changes directory and ends leaves it changed for the batch file
// that ran it. The DOS services (platform/dos) are the only users besides the
// host; they give these values their meaning.

#include <string>
#include <string_view>

namespace machine {

inline constexpr int kDriveCount = 26; // A: to Z:, numbered 0 to 25

// Maps drive number `drive` to a host directory (absolute); an empty path
// unmaps it. Returns false when the directory does not exist.
bool MapDrive(int drive, const std::string& host_directory);
// The host directory of a drive, or empty when the drive is not mapped.
std::string DriveRoot(int drive);
// A write-protected drive refuses every change through DOS (as a floppy with
// its tab open). Mapping a drive anew makes it writable.
void SetDriveWriteProtected(int drive, bool protect);
bool DriveWriteProtected(int drive);

int CurrentDrive();
void SetCurrentDrive(int drive); // the caller has checked that it is mapped
// The current directory of a drive in DOS form without drive and leading
// backslash ("" for the root, "KARVEL\\DATA" below it); at most 66 characters.
std::string CurrentDirectory(int drive);
void SetCurrentDirectory(int drive, std::string_view dos_path);

// Where output to the printer device is appended.
std::string PrinterSpoolPath();
void SetPrinterSpoolPath(const std::string& host_path);

} // namespace machine
