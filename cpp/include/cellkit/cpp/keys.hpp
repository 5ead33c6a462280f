// Keys as the C++ API hands them on (what the key is and where it came
// from), the key reads, and the help key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// The keys the toolkit's loops act on, by their codes: a key with a
// character code gives that code, a key reported as 0 and a second code
// gives the second code + 128 (F1 is 59 + 128). Other keys have codes too
// (F11 is 133, Alt+X 173): Key::code holds them all.
enum class KeyCode : int {
    ctrl_d = 4,
    backspace = 8,
    tab = 9,
    line_feed = 10,
    enter = 13,
    esc = 27,
    shift_tab = 143,
    f1 = 187,
    f2 = 188,
    f3 = 189,
    f4 = 190,
    f5 = 191,
    f6 = 192,
    f7 = 193,
    f8 = 194,
    f9 = 195,
    f10 = 196,
    home = 199,
    up = 200,
    pgup = 201,
    left = 203,
    right = 205,
    end = 207,
    down = 208,
    pgdn = 209,
    ins = 210,
    del = 211,
    ctrl_left = 243,
    ctrl_right = 244,
    ctrl_end = 245,
    ctrl_home = 247,
    mouse = 256,   // not a key: a mouse event (Key::mouse says which)
    resize = 257,  // not a key: the screen took the terminal's new size (see fit_terminal)
};

// Where a key came from. The same code can mean different things: 13 is
// Enter and a typed ♪, 196 is F10 and a typed ─.
enum class Origin : std::uint8_t {
    key,       // a key with a character code: Enter, Tab, Esc, Backspace, Ctrl+letters
    text,      // a character typed or pasted, as its code in the screen's code page
    extended,  // a key reported as 0 and a second code: F1, the arrows, Home ...
    mouse,     // a mouse event
};

enum class MouseButton : std::uint8_t { left = 1, middle, right, wheel_up, wheel_down };

// One press or release of a mouse button (each step of the wheel is a press).
struct Mouse {
    MouseButton button = MouseButton::left;
    bool released = false;
    int col = 0;           // screen column, from 1, absolute
    int row = 0;           // screen row, from 1, absolute
    std::uint32_t ms = 0;  // when, on a clock that only goes forward (it wraps round)
};

// One key read.
struct Key {
    int code = 0;  // 1..255; 256 (KeyCode::mouse) a mouse event, 257 (KeyCode::resize) a resize
    Origin origin = Origin::key;
    bool pasted = false;  // text that came inside a paste rather than typed
    Mouse mouse{};        // origin mouse only

    // Whether this is the key k, pressed as a key: a typed character that
    // shares its code is not (a typed ♪ is not Enter).
    bool is(KeyCode k) const noexcept {
        return origin != Origin::text && code == static_cast<int>(k);
    }
    // Whether it is typed or pasted text, and the character it shows, in
    // UTF-8 (empty for a key or a mouse event).
    bool is_text() const noexcept { return origin == Origin::text; }
    std::string text() const;
};
inline bool operator==(const Key& key, KeyCode k) noexcept { return key.is(k); }
inline bool operator==(KeyCode k, const Key& key) noexcept { return key.is(k); }
inline bool operator!=(const Key& key, KeyCode k) noexcept { return !key.is(k); }
inline bool operator!=(KeyCode k, const Key& key) noexcept { return !key.is(k); }

// Waits for the next key and returns it; the help key (see Help) calls its
// routine and is read on, never returned. Mouse events are not handed on:
// read_key_or_mouse returns them too. The screen is shown before the wait
// unless a key is already waiting. Rethrows what a help routine threw.
Key read_key();
Key read_key_or_mouse();

// Rings the bell (and shows the screen on the terminal first).
void bell();

// The help key in force while a Help lives: the key (as a key, not typed
// text, or a printable character) calls the routine inside every key read,
// the toolkit's own loops' (forms, selections, error pop-ups) included,
// and is never handed on. The routine may open and close windows, read keys
// and run selections; while it runs, the help key is an ordinary key (a
// routine that shows help is not called again from inside itself). What it
// throws ends the loops running and comes out of the call that read the
// key (see error.hpp). Helps nest: the newest is in force, and its end puts
// back the one before (also a help routine that C code installed); one that
// ends before a newer one (held in a std::optional, say) leaves the newer
// in force, which then puts back what the older one found. Esc
// cannot be the help key: every loop of the toolkit must be able to end on
// it, so it is refused with std::invalid_argument, as an empty routine is.
class Help {
public:
    Help(KeyCode key, std::function<void()> routine);
    Help(int code, std::function<void()> routine);
    ~Help();
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

private:
    std::function<void()> routine_;
    // What was in force before: helpfunc, helpkey, and the hook with its
    // user pointer.
    void (*before_func_)(void);
    int before_key_;
    void (*before_hook_)(void*) = nullptr;
    void* before_user_ = nullptr;
    Help* newer_ = nullptr;  // made while this one lived, and still alive: what it put back is ours
    friend struct HelpCall;
};

}  // namespace cellkit

#pragma GCC visibility pop
