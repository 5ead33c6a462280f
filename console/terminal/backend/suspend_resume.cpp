// Giving the terminal back for a while and taking it again.
#include "terminal/backend/terminal.hpp"

namespace cellkit::console::terminal {

void Terminal::suspend() {
    if (tty::forked_child()) return;  // the terminal is the parent's to give
    const tty::SignalsHeld held;
    presenter_.pause();
    for (;;) {
        int signal = 0;
        {
            const TerminalLock lock(presenter_);
            signal = queue_typed_ahead(lock.owner(), true);
            if (signal == 0) {
                tty::give_back(lock.owner());
                return;
            }
        }
        // Outside the lock, as in key_waiting: a handler may end the program.
        tty::send_signal(signal);
        held.let_through();
    }
}

void Terminal::end() {
    if (tty::forked_child()) return;
    const tty::SignalsHeld held;
    suspend();
    presenter_.stop();
}

void Terminal::resume(const Frame& frame) {
    if (tty::forked_child()) return;
    const tty::SignalsHeld held;
    {
        const TerminalLock lock(presenter_);
        const Owner& owner = lock.owner();
        tty::take_back(owner);
        take_events(owner);
        ask_size();
        shown_(owner).invalidate();
        show(owner, frame);
    }
    presenter_.start();  // after end
    presenter_.unpause();
}

}  // namespace cellkit::console::terminal
