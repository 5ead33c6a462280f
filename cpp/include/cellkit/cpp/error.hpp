// How the C++ API reports what it refuses: exceptions, all of them a
// cellkit::Error.
#pragma once

#include <stdexcept>
#include <string>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// Refusals are exceptions, not result values, because:
//   - most of what can be refused is a constructor (a Window that does not
//     fit, the eleventh window, no memory for the screen beneath), and a
//     constructor has no result to carry it;
//   - they are rare in a working program and seldom handled where they
//     happen: a pop-up that cannot open means a screen that cannot be shown,
//     which the program's own loop or main reports;
//   - std::expected is C++23, and this API asks for C++17 only.
// What is an ordinary outcome is a return value, never an exception: Esc in
// a selection (no line chosen), the key that ended a form, a key the
// program's handler ended a selection with.
//
// An exception thrown by the program's own code inside a call of the API (a
// leave check, a help routine, a selection's key handler) ends the running
// loops cleanly, as Esc would, without calling any more of the program's
// code, and comes out of the API call that ran them, unchanged: it never
// crosses the C library in between.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window that could not be opened.
class WindowRefused : public Error {
public:
    enum class Reason {
        too_many,    // ten windows are open already
        off_screen,  // the rectangle is not a window wholly on the screen
        no_memory,   // the screen beneath could not be saved
    };
    WindowRefused(Reason reason, const std::string& what) : Error(what), reason_(reason) {}
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

}  // namespace cellkit

#pragma GCC visibility pop
