#pragma once
// The graphics driver file's bytes linked into a program (the clock saver),
// for registerbgidriver; link karvel_graphics_builtin_driver.

#include <cstddef>
#include <cstdint>

namespace gfx {

extern const uint8_t kBuiltinDriver[];
extern const size_t kBuiltinDriverSize;

} // namespace gfx
