#pragma once
// Golden pictures for tests of every layer: a screen compared with a reference
// PNG, palette index by palette index. On a difference the actual picture is
// left as <name>_actual.png in the build tree's golden/ folder (beside the
// reference when there is no build tree) and the message names the first
// differing pixel. A missing reference fails; with KARVEL_UPDATE_GOLDEN=1 in
// the environment the reference is written instead, on purpose only.

#include "platform/graphics/png.h"

#include <string>
#include <string_view>

namespace gfx {

struct GoldenResult {
    bool ok = false;
    std::string message; // empty when ok
};

// `reference_png` is the path of the reference; its file name without ".png"
// names the actual picture.
GoldenResult CompareWithGolden(const IndexedPicture& actual, const std::string& reference_png);
GoldenResult CompareWithGolden(const machine::Video& video, const std::string& reference_png);

// The colour of pixel (x, y) of an image block as getimage writes it (an
// icon file holds one), or -1 outside the block or past its bytes.
int BlockPixel(std::string_view block, int x, int y);

} // namespace gfx
