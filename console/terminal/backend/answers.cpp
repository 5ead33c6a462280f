// Acting on the terminal's answers.
#include "terminal/backend/answers.hpp"

#include "terminal/tty/tty.hpp"

namespace cellkit::console::terminal {

bool Answers::take(const Owner& owner, const Input& in, KeyDecoder& decoder, RenderOptions& options,
                   tty::Modes& modes) {
    switch (in.kind) {
        case Input::Kind::kitty_flags:
            if (!protocol_decided_) {
                tty::use_kitty_keyboard(owner, modes);
                KeyModes m = decoder.modes();
                m.kitty = true;
                decoder.set_modes(m);
            }
            protocol_decided_ = true;
            return true;
        case Input::Kind::device_attrs:
            if (!protocol_decided_) tty::use_modify_other_keys(owner, modes);
            protocol_decided_ = true;
            return true;
        case Input::Kind::cursor_style:
            tty::user_cursor_style(owner, modes, in.value);
            return true;
        case Input::Kind::synchronized_output:
            options.synchronized = in.value == 1 || in.value == 2;
            return true;
        case Input::Kind::key:
        case Input::Kind::interrupt:
        case Input::Kind::quit:
        case Input::Kind::suspend:
        case Input::Kind::unmappable:
            return false;
    }
    return false;
}

}  // namespace cellkit::console::terminal
