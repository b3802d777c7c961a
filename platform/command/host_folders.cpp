/*
 * Works out the host folders from environment variables, read afresh on each call. A variable that
 * is set but empty counts as unset, and no folder is created or checked here.
 */
#include "platform/command/host_folders.h"

#include "platform/command/dos_programs.h"

#include <cstdlib>
#include <filesystem>

namespace command {
namespace {
namespace fs = std::filesystem;

std::string KarvelFolder(const char* xdg_variable, const char* fallback) {
    const char* xdg = std::getenv(xdg_variable);
    if (xdg && *xdg)
        return (fs::path(xdg) / "karvel").string();
    const char* home = std::getenv("HOME");
    // Without HOME the result is relative to the current directory, as in ./.local/share/karvel.
    return (fs::path(home && *home ? home : ".") / fallback / "karvel").string();
}

} // namespace

std::string DataFolder() {
    if (const char* chosen = std::getenv(kDataFolderVariable); chosen && *chosen)
        return chosen;
    return KarvelFolder("XDG_DATA_HOME", ".local/share");
}

std::string ConfigFolder() {
    return KarvelFolder("XDG_CONFIG_HOME", ".config");
}

} // namespace command
