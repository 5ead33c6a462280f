// A frame of the 80x25 screen as an SVG picture of a VGA text screen.
#pragma once

#include <cellkit/backend.hpp>
#include <string>
#include <string_view>

namespace cellkit::pictures {

// The VGA text mode's character cell, in pixels: 80x25 cells make 720x400.
inline constexpr int cell_width = 9;
inline constexpr int cell_height = 16;

// The frame as a standalone SVG document of 720x400 pixels: every cell's
// background and glyph in the exact VGA palette, the glyphs of the frame's
// code page (box-drawing and block characters drawn as shapes, so that
// frames join whatever font the viewer has; the rest as text), blinking characters and
// the cursor blinking at the VGA's rates, the cursor drawn over the scan
// lines its shape names (of an 8-line cell; hidden when the shape says so,
// when its first line is below its last, or when it is parked off the
// screen). `title` becomes the picture's accessible name. Pure: no I/O.
std::string frame_to_svg(const console::Frame& frame, std::string_view title);

// s with &, <, > and " written as XML entities.
std::string xml_escape(std::string_view s);

}  // namespace cellkit::pictures
