// The code page 437 characters drawn as shapes rather than font glyphs: box
// drawing lines and block elements, so that neighbouring cells join.
#pragma once

#include <cstdint>
#include <string>

namespace cellkit::pictures {

// True when code c is drawn by append_shape rather than as text.
bool has_shape(uint8_t c);

// Appends SVG elements (rects, no fill of their own: the caller's group gives
// the colour) that draw code c in the cell whose top-left pixel is x, y.
void append_shape(std::string& out, uint8_t c, int x, int y);

}  // namespace cellkit::pictures
