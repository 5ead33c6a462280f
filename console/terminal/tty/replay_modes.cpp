// Following the mode switches in replayed bytes, and undoing those left on.
#include "terminal/tty/replay_modes.hpp"

#include "terminal/output/sequences.hpp"

namespace cellkit::console::terminal::tty {
namespace {

// The private modes followed, each with the sequence that switches it off
// (the alternate screens: each by its own number, 1049 restoring the
// cursor it saved).
struct Private {
    unsigned mode;
    std::string_view off;
};

constexpr Private privates[] = {
    {1049, "\x1b[?1049l"}, {1047, "\x1b[?1047l"}, {47, "\x1b[?47l"},
    {25, "\x1b[?25h"},  // hidden: shown again
    {1000, "\x1b[?1000l"}, {1002, "\x1b[?1002l"}, {1003, "\x1b[?1003l"},
    {1005, "\x1b[?1005l"}, {1006, "\x1b[?1006l"}, {1015, "\x1b[?1015l"},
    {1016, "\x1b[?1016l"}, {1004, "\x1b[?1004l"}, {2004, "\x1b[?2004l"},
    {1, "\x1b[?1l"},       {2026, "\x1b[?2026l"},
};
constexpr std::size_t private_count = sizeof privates / sizeof privates[0];

// Bits of on_ past the private modes.
constexpr uint32_t keypad = 1u << private_count;
constexpr uint32_t modify_other_keys = keypad << 1;
constexpr uint32_t line_drawing = keypad << 2;  // G0 not ASCII
constexpr uint32_t shifted_out = keypad << 3;   // SO: G1 in use
constexpr uint32_t attributes = keypad << 4;    // SGR seen
constexpr uint32_t kitty_flags = keypad << 5;   // CSI = flags u on the current entry
static_assert(private_count + 6 <= 32);

}  // namespace

void ReplayModes::set_private(unsigned mode, bool on) {
    for (std::size_t i = 0; i < private_count; ++i) {
        if (privates[i].mode != mode) continue;
        // DECTCEM is on by default: the mode left on is the cursor hidden.
        const bool left = mode == 25 ? !on : on;
        if (left)
            on_ |= 1u << i;
        else
            on_ &= ~(1u << i);
    }
}

void ReplayModes::csi_done(char final) {
    const std::size_t n = count_ < params_.size() ? count_ : params_.size();
    const auto param = [&](std::size_t i) { return i < n ? params_[i] : 0u; };
    if (marker_ == '?' && (final == 'h' || final == 'l')) {
        for (std::size_t i = 0; i < n; ++i) set_private(params_[i], final == 'h');
    } else if (marker_ == '>' && final == 'm' && param(0) == 4) {
        on_ = param(1) != 0 ? on_ | modify_other_keys : on_ & ~modify_other_keys;
    } else if (marker_ == '>' && final == 'u') {
        ++kitty_pushed_;
    } else if (marker_ == '<' && final == 'u') {
        const int popped = param(0) == 0 ? 1 : static_cast<int>(param(0));
        kitty_pushed_ = kitty_pushed_ > popped ? kitty_pushed_ - popped : 0;
    } else if (marker_ == '=' && final == 'u') {
        on_ = param(0) != 0 ? on_ | kitty_flags : on_ & ~kitty_flags;
    } else if (marker_ == 0 && final == 'm') {
        // Left set unless the last sequence was a reset alone (CSI m, CSI 0 m).
        bool reset = true;
        for (std::size_t i = 0; i < n; ++i) reset = reset && params_[i] == 0;
        on_ = reset ? on_ & ~attributes : on_ | attributes;
    }
}

void ReplayModes::feed(const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\x18' || c == '\x1a') {  // CAN and SUB end any sequence
            state_ = State::ground;
            continue;
        }
        if (c == '\x1b') {
            state_ = State::escape;
            continue;
        }
        switch (state_) {
            case State::ground:
                if (c == '\x0e') on_ |= shifted_out;
                if (c == '\x0f') on_ &= ~shifted_out;
                break;
            case State::escape:
                state_ = State::ground;
                if (c == '[') {
                    state_ = State::csi;
                    marker_ = 0;
                    count_ = 0;
                    params_ = {};
                } else if (c == '(') {
                    state_ = State::charset;
                } else if (c == '=') {
                    on_ |= keypad;
                } else if (c == '>') {
                    on_ &= ~keypad;
                } else if (c == 'c') {  // RIS: the terminal reset whole
                    on_ = 0;
                    kitty_pushed_ = 0;
                }
                break;
            case State::charset:
                on_ = c == 'B' ? on_ & ~line_drawing : on_ | line_drawing;
                state_ = State::ground;
                break;
            case State::csi:
                if (c >= '0' && c <= '9') {
                    if (count_ == 0) count_ = 1;
                    if (count_ <= params_.size()) {
                        unsigned& p = params_[count_ - 1];
                        if (p < 100000) p = p * 10 + static_cast<unsigned>(c - '0');
                    }
                } else if (c == ';') {
                    if (count_ == 0) count_ = 1;
                    ++count_;
                } else if ((c == '?' || c == '>' || c == '<' || c == '=') && count_ == 0 &&
                           marker_ == 0) {
                    marker_ = c;
                } else if (c >= 0x40 && c <= 0x7E) {
                    csi_done(c);
                    state_ = State::ground;
                } else if (c >= 0x20 && c <= 0x2F) {
                    marker_ = '!';  // an intermediate byte: no sequence followed here
                }
                break;
        }
    }
}

const char* ReplayModes::undo(std::size_t* size) {
    std::size_t at = 0;
    const auto add = [&](std::string_view s) {
        for (const char c : s)
            if (at < undo_.size()) undo_[at++] = c;
    };
    // A sequence cut short by the end would take the first bytes below
    // for its own: CAN ends it.
    if (state_ != State::ground) add("\x18");
    for (std::size_t i = 0; i < private_count; ++i)
        if (on_ & (1u << i)) add(privates[i].off);
    if (on_ & keypad) add(seq::keypad_off);
    if (on_ & modify_other_keys) add(seq::modify_other_keys_off);
    if (on_ & kitty_flags) add("\x1b[=0u");
    if (kitty_pushed_ > 0) {
        add("\x1b[<");
        char digits[4];
        std::size_t nd = 0;
        for (int v = kitty_pushed_ > 99 ? 99 : kitty_pushed_; v > 0; v /= 10)
            digits[nd++] = static_cast<char>('0' + v % 10);
        while (nd > 0) add(std::string_view(&digits[--nd], 1));
        add("u");
    }
    if (on_ & line_drawing) add("\x1b(B");
    if (on_ & shifted_out) add("\x0f");
    if (on_ & attributes) add(seq::reset_attributes);
    *size = at;
    return undo_.data();
}

}  // namespace cellkit::console::terminal::tty
