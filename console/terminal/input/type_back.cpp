// Keys back into bytes, for the shell: the inverse of the key decoder for
// the keys a command line is typed with.
#include "terminal/input/type_back.hpp"

#include <cellkit/constants.h>

#include <array>
#include <cellkit/codepage.hpp>
#include <string_view>

namespace cellkit::console::terminal {
namespace {

struct Sent {
    uint8_t second;
    std::string_view bytes;
};

// xterm's normal cursor and keypad modes: what the shell's line editor is
// bound to once the program has switched the application modes off.
constexpr std::array<Sent, 10> editing_keys = {{
    {SECOND_UP, "\x1b[A"},
    {SECOND_DOWN, "\x1b[B"},
    {SECOND_RIGHT, "\x1b[C"},
    {SECOND_LEFT, "\x1b[D"},
    {SECOND_HOME, "\x1b[H"},
    {SECOND_END, "\x1b[F"},
    {SECOND_INS, "\x1b[2~"},
    {SECOND_DEL, "\x1b[3~"},
    {SECOND_PGUP, "\x1b[5~"},
    {SECOND_PGDN, "\x1b[6~"},
}};

}  // namespace

void append_typed(std::string& out, const Key& k, int page, char erase) {
    switch (k.origin) {
        case KeyOrigin::mouse:
        case KeyOrigin::resize:
            return;
        case KeyOrigin::text:
            codepage::append_utf8(out, codepage::to_unicode(page)[k.code]);
            return;
        case KeyOrigin::key:
            break;
    }
    if (k.code == 0) {
        for (const Sent& s : editing_keys)
            if (s.second == k.second) out += s.bytes;
        return;
    }
    if (k.code == CHAR_BACKSPACE) {
        out += erase;
    } else if (k.code == 0x7F) {
        out += '\b';  // Ctrl+Backspace
    } else if (k.code < 0x80) {
        out += static_cast<char>(k.code);
    }
}

}  // namespace cellkit::console::terminal
