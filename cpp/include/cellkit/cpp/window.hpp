// Windows as C++ objects: move-only, closed when they go out of scope, in
// the window stack's order; the error pop-up, the cursor, and the terminal
// lent to another program.
#pragma once

#include <cstdint>
#include <string_view>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// The PC's sixteen colours; backgrounds are the first eight.
enum class Colour : std::int16_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    light_grey,
    dark_grey,
    light_blue,
    light_green,
    light_cyan,
    light_red,
    light_magenta,
    yellow,
    white,
};

// A rectangle of the screen, absolute, from (1, 1) at the top left, both
// corners included; for a window, its frame. The default is the whole
// 80x25 screen.
struct Rect {
    int left = 1, top = 1, right = 80, bottom = 25;
};

// One window of the stack, framed and blank when it opens, over the screen
// it saved. Text is UTF-8, shown in the screen's code page (a character the
// code page lacks shows as '?').
//
// Order: the stack closes from the top. Closing a window (close(), its
// destructor, or assigning another window to it) that has windows above it
// closes those first, top down, and the objects that held them are closed
// from then on (their close and destructor do nothing). Objects that go out
// of scope in reverse order of opening, as locals do and as they do while
// an exception unwinds the stack, close each its own window. A window
// opened or closed with the C calls meanwhile is the C code's: a Window
// closes only the window it opened, and is closed once that window has
// gone; but the windows above its own, whoever opened them, close with it.
//
// Moving: the new object holds the window, the old one is closed (owns
// nothing). Assigning closes the target's own window first (as close()
// does), then it takes the other's.
class Window {
public:
    // Opens a window on r (frame included) in fg on bg, saving the screen
    // beneath unless save is false, with title on its top frame line unless
    // it is empty; it becomes the top window, the viewport its rectangle,
    // the cursor hidden, its colours in force. Throws WindowRefused, with
    // nothing changed, when ten windows are open, when r is not a window on
    // the screen (it needs 1 <= left <= right <= columns and 1 <= top <
    // bottom <= rows of screen_size()), or when there is no memory for the
    // screen beneath.
    Window(Rect r, Colour fg, Colour bg, std::string_view title = {}, bool save = true);
    Window(Window&& other) noexcept;
    Window& operator=(Window&& other) noexcept;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Whether this object still holds an open window, and whether that
    // window is the top one (the only one that the calls below write to).
    bool is_open() const noexcept;
    bool is_top() const noexcept;

    // The rectangle it was opened on (also once closed).
    Rect rect() const noexcept { return rect_; }
    // Rows and columns inside the frame.
    int inner_rows() const noexcept { return rect_.bottom - rect_.top - 1; }
    int inner_cols() const noexcept { return rect_.right - rect_.left - 1; }

    // Closes the window, after the windows above it (see Order): the screen
    // beneath comes back, the window below becomes current. Closed already:
    // nothing.
    void close() noexcept;

    // The calls below act on the top window only, in the window's own
    // colours (what was in force is put back after), and throw Error, doing
    // nothing, for a window that is closed or has another one over it.

    // Writes the title on the top frame line, centred, cut to the frame.
    void title(std::string_view utf8);
    // Writes text from window column x, row y ((1, 1) the top-left frame
    // corner; the interior starts at (2, 2)), straight into the screen:
    // nothing clipped at the window's sides, at most a screen row; in fg on
    // bg where they are given.
    void write(int x, int y, std::string_view utf8);
    void write(int x, int y, std::string_view utf8, Colour fg, Colour bg);
    // Draws the frame again and blanks the interior.
    void clear();

private:
    void check_top(const char* what) const;
    Rect rect_;
    Colour fg_, bg_;
    int depth_ = 0;                        // place in the stack, from 1; 0 once closed
    const unsigned char* save_ = nullptr;  // the save buffer: which window it is
    friend struct WindowStack;
};

// Pops up the message (UTF-8) with "(Press [Esc])" below it, black on light
// grey, centred on the screen, until Esc or a click; the screen beneath
// comes back. At most 75 characters are shown. The help key works in it.
// Rethrows what a help routine threw.
void show_error(std::string_view utf8);

// Hides the cursor (until a form or a window shows it again).
void hide_cursor();

// Lends the terminal to another program while it lives: the terminal is
// given back as the program's exit gives it back (the user's settings, the
// main screen), so that std::system("less notes.txt") or a shell can use
// it; the end of the guard takes it again and shows the whole screen. Keys
// typed before stay for the program. Guards nest: only the outermost lends
// and takes back.
class Suspend {
public:
    Suspend();
    ~Suspend();
    Suspend(const Suspend&) = delete;
    Suspend& operator=(const Suspend&) = delete;
};

}  // namespace cellkit

#pragma GCC visibility pop
