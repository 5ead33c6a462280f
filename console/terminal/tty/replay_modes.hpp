// The terminal modes that bytes written through us switch on (standard
// error kept while the program ran, replayed after the restore), and the
// sequence that switches off again those they left on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cellkit::console::terminal::tty {

// Follows a stream of bytes as a terminal would read its mode switches:
// the private modes (CSI ? n h / l) of the screens, the cursor, the mouse,
// the paste, focus and cursor keys; the keypad (ESC = / ESC >); the kitty
// keyboard stack and modifyOtherKeys; the G0 character set and SO/SI; and
// whether any colour or attribute was set. A sequence may be split across
// calls. Plain data without the heap: async-signal-safe, as the way out
// that replays standard error is.
class ReplayModes {
public:
    void feed(const char* bytes, std::size_t n);

    // What switches off every mode the bytes fed so far left on, and
    // nothing for those they left as they found them (so that, say, no
    // second return from the alternate screen moves the cursor back). Its
    // size, at most capacity, is written to *size.
    static constexpr std::size_t capacity = 160;
    const char* undo(std::size_t* size);

private:
    enum class State : uint8_t { ground, escape, charset, csi };
    void csi_done(char final);
    void set_private(unsigned mode, bool on);

    State state_ = State::ground;
    char marker_ = 0;  // '?', '>', '<', '=' or 0
    std::array<unsigned, 8> params_{};
    std::size_t count_ = 0;  // parameters begun

    // The modes left on, one bit each (see replay_modes.cpp).
    uint32_t on_ = 0;
    int kitty_pushed_ = 0;
    std::array<char, capacity> undo_{};
};

}  // namespace cellkit::console::terminal::tty
