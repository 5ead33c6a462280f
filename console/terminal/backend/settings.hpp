// What the environment asks of the terminal backend, read once as it is
// made: the Esc delay, the key and mouse forms the terminal uses, how it is
// drawn on, whether the mouse is used, and a recording to make.
#pragma once

#include "terminal/input/keys.hpp"
#include "terminal/output/render_options.hpp"

namespace cellkit::console::terminal {

struct Settings {
    int esc_delay_ms = 50;  // ESCDELAY
    KeyModes key_modes;
    RenderOptions options;
    bool mouse_allowed = true;  // CELLKIT_MOUSE, and what the terminal allows
};

// The settings from ESCDELAY, TERM, COLORTERM, CELLKIT_COLOURS,
// CELLKIT_NORMAL_TEXT, STY, TMUX and CELLKIT_MOUSE, in that order. A value
// a variable does not know is said in one line on standard error
// (environment.hpp) and counts as not set.
Settings settings_from_environment();

// A CELLKIT_CODEPAGE that names no code page the screen can show is said
// on standard error (the console reads it, see console_codepage).
void refuse_unknown_codepage();

// CELLKIT_RECORD=FILE: the session recorded into FILE, before the terminal
// is taken, unless the program records already (its own choice comes
// first). A FILE that is refused (it exists, it is a symbolic link, it
// cannot be created) is said in one line on standard error, and the
// program runs unrecorded.
void record_from_environment();

}  // namespace cellkit::console::terminal
