// A terminal emulator in the test process (libvterm): feed it a program's
// output, then read its cells, cursor and modes, and the replies it owes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace cellkit::e2e {

struct Colour {
    enum class Kind : uint8_t { terminal_default, indexed, rgb };
    Kind kind = Kind::terminal_default;
    uint8_t index = 0;            // Kind::indexed: the ANSI palette index (SGR 34 is 4, 94 is 12)
    uint8_t r = 0, g = 0, b = 0;  // Kind::rgb
    // The PC colour number (0 black .. 15 white) this colour stands for: the
    // ANSI index mapped back, or the exact VGA colour; -1 for the
    // terminal's default colour or an RGB value outside the VGA palette.
    int pc() const;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Cell {
    char32_t ch = U' ';  // the code point shown (U' ' for an empty cell)
    Colour fg, bg;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
};

struct Cursor {
    int row = 0, col = 0;  // 0-based
    bool visible = true;
    int shape = 0;  // 0 unset, 1 block, 2 underline, 3 bar (VTERM_PROP_CURSORSHAPE)
    bool blink = true;
};

class VtermScreen {
public:
    VtermScreen(int rows, int cols);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    // Output of the program, as a terminal receives it.
    void feed(std::string_view bytes);
    // What the terminal answers to queries in what was fed (DA1, cursor
    // reports, DECRQSS; CSI ? u too when `kitty` is on), taken once.
    std::string take_replies();
    void resize(int rows, int cols);

    // Answer the kitty keyboard query (CSI ? u) as a terminal with that
    // protocol does; libvterm itself does not know it.
    void set_kitty(bool on) { kitty_ = on; }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    Cell cell(int col, int row) const;    // 0-based
    std::string row_text(int row) const;  // UTF-8, trailing blanks kept
    Cursor cursor() const;
    bool alternate_screen() const { return altscreen_; }
    bool bracketed_paste() const { return paste_; }
    int keyboard_flags_pushed() const { return kitty_depth_; }  // CSI > u pushes minus CSI < u pops
    int modify_other_keys() const { return modify_other_keys_; }   // last CSI > 4;n m
    bool application_keypad() const { return keypad_; }            // ESC = on, ESC > off
    bool application_cursor_keys() const { return cursor_keys_; }  // CSI ? 1 h on, l off
    int bells() const { return bells_; }
    // Mouse reporting as the program last asked for it: libvterm's mode
    // (0 none, 1 clicks, 2 with drags, 3 with all motion) and the SGR
    // encoding (mode 1006).
    int mouse_mode() const { return mouse_mode_; }
    bool sgr_mouse() const { return sgr_mouse_; }
    // What this terminal sends for a press or release of a mouse button (1
    // left, 2 middle, 3 right, 4 and 5 the wheel) on a cell (0-based), in
    // the encoding the program asked for; nothing while it reports no mouse.
    std::string mouse(int col, int row, int button, bool pressed);

private:
    friend struct VtermCallbacks;
    enum class Scan : uint8_t { ground, escape, csi };
    void csi_seen();
    void drain();
    Scan scan_ = Scan::ground;
    std::string seq_;  // parameters, intermediates and final byte of the CSI being read
    VTerm* vt_;
    VTermScreen* screen_;
    int rows_, cols_;
    std::string replies_;
    bool kitty_ = false;
    bool altscreen_ = false;
    bool paste_ = false;
    bool visible_ = true;
    bool blink_ = true;
    int shape_ = 0;
    int kitty_depth_ = 0;
    int modify_other_keys_ = 0;
    bool keypad_ = false;
    bool cursor_keys_ = false;
    int bells_ = 0;
    int mouse_mode_ = 0;
    bool sgr_mouse_ = false;
};

// UTF-8 of one code point.
std::string utf8(char32_t c);

}  // namespace cellkit::e2e
