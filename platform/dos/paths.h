#pragma once
// Inside the DOS services: how a DOS path becomes a host path. A DOS path is
// parsed into a drive and upper-case components from the drive's root, with
// "." and ".." applied; each component is then matched against the host
// directory regardless of case. Only names that are valid 8.3 names are seen
// at all, and a symbolic link is seen only when it stays inside its drive, so
// nothing a program writes can reach outside the drive's directory.

#include "platform/base/text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// A parsed DOS path: drive 0 = A:, components below the root in upper case.
struct DosPath {
    int drive = 0;
    std::vector<std::string> parts;
};

// Parses a DOS path against the current drive and its current directory.
// With `last_is_pattern` the last component may hold "*" and "?". Nothing for
// a bad drive letter, a control byte, an invalid name or ".." above the root.
std::optional<DosPath> ParsePath(std::string_view path, bool last_is_pattern = false);

// "C:\\KARVEL\\KARVEL.INI"
std::string DosPathText(const DosPath& path);

// True for a name DOS can hold: 1 to 8 name characters, optionally a dot and
// 1 to 3 extension characters, from letters, digits and !#$%&'()-@^_`{}~.
bool ValidShortName(std::string_view name);
using base::UpperCase;

// One host directory entry as DOS sees it.
struct HostEntry {
    std::string host_name; // as stored on the host
    std::string dos_name;  // upper case, 8.3
    bool directory = false;
};
// The entries of a host directory that DOS can see, sorted by host name; of
// names that differ only in case the first in that order wins.
std::vector<HostEntry> ListDirectory(const std::string& host_directory, int drive);
// The host name of the entry called `dos_name` in a host directory.
std::optional<HostEntry> FindEntry(const std::string& host_directory, int drive,
                                   std::string_view dos_name);

// Whether any host entry of the directory, seen or not, has this name in
// some case: such a name is not free for a new entry.
bool NameTaken(const std::string& host_directory, std::string_view dos_name);
// Between these two, each directory a lookup misses in is read once and its
// names kept (they nest; the last end drops what was kept). For one
// command's work on many names; the DOS services' own changes call
// DirectoryChanged with the host path of the entry they made, renamed or
// removed, which drops the names of its directory.
void DirectoryCacheBegin();
void DirectoryCacheEnd();
void DirectoryChanged(const std::string& host_path);

// DOS read-only: the owner may not write (whoever runs the machine).
bool ReadOnly(const std::string& host_path);

// The host directory of a path's parent components (all must exist as
// directories), or nothing. For a path without components: the drive root.
std::optional<std::string> ResolveParent(const DosPath& path);
// The host path of an existing entry, or nothing.
std::optional<std::string> ResolveExisting(const DosPath& path, bool* is_directory = nullptr);
// The host path a file of this name is written to: the existing entry
// (whatever its case) or a new upper-case name in the existing parent.
std::optional<std::string> ResolveForWriting(const DosPath& path);

// Reserved device names, which exist in every directory (any extension).
enum class DeviceKind { None, Printer, Null, Console, Other };
DeviceKind DeviceOf(const DosPath& path);

} // namespace dos
