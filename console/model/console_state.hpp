// The console's program-wide state: video memory, cursor, viewport, the
// pending key code and the heap's counters, all in State (state.cpp), with
// _video and the installed backend beside it.
#pragma once

#include <cellkit/console.h>

#include <cellkit/backend.hpp>

namespace cellkit::console::detail {

struct Viewport {
    int left = 1, top = 1, right = SCREEN_COLS,
        bottom = SCREEN_ROWS;  // absolute, 1-based, inclusive
};

struct State {
    Frame frame;  // video memory and the cursor: what the terminal should show
    Viewport view;
    int pending_second = -1;  // second code of a two-code key, handed out by the next getch
    Key last{};  // last_key: the key read last, whole (its pending second keeps its origin)
    bool fail_next_allocation = false;  // the next console_malloc returns null
    unsigned paste = 0;       // last_key_paste: 0, or the number of the paste the last key came in
    unsigned pastes = 0;      // runs of pasted keys read so far
    bool cancelling = false;  // cancel_key_reads: every key read gives Esc at once
    bool fit_terminal = false;  // console_fit_terminal: the screen follows the terminal's size
    Size fit_least{SCREEN_ROWS_MIN, SCREEN_COLS_MIN};  // and is never smaller than this
};

// Blocks taken with console_malloc and not yet released. Not part of State:
// a reset forgets nothing that is still allocated.
int& live_blocks();

State& state();

// The screen's size: 80x25 unless the program chose another.
inline Size screen_size() { return state().frame.size; }

inline bool on_screen(int left, int top, int right, int bottom) {
    const Size s = screen_size();
    return left >= 1 && top >= 1 && right <= s.cols && bottom <= s.rows && left <= right &&
           top <= bottom;
}

inline uint16_t& cell(int col, int row) {  // absolute, 1-based, on the screen
    return state().frame.at(col - 1, row - 1);
}

// Gives the screen another size (within the limits of console.h), as
// console_set_size describes, under the backend's change_screen.
void resize_screen(Size size);

// Whether console_set_size takes columns x rows.
bool within_limits(int columns, int rows);

// The screen to the terminal's size, as far as the limits of console.h and
// the least size console_fit_terminal was given go.
void fit_screen(Size terminal);

// Moves the rectangle's rows by n (positive up, negative down), blanking the
// freed rows with attr. The rectangle lies on the screen.
void scroll(int left, int top, int right, int bottom, int n, int attr);

// Shows the frame through the backend (before a read or the bell).
void present();

// Called by every call of the program's that reads or writes the screen.
// The first, when no backend is installed, takes the default backend if it
// is at hand (see default_backend_at_hand), so that what the program draws
// shows before its first key read too. Later calls cost a test of a flag.
void screen_in_use();

// Whether the program has given the terminal back (console_suspend,
// console_end) and not taken it again. Meanwhile no call uses the backend:
// the screen calls change video memory only, the bell is dropped and a key
// read resumes first. Not part of State: a reset does not take the
// terminal back.
bool& suspended();

// The backend in use, or null while nothing has taken one (no screen call
// yet, or none found the terminal at hand).
Backend* backend_in_use();

// The backend taken when none is installed. The model does not choose it:
// each library built from the model defines it once (the terminal for
// applications, a refusal for the model alone).
Backend& default_backend();

// The default backend if it can be taken without a fault, else null (it is
// then taken, with its complaint, at the first key read or frame as before):
// the terminal when standard input and output are one; never the model
// alone's refusal.
Backend* default_backend_at_hand();

}  // namespace cellkit::console::detail
