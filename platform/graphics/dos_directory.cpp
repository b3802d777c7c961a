// The graphics library lies below the DOS services, so it finds its driver and
// font files through the machine's drive table itself: the current drive and
// directory (or a directory given in DOS form), each name matched regardless
// of case as DOS does, never leaving the drive's directory.

#include "platform/graphics/library.h"
#include "platform/machine/drives.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gfx {
namespace fs = std::filesystem;
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of `dir` named `name` in any case; an exact match wins.
std::optional<fs::path> FindEntry(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    if (fs::exists(dir / std::string(name), ec))
        return dir / std::string(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (SameName(it->path().filename().string(), name))
            return it->path();
    return std::nullopt;
}

// Splits "KARVEL\\FONTS" (either slash) into its names, resolving "." and
// ".." without climbing above the root.
std::vector<std::string> Components(std::string_view path, std::vector<std::string> base) {
    std::string part;
    auto flush = [&] {
        if (part == "..") {
            if (!base.empty())
                base.pop_back();
        } else if (!part.empty() && part != ".") {
            base.push_back(part);
        }
        part.clear();
    };
    for (char c : path) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    flush();
    return base;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadDosFile(std::string_view dos_directory,
                                                std::string_view name, std::string* where) {
    int drive = machine::CurrentDrive();
    std::string_view rest = dos_directory;
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A';
        rest.remove_prefix(2);
    }
    std::vector<std::string> parts;
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/'))
        parts = Components(machine::CurrentDirectory(drive), {});
    parts = Components(rest, parts);

    std::string root = machine::DriveRoot(drive);
    std::string dos_form = std::string(1, static_cast<char>('A' + drive)) + ":\\";
    for (size_t i = 0; i < parts.size(); ++i)
        dos_form += (i ? "\\" : "") + parts[i];
    if (where)
        *where = root.empty() && dos_directory.empty() ? "the current directory" : dos_form;

    // An unmapped drive (a program started outside a machine session) reads
    // the host's working directory.
    fs::path dir = root.empty() ? fs::current_path() : fs::path(root);
    for (const std::string& part : parts) {
        auto next = FindEntry(dir, part);
        if (!next)
            return std::nullopt;
        dir = *next;
    }
    auto file = FindEntry(dir, name);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec))
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace gfx
