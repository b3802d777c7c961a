#pragma once
// Test support for the galleries, the pictures of windows left for people to
// look at in the build tree's gallery/: the four looks every gallery shows
// (480 and 350 lines, a 3-D and a flat scheme) and where the pictures go.

#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace toolkit::testing {

struct GalleryLook {
    machine::Adapter adapter;
    const char* scheme;
    const char* name; // the pictures' suffix
};
inline void PrintTo(const GalleryLook& look, std::ostream* out) {
    *out << look.name;
}

inline auto GalleryLooks() {
    return ::testing::Values(GalleryLook{machine::Adapter::Vga, "BLUE2-3D.CLR", "480-3d"},
                             GalleryLook{machine::Adapter::Vga, "BLUE-YEL.CLR", "480-flat"},
                             GalleryLook{machine::Adapter::Ega, "BLUE2-3D.CLR", "350-3d"},
                             GalleryLook{machine::Adapter::Ega, "BLUE-YEL.CLR", "350-flat"});
}

// The test names of the looks: at_480_3d and so on.
inline std::string GalleryLookName(const ::testing::TestParamInfo<GalleryLook>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return "at_" + name;
}

// The path of a picture in the gallery folder, which is made when missing.
inline std::string GalleryPicture(const std::string& file_name) {
    const char* build = std::getenv("KARVEL_BUILD_DIR");
    std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "gallery";
    std::filesystem::create_directories(dir);
    return (dir / file_name).string();
}

} // namespace toolkit::testing
