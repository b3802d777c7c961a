// libFuzzer target for the DOS path resolver: any path (the input up to its
// first NUL) resolves to nothing or to a host path inside its drive's
// directory, also when links are followed, for reading and for writing. The
// drive holds directories, files in mixed case, and links pointing in and out.
//
//   scripts/fuzz --only dos_paths_fuzz

#include "platform/dos/paths.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// Whether `path`, with every link that exists followed, lies in `root`.
bool Inside(const std::string& path, const fs::path& root) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    std::string r = root.string(), p = real.string();
    return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::TestMachine machine;
    static fs::path root = [] {
        fs::path drive = machine.HostPath("drive");
        fs::create_directories(drive / "KARVEL" / "Data");
        fs::create_directories(machine.HostPath("outside"));
        machine.WriteFile("drive/KARVEL/KARVEL.INI", "x");
        machine.WriteFile("drive/KARVEL/Data/notes.txt", "x");
        machine.WriteFile("outside/SECRET.TXT", "x");
        std::error_code ec;
        fs::create_symlink(machine.HostPath("outside/SECRET.TXT"), drive / "OUT.TXT", ec);
        fs::create_directory_symlink(machine.HostPath("outside"), drive / "OUTDIR", ec);
        fs::create_symlink(drive / "KARVEL" / "KARVEL.INI", drive / "IN.INI", ec);
        fs::create_directory_symlink(drive / "KARVEL", drive / "INDIR", ec);
        machine::MapDrive(3, drive.string());
        return fs::canonical(drive);
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    for (bool pattern : {false, true}) {
        std::optional<dos::DosPath> path = dos::ParsePath(text, pattern);
        if (!path || path->drive != 3)
            continue;
        Check(dos::DosPathText(*path).size() >= 3);
        if (std::optional<std::string> host = dos::ResolveExisting(*path))
            Check(Inside(*host, root));
        if (std::optional<std::string> host = dos::ResolveForWriting(*path))
            Check(Inside(*host, root));
        if (std::optional<std::string> host = dos::ResolveParent(*path))
            Check(Inside(*host, root));
    }
    return 0;
}
