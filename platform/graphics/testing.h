#pragma once
// Test support for code that draws: graphics opened on the current machine
// (start one first, e.g. machine::TestMachine) with the built-in driver, and
// small text pictures of screen areas for readable pixel assertions. Link
// karvel_graphics_testing.

#include <string>

namespace gfx {

// Resets the library, registers the built-in driver and opens graphics.
// False when initgraph reported an error.
bool OpenTestGraphics(int driver = 9, int mode = 2);

// The palette index at absolute (x, y) of a page, or -1 off the screen.
int PagePixel(int x, int y, int page = 0);

// An area of a page as text, one line a row, one character a pixel: '.' for
// colour 0, else the colour's hexadecimal digit.
std::string Sketch(int left, int top, int right, int bottom, int page = 0);

} // namespace gfx
