// Drives, current directories and the calls that change the directory tree.
// The current drive and each drive's current directory live in the machine,
// so a change outlasts the program that made it.

#include "platform/dos/dos.h"
#include "platform/dos/paths.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"

#include <sys/stat.h>
#include <unistd.h>

namespace dos {
namespace {

constexpr size_t kCurrentDirectoryLimit = 66; // what the machine keeps per drive

// Drive numbers count from 0 for A:. The range test comes first, so that DriveRoot is asked only
// about numbers the drive table has.
bool Mapped(int drive) {
    return drive >= 0 && drive < machine::kDriveCount && !machine::DriveRoot(drive).empty();
}

// The parts GAMES and SAVE give "GAMES\SAVE": no drive, no leading backslash, and empty text for a
// root. The machine keeps current directories in this same form, which chdir stores and
// IsCurrentDirectory compares with.
std::string JoinParts(const DosPath& path) {
    std::string text;
    for (size_t i = 0; i < path.parts.size(); ++i)
        text += (i ? "\\" : "") + path.parts[i];
    return text;
}

// The path of an existing entry of the wanted kind.
std::optional<std::string> Existing(std::string_view path, bool want_directory) {
    std::optional<DosPath> parsed = ParsePath(path);
    bool directory = false;
    if (!parsed || DeviceOf(*parsed) != DeviceKind::None)
        return std::nullopt;
    // An entry of the other kind counts as missing. That is how chdir and rmdir refuse a file and
    // unlink refuses a directory.
    std::optional<std::string> host = ResolveExisting(*parsed, &directory);
    if (!host || directory != want_directory)
        return std::nullopt;
    return host;
}

// Looks at the path's own drive, so the current directory of D: is recognised even while C: is the
// current drive.
bool IsCurrentDirectory(const DosPath& path) {
    return machine::CurrentDirectory(path.drive) == JoinParts(path);
}

} // namespace

int getdisk() {
    return machine::CurrentDrive();
}

// The result is the same whether or not the drive changed; a caller that needs to know must ask
// getdisk.
int setdisk(int drive) {
    if (Mapped(drive))
        machine::SetCurrentDrive(drive);
    return machine::kDriveCount;
}

int getcurdir(int drive, std::string& directory) {
    // Here 0 means the current drive and letters count from 1, so 3 becomes 2, which is C: in the
    // machine's numbering.
    int number = drive == 0 ? machine::CurrentDrive() : drive - 1;
    if (!Mapped(number))
        return -1;
    directory = machine::CurrentDirectory(number);
    return 0;
}

std::string getcwd() {
    int drive = machine::CurrentDrive();
    return std::string(1, static_cast<char>('A' + drive)) + ":\\" +
           machine::CurrentDirectory(drive);
}

int chdir(std::string_view path) {
    std::optional<DosPath> parsed = ParsePath(path);
    if (!parsed || !Existing(path, true))
        return -1;
    std::string joined = JoinParts(*parsed);
    // The length counts neither the drive nor the leading backslash: 66 characters pass, 67 are
    // refused, and the old directory then stays in force.
    if (joined.size() > kCurrentDirectoryLimit)
        return -1;
    // Only the directory of the path's drive moves. With C: current, a change to D:\X leaves C:
    // current.
    machine::SetCurrentDirectory(parsed->drive, joined);
    return 0;
}

int mkdir(std::string_view path) {
    machine::ProgramWorked();
    std::optional<DosPath> parsed = ParsePath(path);
    if (!parsed || parsed->parts.empty() || DeviceOf(*parsed) != DeviceKind::None ||
        machine::DriveWriteProtected(parsed->drive))
        return -1;
    std::optional<std::string> parent = ResolveParent(*parsed);
    if (!parent || NameTaken(*parent, parsed->parts.back()))
        return -1;
    std::string host = *parent + "/" + parsed->parts.back();
    DirectoryChanged(host);
    return ::mkdir(host.c_str(), 0777) == 0 ? 0 : -1;
}

int rmdir(std::string_view path) {
    machine::ProgramWorked();
    std::optional<DosPath> parsed = ParsePath(path);
    std::optional<std::string> host = Existing(path, true);
    // A root has no parts and cannot be removed, nor can the directory its drive stands in. A
    // directory that still has entries is refused by the host call below.
    if (!parsed || !host || parsed->parts.empty() || IsCurrentDirectory(*parsed) ||
        machine::DriveWriteProtected(parsed->drive))
        return -1;
    DirectoryChanged(*host);
    // The leading :: picks the host's call; without it this function would call itself with a host
    // path.
    return ::rmdir(host->c_str()) == 0 ? 0 : -1;
}

int unlink(std::string_view path) {
    machine::ProgramWorked();
    std::optional<DosPath> parsed = ParsePath(path);
    std::optional<std::string> host = Existing(path, false);
    // DOS refuses to delete a read-only file.
    if (!parsed || !host || ReadOnly(*host) || machine::DriveWriteProtected(parsed->drive))
        return -1;
    DirectoryChanged(*host);
    return ::unlink(host->c_str()) == 0 ? 0 : -1;
}

int rename(std::string_view from, std::string_view to) {
    machine::ProgramWorked();
    std::optional<DosPath> source = ParsePath(from);
    std::optional<DosPath> target = ParsePath(to);
    // Since both paths must be on one drive, a single write-protection test covers source and
    // target.
    if (!source || !target || source->drive != target->drive || target->parts.empty() ||
        machine::DriveWriteProtected(source->drive))
        return -1;
    bool directory = false;
    std::optional<std::string> host_from = ResolveExisting(*source, &directory);
    std::optional<std::string> parent = ResolveParent(*target);
    if (!host_from || !parent || source->parts.empty() || DeviceOf(*target) != DeviceKind::None)
        return -1;
    // The target must be new, unless only the case of the same name changes.
    std::optional<HostEntry> there = FindEntry(*parent, target->drive, target->parts.back());
    std::string host_to = *parent + "/" + target->parts.back();
    // Renaming readme.txt to README.TXT finds the source itself under the new name, so the paths
    // agree and the rename goes on. Any other entry found there stops it.
    if (there && *parent + "/" + there->host_name != *host_from)
        return -1;
    // A host entry DOS cannot see (a link out of the drive) is no free name:
    // renaming onto it would replace it.
    if (!there && NameTaken(*parent, target->parts.back()))
        return -1;
    // The machine would otherwise keep a current directory whose name no longer exists.
    if (directory && IsCurrentDirectory(*source))
        return -1;
    // Both paths are reported because a rename can move an entry from one directory to another.
    DirectoryChanged(*host_from);
    DirectoryChanged(host_to);
    return ::rename(host_from->c_str(), host_to.c_str()) == 0 ? 0 : -1;
}

bool exists(std::string_view path) {
    std::optional<DosPath> parsed = ParsePath(path);
    return parsed && ResolveExisting(*parsed).has_value();
}

std::optional<std::string> FullPath(std::string_view path) {
    std::optional<DosPath> parsed = ParsePath(path, true);
    if (!parsed)
        return std::nullopt;
    return DosPathText(*parsed);
}

std::optional<std::string> HostPath(std::string_view path) {
    std::optional<DosPath> parsed = ParsePath(path);
    if (!parsed)
        return std::nullopt;
    // An existing entry is tried first, so that its spelling on the host is used; only a new name
    // falls through to the path for writing.
    if (std::optional<std::string> existing = ResolveExisting(*parsed))
        return existing;
    return ResolveForWriting(*parsed);
}

// Works on the text alone, without the disk. "C:\GAMES\PLAY.EXE" gives "C:", "\GAMES\", "PLAY" and
// ".EXE", with flags 0x10 + 0x08 + 0x04 + 0x02 = 0x1E.
int fnsplit(std::string_view path, std::string* drive, std::string* directory, std::string* name,
            std::string* extension) {
    // The run-time library keeps each part within its buffer: 2, 65, 8 and 4
    // characters without the terminating zero.
    auto put = [](std::string* out, std::string_view part, size_t limit) {
        // A caller may pass null for a part it does not want. The flags are set from the uncut
        // parts and do not show that one was shortened.
        if (out)
            *out = std::string(part.substr(0, limit));
    };
    int flags = 0;
    std::string_view drive_part;
    if (path.size() >= 2 && path[1] == ':') {
        drive_part = path.substr(0, 2);
        path.remove_prefix(2);
        flags |= DRIVE;
    }
    size_t slash = path.find_last_of("\\/");
    std::string_view directory_part =
        slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
    std::string_view file = path.substr(directory_part.size());
    // Without this case the split at the last dot would turn ".." into the name "." and the
    // extension ".".
    if (file == "." || file == "..") { // a trailing "." or ".." names a directory
        directory_part = path;
        file = {};
    }
    // The last dot decides: "A.B.C" gives "A.B" and ".C", and ".TXT" is an extension with no name.
    size_t dot = file.rfind('.');
    std::string_view name_part = file.substr(0, dot);
    std::string_view extension_part = dot == std::string_view::npos ? "" : file.substr(dot);
    if (!directory_part.empty())
        flags |= DIRECTORY;
    if (!name_part.empty())
        flags |= FILENAME;
    if (!extension_part.empty())
        flags |= EXTENSION;
    if (file.find_first_of("*?") != std::string_view::npos)
        flags |= WILDCARDS;
    put(drive, drive_part, 2);
    put(directory, directory_part, 65);
    put(name, name_part, 8);
    put(extension, extension_part, 4);
    return flags;
}

} // namespace dos
