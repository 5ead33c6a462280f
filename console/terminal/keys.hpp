// The key decoder: bytes from the terminal, and the time they arrived, to PC
// key reports. Pure: no I/O, no clock of its own.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cellkit::console::terminal {

// One thing the decoder found in the input.
struct Input {
    enum class Kind : uint8_t {
        key,           // `key` holds the PC key report
        interrupt,     // Ctrl+C reported as a key by a keyboard protocol: raise SIGINT
        quit,          // Ctrl+\ likewise: raise SIGQUIT
        suspend,       // Ctrl+Z likewise: raise SIGTSTP
        kitty_flags,   // reply to the kitty keyboard query (CSI ? flags u); `value` the flags
        device_attrs,  // reply to DA1 (CSI ? ... c)
        cursor_style,  // reply to DECRQSS for the cursor style; `value` the DECSCUSR number
    };
    Kind kind = Kind::key;
    Key key{};
    int value = 0;
    friend bool operator==(const Input&, const Input&) = default;
};

class KeyDecoder {
public:
    // How long an incomplete sequence waits for the rest of its bytes before
    // it is taken as what it is so far (a lone Esc, Alt+key, nothing).
    explicit KeyDecoder(int esc_delay_ms = 50) : esc_delay_ms_(esc_delay_ms) {}

    // Bytes read from the terminal at time now_ms (any monotonic clock).
    void feed(std::string_view bytes, int64_t now_ms);

    // The next complete input, if any. Bytes that end inside an incomplete
    // sequence are held until more arrive or until esc_delay has passed
    // since the last feed; only then are they decided.
    std::optional<Input> next(int64_t now_ms);

    // How long the caller may wait for more bytes before calling next
    // again: -1 when nothing is held (wait as long as you like), else the
    // milliseconds until the held bytes are decided.
    int wait_ms(int64_t now_ms) const;

    int esc_delay_ms() const { return esc_delay_ms_; }

private:
    friend struct KeyDecoderProbe;  // lets the fuzz target check that held bytes stay bounded

    // What the bytes after a sequence grown too long are skipped as.
    enum class Skip : uint8_t { none, control, string };

    std::string pending_;   // bytes not decoded yet, from head_ on
    std::size_t head_ = 0;  // consumed bytes at the front of pending_, dropped at the next feed
    int64_t last_feed_ms_ = 0;
    int esc_delay_ms_;
    bool in_paste_ = false;
    Skip skip_ = Skip::none;
};

}  // namespace cellkit::console::terminal
