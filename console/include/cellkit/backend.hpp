// The seam between the console's in-memory screen and the outside world:
// what a backend is handed to show, what it hands back as keys, and how a
// program or a test picks the backend.
#pragma once

#include <cellkit/constants.h>

#include <array>
#include <cstdint>

namespace cellkit::console {

inline constexpr int cols = SCREEN_COLS;
inline constexpr int rows = SCREEN_ROWS;

// A terminal's size in character cells.
struct Size {
    int rows = console::rows;
    int cols = console::cols;
    friend bool operator==(const Size&, const Size&) = default;
};

// What the terminal should show: every cell, and the cursor.
struct Frame {
    std::array<uint16_t, cols * rows> cells{};  // row-major, low byte the character
    int cursor_col = 0;                         // 0-based, absolute
    int cursor_row = 0;                         // 0-based, absolute; 25 and beyond: parked
    uint16_t cursor_shape = 0x0607;             // high byte first scan line, low byte last
    bool cursor_visible() const {
        return cursor_row >= 0 && cursor_row < rows && cursor_col >= 0 && cursor_col < cols &&
               (cursor_shape & 0x2000) == 0;
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Where a key report came from. The same code can stand for different
// things: 13 is Enter and a typed ♪, 196 (folded) is F10 and a typed ─.
//   key:   a key of the keyboard (Enter, Tab, Esc, Ctrl+D, an arrow, F10 ...);
//   text:  a character the user typed or pasted, as its code page 437 code:
//          the glyph of that code, never the control or key that shares it;
//   mouse: a mouse report.
enum class KeyOrigin : uint8_t { key, text, mouse };

// One key as the PC keyboard reports it: a character code, or code 0 with
// the key's second code (F1 is {0, 59}).
struct Key {
    uint8_t code = 0;
    uint8_t second = 0;
    KeyOrigin origin = KeyOrigin::key;
    friend bool operator==(const Key&, const Key&) = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Show the frame. Called before every blocking read and before the bell.
    virtual void present(const Frame& frame) = 0;
    // Block until the next key.
    virtual Key read_key() = 0;
    // Sound the bell (the frame has just been presented).
    virtual void bell() = 0;
};

// The backend in use. Until a program installs one, the first use of the
// console's input or output takes the real terminal.
Backend& backend();

// Installs b (not owned; null goes back to the terminal backend at next use).
void set_backend(Backend* b);

// Where the key came from that getch read last from the backend (both codes
// of a two-code key share it); KeyOrigin::key before the first read.
KeyOrigin getch_origin();

// The frame the console would present now.
const Frame& current_frame();

// Puts the whole console back to its state at program start: screen blank
// light grey on black, viewport the whole screen, cursor at the top-left in
// the underline shape, attribute 7, snow 0, no pending second key code, no
// allocation set to fail. For tests and for programs that start over.
void reset();

// Makes the next console_malloc return null (once).
void fail_next_allocation();

// Number of blocks taken with console_malloc and not yet released.
int live_allocations();

}  // namespace cellkit::console
