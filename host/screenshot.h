#pragma once
// The screenshot key (Ctrl+F5): what the machine shows, as an indexed PNG in
// the pictures folder, with a numbered and dated name.

#include "platform/graphics/png.h"
#include "platform/machine/video.h"

#include <ctime>
#include <string>
#include <vector>

namespace host {

// Where screenshots go without a configured folder: $XDG_PICTURES_DIR/Karvel,
// the pictures folder of user-dirs.dirs when the variable is unset, else
// ~/Pictures/Karvel.
std::string DefaultScreenshotDirectory();

// karvel-NNNN-YYYYMMDD-HHMMSS.png, with `suffix` ("-4x3") before .png.
std::string ScreenshotName(int number, const std::tm& when, const std::string& suffix = "");

// The number after the highest of the screenshots already in `folder` (1
// in an empty or missing one), so that no name is ever reused.
int NextScreenshotNumber(const std::string& folder);

// A 640 x 350 picture stretched to 640 x 480, row by row (nearest
// neighbour), so that the EGA screen keeps the proportions a monitor gave it.
gfx::IndexedPicture StretchTo4x3(const gfx::IndexedPicture& picture);

// Writes the screenshot of `video` into `folder` (created when missing), and
// for a 350-line screen with `also_4x3` a stretched copy beside it. The paths
// written go to `written`; false with a message when a file cannot be written.
bool SaveScreenshot(const machine::Video& video, const std::string& folder, bool also_4x3,
                    std::time_t now, std::vector<std::string>* written, std::string* error);

} // namespace host
