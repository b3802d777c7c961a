/*
 * Finds the folder for screenshots, names them and writes them. A save makes sure of its folder,
 * takes the next number from the names already there, copies the video state into a picture and
 * writes it through a temporary file. A 640 x 350 picture can get a second, stretched file under
 * the same number. The filesystem calls in the saving path mostly take an error code, so failures
 * come back as false and a message.
 */
#include "host/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace host {
namespace {
namespace fs = std::filesystem;

// An unset and an empty HOME both give ".", which makes paths built on it relative to the working
// directory.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs, or empty.
std::string PicturesFromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path file =
        (config && *config ? fs::path(config) : fs::path(Home()) / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The prefix test comes first, so back() is not called on an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Only a leading $HOME is expanded: with HOME=/home/u, "$HOME/Bilder" becomes
        // "/home/u/Bilder".
        if (value.rfind("$HOME", 0) == 0)
            value = Home() + value.substr(5);
        // The first matching line decides. A relative result counts as none, and the caller then
        // falls back to Pictures under the home folder.
        return value.empty() || value[0] != '/' ? "" : value;
    }
    return {};
}

// Writes the picture under a hidden name beside `path` and renames it into
// place, so that a viewer watching the folder never opens half a picture and
// a failed write leaves no broken file under the screenshot's name.
bool WriteWhole(const std::string& path, const gfx::IndexedPicture& picture, std::string* error) {
    fs::path target(path);
    fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
    std::error_code ec;
    if (gfx::WritePng(part.string(), picture, error)) {
        // Both names lie in one folder, so the rename replaces the target in one step.
        fs::rename(part, target, ec);
        if (!ec)
            return true;
        *error = "cannot write " + path + ": " + ec.message();
    }
    // The message is already built here, because this call overwrites `ec`.
    fs::remove(part, ec);
    return false;
}

} // namespace

std::string DefaultScreenshotDirectory() {
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    std::string pictures = xdg && *xdg ? xdg : PicturesFromUserDirs();
    if (pictures.empty())
        pictures = (fs::path(Home()) / "Pictures").string();
    return (fs::path(pictures) / "Karvel").string();
}

std::string ScreenshotName(int number, const std::tm& when, const std::string& suffix) {
    char text[64];
    // tm counts years from 1900 and months from 0, so 126 and 11 print as 202612. Numbers above
    // 9999 simply grow wider.
    std::snprintf(text, sizeof text, "karvel-%04d-%04d%02d%02d-%02d%02d%02d", number,
                  when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min,
                  when.tm_sec);
    return text + suffix + ".png";
}

int NextScreenshotNumber(const std::string& folder) {
    int highest = 0;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields no entries instead of throwing, and
    // the result is 1.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        int number = 0;
        // %d reads decimal despite leading zeros and stops at the dash: "karvel-0041-1994..."
        // gives 41. The hidden ".part" names fail the prefix test.
        if (name.rfind("karvel-", 0) == 0 && std::sscanf(name.c_str() + 7, "%d", &number) == 1)
            highest = std::max(highest, number);
    }
    return highest + 1;
}

gfx::IndexedPicture StretchTo4x3(const gfx::IndexedPicture& picture) {
    gfx::IndexedPicture tall;
    tall.width = picture.width;
    tall.height = picture.width * 3 / 4;
    tall.palette = picture.palette;
    tall.pixels.resize(static_cast<size_t>(tall.width) * tall.height);
    for (int y = 0; y < tall.height; ++y) {
        // Integer division keeps `from` below the source height. For 350 to 480 rows, y = 0 and 1
        // both take row 0, y = 2 takes row 1 and y = 479 takes row 349.
        int from = y * picture.height / tall.height;
        std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(from) * picture.width,
                    picture.width, tall.pixels.begin() + static_cast<ptrdiff_t>(y) * tall.width);
    }
    return tall;
}

bool SaveScreenshot(const machine::Video& video, const std::string& folder, bool also_4x3,
                    std::time_t now, std::vector<std::string>* written, std::string* error) {
    std::error_code ec;
    // The error code is not examined; the directory test below decides, which also accepts a
    // folder that already existed.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        *error = "cannot make the folder " + folder;
        return false;
    }
    std::tm local{};
    localtime_r(&now, &local);
    // Read once, before either write, so that the stretched copy shares the number of its
    // original.
    int number = NextScreenshotNumber(folder);
    gfx::IndexedPicture picture = gfx::PictureOfVideo(video);
    std::string path = (fs::path(folder) / ScreenshotName(number, local)).string();
    if (!WriteWhole(path, picture, error))
        return false;
    // Recorded before the copy is tried: if that fails, the caller gets false but still learns of
    // the first file.
    written->push_back(path);
    if (also_4x3 && picture.width == 640 && picture.height == 350) {
        path = (fs::path(folder) / ScreenshotName(number, local, "-4x3")).string();
        if (!WriteWhole(path, StretchTo4x3(picture), error))
            return false;
        written->push_back(path);
    }
    return true;
}

} // namespace host
