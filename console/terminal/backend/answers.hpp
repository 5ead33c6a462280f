// The terminal's answers to the start-up questions (tty::take asks them):
// the keyboard protocol it has, the user's cursor shape, whether it knows
// synchronized output; each switches on what it allows.
#pragma once

#include "terminal/input/keys.hpp"
#include "terminal/output/render_options.hpp"
#include "terminal/tty/modes.hpp"
#include "terminal/tty/owner.hpp"

namespace cellkit::console::terminal {

class Answers {
public:
    // Acts on the input when it is an answer: the kitty keyboard flags (the
    // protocol is switched on, and the decoder reads its keys), the device
    // attributes (which come last: without the kitty answer before them,
    // xterm's modifyOtherKeys is switched on), the cursor style, the
    // synchronized output mode (the options render with it). False, doing
    // nothing, for any other input. By the terminal's owner: it writes to
    // the terminal and changes what the presenter renders with.
    bool take(const Owner& owner, const Input& in, KeyDecoder& decoder, RenderOptions& options,
              tty::Modes& modes);

private:
    bool protocol_decided_ = false;  // the first of kitty flags and device attributes decides
};

}  // namespace cellkit::console::terminal
