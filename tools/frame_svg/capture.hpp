// A frame read back from a terminal's screen: the text and colour escapes
// that `tmux capture-pane -p -e` prints for a running program.
#pragma once

#include <cellkit/backend.hpp>
#include <string_view>

namespace cellkit::pictures {

// The frame that the captured text shows: one line a row, each character a
// cell, its code the code of the glyph in code page `page` ('?' for a
// character the code page lacks). With a page not supported (0, say), the
// frame's code page is the one that has the most of the captured
// characters, 437 on a tie: a program run with CELLKIT_CODEPAGE=852 comes
// back in 852 with no option given; SGR escapes set the attribute as the renderer sends
// it (30-37/90-97 and 40-47 as the ANSI colours, 38/48 with ;5;n or ;2;r;g;b
// as the nearest VGA colour, 39/49 and 0 as light grey on black, 5/25
// blink), and carry over from one line to the next as tmux prints them.
// Other escapes are skipped; cells past a line's end or past the last line
// are light grey blanks; rows and columns past the screen's `size` are
// dropped. The cursor is parked; the caller places it.
console::Frame frame_from_capture(std::string_view text, int page = 0, console::Size size = {});

}  // namespace cellkit::pictures
