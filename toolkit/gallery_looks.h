#pragma once
// Test support for the galleries, the pictures of windows left for people to
// look at in the build tree's gallery/: the four looks every gallery shows
// (480 and 350 lines, a 3-D and a flat scheme), where the pictures go, and
// taking one. Link karvel_graphics_png.

#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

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

// Writes the screen, with the dialog `w` on it, to the gallery picture
// `path`; the window must lie below the title bar and on the screen.
inline void GalleryShot(const Window& w, const std::string& path) {
    EXPECT_GE(w.y1, 20) << path;
    EXPECT_LE(w.y2, Kit().ScreenMaxY) << path << ": the window runs off the screen";
    std::string error;
    EXPECT_TRUE(gfx::WriteVideoPng(path, machine::VideoMemory(), &error)) << error;
}

} // namespace toolkit::testing
