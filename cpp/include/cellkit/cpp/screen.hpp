// The screen's size: another fixed one, or the terminal's, followed as it
// is resized.
#pragma once

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// A screen's size in cells: 80x25 unless the program asks for another.
struct ScreenSize {
    int cols = 80;
    int rows = 25;
};
inline bool operator==(const ScreenSize& a, const ScreenSize& b) noexcept {
    return a.cols == b.cols && a.rows == b.rows;
}
inline bool operator!=(const ScreenSize& a, const ScreenSize& b) noexcept { return !(a == b); }

// The screen's size now.
ScreenSize screen_size();

// Makes the screen cols x rows (at least 20x5, at most 255x255; the old
// text sizes 80x43, 80x50, 132x43, say), before or after the first frame,
// and ends following the terminal. Windows open keep their rectangles.
// Returns false, changing nothing, for a size outside the limits. See
// console_set_size(3cellkit).
bool set_screen_size(int cols, int rows);

// How the screen follows the terminal's size.
enum class Fit {
    off,             // it keeps its size
    any,             // the terminal's size, within the limits above
    at_least_80x25,  // the terminal's, but never below the 80x25 a program is laid out for
};

// Makes the screen follow the terminal (or stop following it): it takes
// the terminal's size at once and whenever the terminal is resized, which
// read_key then returns as KeyCode::resize (and a selection hands to its
// key handler), so that the program lays its windows out again. Returns
// false, changing nothing, where there is no terminal to follow. A program
// that never calls it never gets KeyCode::resize. See
// console_fit_terminal(3cellkit).
bool fit_terminal(Fit how);

}  // namespace cellkit

#pragma GCC visibility pop
