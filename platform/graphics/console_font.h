#pragma once
// The text console's font: 256 characters of code page 437, 8 x 16 pixels,
// one byte a row with the most significant bit leftmost. Generated at build
// time from Debian's VGA console fonts; link karvel_console_font.

#include <cstdint>

namespace gfx {

extern const uint8_t kConsoleFont8x16[256][16];

} // namespace gfx
