// Which typed keys are signals: Ctrl+C, Ctrl+\ and Ctrl+Z as the user's
// terminal settings name them, decided as the terminal's driver would.
#pragma once

#include <cellkit/backend.hpp>
#include <optional>

#include "terminal/tty/tty.hpp"

namespace cellkit::console::terminal {

// What one input means for the program: a key for it, a signal to send, or
// neither.
struct Found {
    std::optional<Key> key;
    int signal = 0;
};

// A key is a signal when the user's settings make it one, as the
// terminal's driver would: the character set as intr, quit or susp (not
// the fixed Ctrl+C, Ctrl+\ and Ctrl+Z: `stty intr ^X` moves interrupt to
// Ctrl+X, `stty intr undef` makes Ctrl+C code 3), and none with `stty
// -isig`. A typed printable ASCII character counts (the driver sees its
// byte); pasted text never does, nor any other character, whose code is
// no byte the user typed (a typed ♥ is 3, not Ctrl+C).
inline Found signal_or_key(const Key& k) {
    const bool ascii = k.code >= 0x20 && k.code < 0x7F;
    const bool typed_byte =
        k.origin == KeyOrigin::key || (k.origin == KeyOrigin::text && !k.pasted && ascii);
    if (typed_byte && k.code != 0) {
        if (const int sig = tty::signal_for(k.code)) return {std::nullopt, sig};
    }
    return {k};
}

}  // namespace cellkit::console::terminal
