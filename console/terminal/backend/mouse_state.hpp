// When the terminal reports the mouse: only while the program's key reads
// want it and the user allows it, and not once the program has computed
// for a while, so that the terminal's own text selection works the rest of
// the time.
#pragma once

#include <atomic>
#include <cstdint>

#include "terminal/tty/clock.hpp"
#include "terminal/tty/owner.hpp"
#include "terminal/tty/tty.hpp"

namespace cellkit::console::terminal {

class MouseState {
public:
    explicit MouseState(bool allowed) : allowed_(allowed) {}

    // Whether the mouse may be used at all (mouse_allowed): else it is
    // never reported and a report is never acted on.
    bool allowed() const { return allowed_; }

    // Whether the reads from now on want mouse events. On the program's
    // thread; it costs no system call: the next read switches the reports
    // (before_read), under the lock it takes anyway.
    void want(bool on) { wanted_ = on; }

    // Before a read, by the terminal's owner: the reports on or off as the
    // reads want them. The rest (see at_rest) counts from here, so that a
    // presenter's turn between this and the read does not switch them off
    // again under the read.
    void before_read(const Owner& owner, tty::Modes& modes) {
        handed();
        tty::report_mouse(owner, modes, wanted_ && allowed_);
    }

    // The program has a key: it computes from now on.
    void handed() { handed_ms_ = monotonic_ms(); }

    // In the presenter's turn: the reports off once the program has
    // computed without taking a key for rest_ms.
    void at_rest(const Turn& turn, tty::Modes& modes) {
        if (monotonic_ms() - handed_ms_ >= rest_ms) tty::report_mouse(turn, modes, false);
    }

private:
    // Longer than a program takes to handle a key, so that reading with the
    // mouse costs a typist nothing; short enough that the terminal's own
    // selection works while it computes.
    static constexpr int64_t rest_ms = 250;
    const bool allowed_;
    bool wanted_ = false;  // by the reads, as want() last said (program's thread)
    // When the program last got a key or asked for one (or started): the
    // presenter reads it.
    std::atomic<int64_t> handed_ms_ = monotonic_ms();
};

}  // namespace cellkit::console::terminal
