// Keys the program never read, as the bytes a terminal sends for them: what
// goes back to the terminal's input queue at the exit, for the shell.
#pragma once

#include <cellkit/backend.hpp>
#include <string>

namespace cellkit::console::terminal {

// Appends to out what a terminal sends for k, as the shell after the
// program would read it: a character (typed or pasted) as the UTF-8 of its
// glyph in code page `page`; a control key as its byte (Backspace as
// `erase`, the user's erase character; Ctrl+Backspace as BS; Ctrl+Enter as
// LF); the cursor and editing keys (the arrows, Home, End, Ins, Del, PgUp,
// PgDn) as xterm sends them in its normal modes, which every shell's line
// editor knows. Nothing for a mouse event or a key that has no byte a shell
// would take (function keys, Alt with a key, the PC-only codes): it is
// dropped rather than typed as something else.
void append_typed(std::string& out, const Key& k, int page, char erase);

}  // namespace cellkit::console::terminal
