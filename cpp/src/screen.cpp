// The screen's size, through the console's calls.
#include <cellkit/console.h>

#include <cellkit/cpp/screen.hpp>

namespace cellkit {

ScreenSize screen_size() {
    ScreenSize s;
    console_size(&s.cols, &s.rows);
    return s;
}

// Any nonzero result from the console becomes true, so a caller can't tell one nonzero code from
// another.
bool set_screen_size(int cols, int rows) { return console_set_size(cols, rows) != 0; }

bool fit_terminal(Fit how) {
    // Compilation stops if either constant's number changes.
    static_assert(CONSOLE_FIT == 1 && CONSOLE_FIT_AT_LEAST_80X25 == 2);
    // A Fit that is neither named value is passed on as 0.
    const int on = how == Fit::any              ? CONSOLE_FIT
                   : how == Fit::at_least_80x25 ? CONSOLE_FIT_AT_LEAST_80X25
                                                : 0;
    return console_fit_terminal(on) != 0;
}

}  // namespace cellkit
