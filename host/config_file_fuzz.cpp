// libFuzzer target for the host's configuration file: the input is the file
// karvel.conf, applied to the default options. Any bytes give options every
// key's rules allow (a scale of 1 to 16, absolute folders and programs, drive
// letters A to Z) or a refusal naming the file and the line; never a crash.
//
//   scripts/fuzz --only host_config_fuzz

#include "host/config_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// A file of its own in a folder of its own, made once.
const std::string& ConfigPath() {
    static const std::string path = [] {
        char folder[] = "/tmp/karvel-config-fuzz-XXXXXX";
        Check(mkdtemp(folder) != nullptr);
        return std::string(folder) + "/karvel.conf";
    }();
    return path;
}

bool Absolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ConfigPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Check(static_cast<bool>(out));
    }
    host::HostOptions options;
    std::string error;
    if (!host::ApplyConfigFile(path, &options, &error)) {
        Check(error.rfind(path + " line ", 0) == 0); // the refusal names the line
        return 0;
    }
    Check(error.empty());
    Check(options.scale == 0 || (options.scale >= 1 && options.scale <= 16));
    for (const std::string* folder : {&options.data_dir, &options.screenshot_dir})
        Check(folder->empty() || Absolute(*folder));
    for (const std::string& program : options.trusted)
        Check(Absolute(program));
    for (const host::DriveMapping& drive : options.drives)
        Check(drive.drive >= 0 && drive.drive < 26 && Absolute(drive.directory));
    Check(options.renderer.empty() || options.renderer == "software" ||
          options.renderer == "accelerated");
    return 0;
}
