// The presenter's turn: the keyboard looked at and video memory shown
// while the program computes.
#include "terminal/backend/terminal.hpp"
#include "terminal/tty/stderr_capture.hpp"

namespace cellkit::console::terminal {

void Terminal::presenter_turn(const Turn& turn) {
    if (!tty::begin_background_write()) return;
    stderr_capture::trim();
    if (!take_typed_ahead(turn)) {
        mouse_.at_rest(turn, modes_);
        draw_changes(turn);
    }
    tty::end_background_write();
}

bool Terminal::take_typed_ahead(const Owner& turn) {
    const int signal = queue_typed_ahead(turn, false);
    if (signal != 0) tty::send_signal(signal);
    return signal != 0;
}

void Terminal::draw_changes(const Turn& turn) {
    Frame& snapshot = snapshot_(turn);
    copy_video(turn, snapshot, current_frame());
    take_events(turn);
    const Shown& shown = shown_(turn);
    if (!shown.known || snapshot != shown.frame) show(turn, snapshot);
}

}  // namespace cellkit::console::terminal
