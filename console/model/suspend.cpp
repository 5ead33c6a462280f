// Giving the terminal back and taking it again: console_suspend,
// console_resume and console_end, on whichever backend is in use.
#include "console_state.hpp"

using namespace cellkit::console;

void console_suspend(void) {
    if (detail::suspended()) return;
    detail::suspended() = true;
    if (Backend* b = detail::backend_in_use()) b->suspend();
}

void console_end(void) {
    if (detail::suspended()) return;
    detail::suspended() = true;
    if (Backend* b = detail::backend_in_use()) b->end();
}

void console_resume(void) {
    if (!detail::suspended()) return;
    detail::suspended() = false;
    if (Backend* b = detail::backend_in_use()) {
        b->resume(detail::state().frame);
        return;
    }
    // Given back before anything took the terminal: take it now, as the
    // first screen call would have, and show the screen.
    detail::screen_in_use();
    if (detail::backend_in_use() != nullptr) detail::present();
}
