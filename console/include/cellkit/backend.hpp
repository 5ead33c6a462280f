// The seam between the console's in-memory screen and the outside world:
// what a backend is handed to show, what it hands back as keys, and how a
// program or a test picks the backend.
#pragma once

#include <cellkit/constants.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit::console {

// A screen's or a terminal's size in character cells (80x25 unless said).
struct Size {
    int rows = SCREEN_ROWS;
    int cols = SCREEN_COLS;
    friend bool operator==(const Size&, const Size&) = default;
};

// The largest screen a frame may have, in each direction.
inline constexpr int max_cols = SCREEN_COLS_MAX;
inline constexpr int max_rows = SCREEN_ROWS_MAX;

// A rectangle of cells, 0-based, edges included; empty when right < left.
struct Area {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    friend bool operator==(const Area&, const Area&) = default;
};

// What the terminal should show: every cell of a screen of `size`, and the
// cursor. A default frame is 80x25, every cell 0.
struct Frame {
    Frame() = default;
    explicit Frame(Size s) : size(s), cells(area(s)) {}

    Size size;
    std::vector<uint16_t> cells =
        std::vector<uint16_t>(area(size));     // row-major, low byte the character
    int cursor_col = 0;                        // 0-based, absolute
    int cursor_row = 0;                        // 0-based, absolute; size.rows and beyond: parked
    uint16_t cursor_shape = CURSOR_UNDERLINE;  // high byte first scan line, low byte last
    uint16_t codepage = 437;  // whose glyphs the characters show (see codepage.hpp)
    // The part of the screen the program works in (the window on top),
    // which a terminal smaller than the screen keeps in view as far as it
    // can, after the cursor; empty: the cursor alone.
    Area focus;

    // The cell at 0-based column c, row r, which must lie on the screen.
    uint16_t& at(int c, int r) { return cells[index(c, r)]; }
    uint16_t at(int c, int r) const { return cells[index(c, r)]; }
    std::size_t index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(size.cols) +
               static_cast<std::size_t>(c);
    }
    bool cursor_visible() const {
        return cursor_row >= 0 && cursor_row < size.rows && cursor_col >= 0 &&
               cursor_col < size.cols && (cursor_shape & CURSOR_HIDDEN_BIT) == 0;
    }
    static std::size_t area(Size s) {
        return static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols);
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

// A cell of video memory: the character's code in the low byte, the
// attribute in the high byte (only the low 8 bits of each are used).
constexpr uint16_t make_cell(int ch, int attr) {
    return static_cast<uint16_t>((ch & 0xFF) | ((attr & 0xFF) << 8));
}

// Where a key report came from. The same code can stand for different
// things: 13 is Enter and a typed ♪, 196 (folded) is F10 and a typed ─.
//   key:   a key of the keyboard (Enter, Tab, Esc, Ctrl+D, an arrow, F10 ...);
//   text:  a character the user typed or pasted, as its code in the
//          screen's code page (437 unless the program or the user chose
//          another): the glyph of that code, never the control or key that
//          shares it;
//   mouse: a mouse report: only `mouse` means anything then;
//   resize: the terminal's size changed (Backend::terminal_size says to
//           what); the console hands it on only to a program that follows
//           the terminal's size (console_fit_terminal).
enum class KeyOrigin : uint8_t { key, text, mouse, resize };

// The mouse buttons a report names; every step of the wheel is a press.
enum class MouseButton : uint8_t { left, middle, right, wheel_up, wheel_down };

// One press or release of a mouse button on a cell of the screen.
struct Mouse {
    MouseButton button = MouseButton::left;
    bool release = false;
    uint8_t col = 0;  // 1..the screen's columns
    uint8_t row = 0;  // 1..the screen's rows
    uint32_t ms = 0;  // when it came, on a monotonic clock in milliseconds (wraps round)
    friend bool operator==(const Mouse&, const Mouse&) = default;
};

// One key as the PC keyboard reports it: a character code, or code 0 with
// the key's second code (F1 is {0, 59}); or a mouse event.
struct Key {
    uint8_t code = 0;
    uint8_t second = 0;
    KeyOrigin origin = KeyOrigin::key;
    Mouse mouse{};        // origin mouse only
    bool pasted = false;  // a character that came inside a paste, not typed
    friend bool operator==(const Key&, const Key&) = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Show the frame: before a key read that waits (see await_key), and
    // before the bell.
    virtual void present(const Frame& frame) = 0;
    // Block until the next key. Mouse events may come only after
    // want_mouse(true), but one already on its way when the mouse was
    // switched off may still arrive.
    virtual Key read_key() = 0;
    // Whether the reads from now on want mouse events: the terminal reports
    // the mouse only while they do. The console calls it before every key
    // read (await_key).
    virtual void want_mouse(bool on) { (void)on; }
    // The next key, the frame shown first unless a key is already waiting:
    // keys received and not yet handled (type-ahead) go to the program
    // before the screen is drawn again, so a paste or a fast typist costs
    // one frame per batch of keys, not one per key. The console's key reads
    // come through here. This default shows the frame before every read.
    virtual Key await_key(const Frame& frame) {
        present(frame);
        return read_key();
    }
    // Sound the bell (the frame has just been presented).
    virtual void bell() = 0;
    // Give the terminal back for a while (console_suspend), as the exit
    // gives it back, keeping every key already typed for the program: from
    // here until resume nothing of the backend reads or writes the
    // terminal. Called once; the console calls no other member meanwhile
    // but resume and end. This default, for a backend without a terminal,
    // does nothing.
    virtual void suspend() {}
    // As suspend, for the program's last use of the terminal (console_end);
    // a resume may still follow. This default is suspend.
    virtual void end() { suspend(); }
    // Take the terminal again after suspend or end and show the whole frame,
    // whatever the terminal showed meanwhile. This default presents it.
    virtual void resume(const Frame& frame) { present(frame); }
    // The terminal's size, or {0, 0} when there is none to follow. This
    // default has none.
    virtual Size terminal_size() { return {0, 0}; }
    // Whether the reads from now on end with a resize report (origin
    // resize) when the terminal's size changes. This default has no
    // terminal to resize.
    virtual void want_resize(bool on) { (void)on; }
    // Runs `change`, which gives video memory another size, where nothing
    // of the backend reads it meanwhile (the presenter copies it from its
    // own thread). This default runs it.
    virtual void change_screen(const std::function<void()>& change) { change(); }
};

// The backend in use. Until a program installs one, the first use of the
// console's input or output takes the real terminal.
Backend& backend();

// Installs b (not owned; null goes back to the terminal backend at next use).
void set_backend(Backend* b);

// The frame the console would present now.
const Frame& current_frame();

// Marks the absolute rectangle (1-based, edges included) as the part of
// the screen the program works in, which a terminal smaller than the
// screen keeps in view (Frame::focus); an inverted one marks none. The
// window manager marks its top window.
void set_focus(int left, int top, int right, int bottom);

// Key reads beneath getch, for the layers above and for tests.

// The next key as getch would hand it on, but whole: a second code that
// getch still owes comes first, as a character key (as getch would give it);
// otherwise the frame is presented (unless a key is already waiting) and the
// backend read. Mouse events come only when `mouse` is true; without it the
// terminal does not report the mouse and any mouse event still arriving is
// dropped. A resize report (origin resize) comes only while the screen
// follows the terminal (console_fit_terminal), once the screen has taken
// the terminal's new size, and only when that changed the screen's size.
// Changes what last_key_paste says.
Key next_key(bool mouse);

// 0 when the last key that getch or next_key took from the backend was not
// pasted; otherwise the number of its paste, the same for every key of a
// run of pasted keys and new for the next run. Lets a loop that refuses
// characters treat a paste as one act.
unsigned last_key_paste();

// The key that getch or next_key read last, whole: its code, second code
// and origin (a second code that getch still owed, handed out by next_key,
// is the character key it is then, with its key's origin). A default Key
// (code 0, origin key) before the first read. The one record of where the
// last key came from: window.h's key_origin reads it.
const Key& last_key();

// While on, every key read (getch, next_key and all that read through
// them) returns Esc at once, as a key, without showing the frame or asking
// the backend; a second code still owed waits until reads are no longer
// cancelled. Every loop of the toolkit ends on Esc, so a face that must get
// out of one that is running (a C++ callback threw inside a form, and the
// exception must not cross the C calls) switches this on, lets the loop end
// and switches it off. Returns the setting before the call; off at start
// and after reset().
bool cancel_key_reads(bool on);

// Puts the whole console back to its state at program start: the 80x25
// screen, not following the terminal, blank
// light grey on black, viewport the whole screen, cursor at the top-left in
// the underline shape, attribute 7, snow 0, no pending second key code, no
// paste (last_key_paste 0), no allocation set to fail, the code page that
// CELLKIT_CODEPAGE names (437 without it), the terminal not given back
// (after console_suspend it is taken again, as console_resume does, showing
// the blank screen). For tests and for programs that start over.
void reset();

// Makes the next console_malloc return null (once).
void fail_next_allocation();

// Number of blocks taken with console_malloc and not yet released.
int live_allocations();

}  // namespace cellkit::console

#pragma GCC visibility pop
