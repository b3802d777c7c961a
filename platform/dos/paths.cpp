#include "platform/dos/paths.h"

#include "platform/machine/drives.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>

namespace dos {
namespace fs = std::filesystem;
namespace {

// Compares plain ASCII ranges, independent of the locale. Blanks, dots, wildcards, separators and
// bytes from 0x80 up are all refused.
bool NameCharacter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

// A pattern component: name characters and wildcards, at most one dot, a
// name part of up to 8 characters and an extension of up to 3 (a "*" counts
// as one character, as it stands for the rest of its part).
bool ValidPattern(std::string_view pattern) {
    // The extension may be empty after a dot, unlike in ValidShortName, so "*." passes as a search
    // for names without one. "ABCDEFG*" fits the 8 places, "ABCDEFGH*" does not.
    size_t dot = pattern.find('.');
    std::string_view name = pattern.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
    if (name.empty() || name.size() > 8 || ext.size() > 3 || ext.find('.') != ext.npos)
        return false;
    for (std::string_view part : {name, ext})
        for (char c : part)
            if (c != '*' && c != '?' && !NameCharacter(static_cast<unsigned char>(c)))
                return false;
    return true;
}

// Empty pieces are skipped, so leading or doubled backslashes do no harm, and a current directory
// at the root gives an empty list. The pieces are taken as stored, without checking or changing
// their case.
std::vector<std::string> SplitCurrentDirectory(int drive) {
    std::vector<std::string> parts;
    std::string current = machine::CurrentDirectory(drive);
    size_t start = 0;
    while (start < current.size()) {
        size_t end = current.find('\\', start);
        if (end == std::string::npos)
            end = current.size();
        if (end > start)
            parts.push_back(current.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The drive root with every symbolic link of its own path resolved, so that
// entries can be checked for staying below it.
std::string CanonicalRoot(int drive) {
    // A root that cannot be resolved becomes an empty string, which Below treats as containing
    // nothing. Links are then hidden rather than let through.
    std::error_code ec;
    fs::path root = fs::canonical(machine::DriveRoot(drive), ec);
    return ec ? std::string() : root.string();
}

bool Below(const std::string& path, const std::string& root) {
    if (root.empty() || path.compare(0, root.size(), root) != 0)
        return false;
    // A matching prefix is not enough: with root "/srv/c", the path "/srv/cd/x" has a "d" where
    // the slash must be and lies outside. The root "/" already ends in its slash and needs its own
    // case.
    return path.size() == root.size() || path[root.size()] == '/' || root == "/";
}

// Whether a host entry is one DOS may see, and whether it is a directory.
// Symbolic links count only when their target stays on the drive; devices,
// pipes and sockets never count (opening a pipe would block the machine).
bool Visible(const std::string& host_path, int drive, bool& directory) {
    struct stat info {};
    // lstat sees the link itself, where stat would report only its target and skip the check
    // below.
    if (lstat(host_path.c_str(), &info) != 0)
        return false;
    if (S_ISLNK(info.st_mode)) {
        std::error_code ec;
        fs::path target = fs::canonical(host_path, ec);
        // A dangling link fails in canonical and stays hidden. The final stat replaces the link's
        // data in `info` with the target's, so the type test below judges the target.
        if (ec || !Below(target.string(), CanonicalRoot(drive)) ||
            stat(host_path.c_str(), &info) != 0)
            return false;
    }
    directory = S_ISDIR(info.st_mode);
    return directory || S_ISREG(info.st_mode);
}

// The host names of a directory, by their upper-case form, as one read of
// it gave them. Kept only while a command works through many names (COPY),
// where a name that is not there would otherwise cost a read of its
// directory each time it is looked up; the DOS services' own changes drop a
// directory's names, and the end of the command drops them all.
using NamesByUpperCase = std::unordered_map<std::string, std::vector<std::string>>;
struct DirectoryCache {
    int depth = 0;
    std::unordered_map<std::string, NamesByUpperCase> directories;
};
DirectoryCache& TheDirectoryCache() {
    static DirectoryCache cache;
    return cache;
}

NamesByUpperCase ReadNames(const std::string& host_directory) {
    NamesByUpperCase names;
    DIR* dir = ::opendir(host_directory.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strlen(entry->d_name) <= 12) // longer names are no 8.3 name in any case
            names[UpperCase(entry->d_name)].emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// The host names of a directory that are `dos_name` in some case. Plain
// readdir: a lookup that misses the upper-case name reads the whole directory.
std::vector<std::string> CaseVariants(const std::string& host_directory,
                                      std::string_view dos_name) {
    DirectoryCache& cache = TheDirectoryCache();
    if (cache.depth > 0) {
        auto known = cache.directories.find(host_directory);
        if (known == cache.directories.end())
            known = cache.directories.emplace(host_directory, ReadNames(host_directory)).first;
        auto names = known->second.find(std::string(dos_name));
        return names == known->second.end() ? std::vector<std::string>{} : names->second;
    }
    std::vector<std::string> names;
    DIR* dir = ::opendir(host_directory.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (base::SameIgnoringCase(entry->d_name, dos_name))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// The entry DOS sees by `dos_name`, and whether the name is taken at all.
// Names created here are upper case, so one lstat is the usual hit; it also
// comes first of its case variants in ListDirectory's order. A miss costs
// one directory read and no stat of the names that do not match.
struct Lookup {
    std::optional<HostEntry> entry;
    bool taken = false;
};
Lookup LookUp(const std::string& host_directory, int drive, std::string_view dos_name) {
    HostEntry exact{std::string(dos_name), std::string(dos_name)};
    if (Visible(host_directory + "/" + exact.host_name, drive, exact.directory))
        return {exact, true};
    std::vector<std::string> variants = CaseVariants(host_directory, dos_name);
    std::sort(variants.begin(), variants.end());
    for (std::string& name : variants) {
        HostEntry entry{std::move(name), std::string(dos_name)};
        if (Visible(host_directory + "/" + entry.host_name, drive, entry.directory))
            return {std::move(entry), true};
    }
    return {std::nullopt, !variants.empty()};
}

} // namespace

void DirectoryCacheBegin() {
    ++TheDirectoryCache().depth;
}

void DirectoryCacheEnd() {
    DirectoryCache& cache = TheDirectoryCache();
    if (cache.depth > 0 && --cache.depth == 0)
        cache.directories.clear();
}

void DirectoryChanged(const std::string& host_path) {
    DirectoryCache& cache = TheDirectoryCache();
    if (!cache.directories.empty())
        cache.directories.erase(host_path.substr(0, host_path.rfind('/')));
}

bool ValidShortName(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8)
        return false;
    if (dot != std::string_view::npos) {
        std::string_view ext = name.substr(dot + 1);
        // An empty extension is refused, so a host file "trail." is not seen. Since ParsePath also
        // strips such a dot from typed names, the two forms never compete.
        if (ext.empty() || ext.size() > 3 || ext.find('.') != ext.npos)
            return false;
        for (char c : ext)
            if (!NameCharacter(static_cast<unsigned char>(c)))
                return false;
    }
    for (char c : base)
        if (!NameCharacter(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::optional<DosPath> ParsePath(std::string_view path, bool last_is_pattern) {
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    DosPath result;
    result.drive = machine::CurrentDrive();
    if (path.size() >= 2 && path[1] == ':') {
        char letter = base::UpperChar(path[0]);
        if (letter < 'A' || letter > 'Z')
            return std::nullopt;
        result.drive = letter - 'A';
        path.remove_prefix(2);
    }
    bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    if (!absolute)
        result.parts = SplitCurrentDirectory(result.drive);
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        bool last = end == path.size();
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (result.parts.empty())
                return std::nullopt; // nothing lies above a drive's root
            result.parts.pop_back();
            continue;
        }
        if (last && last_is_pattern) {
            if (!ValidPattern(part))
                return std::nullopt;
        } else {
            if (part.size() > 1 && part.back() == '.' && part.find('.') == part.size() - 1)
                part.remove_suffix(1); // "NAME." is the name without an extension
            if (!ValidShortName(part))
                return std::nullopt;
        }
        result.parts.push_back(UpperCase(part));
    }
    return result;
}

// A path without components gives just the root, such as "C:\" for drive 2.
std::string DosPathText(const DosPath& path) {
    std::string text = std::string(1, static_cast<char>('A' + path.drive)) + ":\\";
    for (size_t i = 0; i < path.parts.size(); ++i)
        text += (i ? "\\" : "") + path.parts[i];
    return text;
}

std::vector<HostEntry> ListDirectory(const std::string& host_directory, int drive) {
    std::vector<HostEntry> candidates;
    DIR* dir = ::opendir(host_directory.c_str());
    if (!dir)
        return candidates;
    // The kind the directory read gives spares a stat for plain files and
    // directories; only links and unknown kinds are looked at one by one.
    std::vector<unsigned char> kinds;
    while (const dirent* entry = ::readdir(dir))
        if (ValidShortName(entry->d_name)) {
            candidates.push_back(
                HostEntry{entry->d_name, UpperCase(entry->d_name), entry->d_type == DT_DIR});
            kinds.push_back(entry->d_type);
        }
    ::closedir(dir);
    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const HostEntry &x = candidates[a], &y = candidates[b];
        return x.dos_name != y.dos_name ? x.dos_name < y.dos_name : x.host_name < y.host_name;
    });
    std::vector<HostEntry> entries;
    for (size_t i : order) {
        HostEntry& entry = candidates[i];
        if (!entries.empty() && entries.back().dos_name == entry.dos_name)
            continue;
        bool plain = kinds[i] == DT_REG || kinds[i] == DT_DIR;
        if (plain || Visible(host_directory + "/" + entry.host_name, drive, entry.directory))
            entries.push_back(std::move(entry));
    }
    return entries;
}

bool NameTaken(const std::string& host_directory, std::string_view dos_name) {
    return !CaseVariants(host_directory, dos_name).empty();
}

// A missing file is not read-only. The mode bit is tested, not the access rights of the process,
// which for root would always allow writing.
bool ReadOnly(const std::string& host_path) {
    struct stat info {};
    return ::stat(host_path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

std::optional<HostEntry> FindEntry(const std::string& host_directory, int drive,
                                   std::string_view dos_name) {
    return LookUp(host_directory, drive, dos_name).entry;
}

std::optional<std::string> ResolveParent(const DosPath& path) {
    std::string directory = machine::DriveRoot(path.drive);
    if (directory.empty())
        return std::nullopt;
    // Writing the bound as i + 1 keeps an empty path from wrapping size() - 1 around. Every
    // component goes through FindEntry, so a link in the middle of a path is checked like one at
    // its end.
    for (size_t i = 0; i + 1 < path.parts.size(); ++i) {
        std::optional<HostEntry> entry = FindEntry(directory, path.drive, path.parts[i]);
        if (!entry || !entry->directory)
            return std::nullopt;
        // Appends the name as stored, since the host may tell upper from lower case.
        directory += "/" + entry->host_name;
    }
    return directory;
}

std::optional<std::string> ResolveExisting(const DosPath& path, bool* is_directory) {
    std::optional<std::string> parent = ResolveParent(path);
    if (!parent)
        return std::nullopt;
    // For the root itself the parent is already the answer; parts.back() below needs at least one
    // component.
    if (path.parts.empty()) {
        if (is_directory)
            *is_directory = true;
        return parent;
    }
    std::optional<HostEntry> entry = FindEntry(*parent, path.drive, path.parts.back());
    if (!entry)
        return std::nullopt;
    if (is_directory)
        *is_directory = entry->directory;
    return *parent + "/" + entry->host_name;
}

std::optional<std::string> ResolveForWriting(const DosPath& path) {
    if (path.parts.empty())
        return std::nullopt;
    std::optional<std::string> parent = ResolveParent(path);
    if (!parent)
        return std::nullopt;
    Lookup found = LookUp(*parent, path.drive, path.parts.back());
    if (found.entry)
        return *parent + "/" + found.entry->host_name;
    // Nothing visible by that name. A host entry DOS cannot see (a link out
    // of the drive, a pipe) must neither be written through nor shadowed.
    if (found.taken)
        return std::nullopt;
    return *parent + "/" + path.parts.back();
}

// Looks only at the last component, up to its dot, so "C:\SUB\NUL.TXT" is the null device wherever
// SUB leads. The comparisons rely on upper case.
DeviceKind DeviceOf(const DosPath& path) {
    if (path.parts.empty())
        return DeviceKind::None;
    std::string base = path.parts.back().substr(0, path.parts.back().find('.'));
    if (base == "PRN" || base == "LPT1")
        return DeviceKind::Printer;
    if (base == "NUL")
        return DeviceKind::Null;
    if (base == "CON")
        return DeviceKind::Console;
    for (const char* other : {"AUX", "COM1", "COM2", "COM3", "COM4", "LPT2", "LPT3", "CLOCK$"})
        if (base == other)
            return DeviceKind::Other;
    return DeviceKind::None;
}

bool IsDeviceName(std::string_view file_name) {
    DosPath path;
    path.parts.push_back(UpperCase(file_name));
    return DeviceOf(path) != DeviceKind::None;
}

} // namespace dos
