// The shortest escape sequences for what a renderer does to an xterm-like
// terminal: set its pen (SGR), move its cursor, write a glyph. Shared by the
// renderer and by the cost model that prices frames against the fewest bytes;
// the tty's modes and start-up questions are named here too.
#pragma once

#include <cellkit/constants.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terminal/output/pen.hpp"
#include "terminal/output/render_options.hpp"

namespace cellkit::console::terminal::seq {

// The fixed sequences, each named once: what the renderer sends and what
// its pricing counts are the same bytes.
inline constexpr std::string_view csi = "\x1b[";
inline constexpr std::string_view clear_screen = "\x1b[2J";    // ED 2
inline constexpr std::string_view erase_row_end = "\x1b[K";    // EL: to the end of the row
inline constexpr std::string_view hide_cursor = "\x1b[?25l";   // DECTCEM off
inline constexpr std::string_view show_cursor = "\x1b[?25h";   // DECTCEM on
inline constexpr std::string_view sync_begin = "\x1b[?2026h";  // synchronized output: hold
inline constexpr std::string_view sync_end = "\x1b[?2026l";    // and show what was held

// DECSCUSR (CSI Ps SP q) for the cursor styles 0..6; any other number
// (a terminal's answer, say) gets style 0, the terminal's own cursor.
inline constexpr std::array<std::string_view, 7> cursor_styles = {
    "\x1b[0 q", "\x1b[1 q", "\x1b[2 q", "\x1b[3 q", "\x1b[4 q", "\x1b[5 q", "\x1b[6 q"};
constexpr std::string_view cursor_style_sequence(int style) {
    return style >= 0 && style < static_cast<int>(cursor_styles.size())
               ? cursor_styles[static_cast<std::size_t>(style)]
               : cursor_styles[0];
}

// A cell's blink bit: its attribute's, in the high byte.
inline constexpr uint16_t cell_blink = ATTR_BLINK << 8;

// Codes 0 and 32 both show as a blank, whose foreground colour is invisible.
constexpr bool is_blank(uint16_t cell) { return (cell & 0xFF) == 0 || (cell & 0xFF) == ' '; }

// What a cell needs of the pen: colours as the options map them, and fg
// Colour::any for a blank. Inline: the renderer asks it of every cell it
// compares.
inline Attrs attrs_of(uint16_t cell, const RenderOptions& options) {
    const int attribute = cell >> 8;
    Attrs a{pc_colour(attribute & ATTR_FOREGROUND),
            pc_colour((attribute & ATTR_BACKGROUND) >> ATTR_BACKGROUND_SHIFT),
            (attribute & ATTR_BLINK) != 0 ? Blink::on : Blink::off};
    if (options.normal_in_terminal_colours &&
        (attribute & (ATTR_FOREGROUND | ATTR_BACKGROUND)) == ATTR_NORMAL)
        a.fg = a.bg = Colour::terminal;
    if (is_blank(cell)) a.fg = Colour::any;
    return a;
}

// Whether two cells look the same on the terminal: the same glyph, the same
// background and blink, and the same foreground unless both are blank.
inline bool same_look(uint16_t a, uint16_t b, const RenderOptions& options) {
    if (a == b) return true;
    const bool blank = is_blank(a);
    if (blank != is_blank(b) || (!blank && (a & 0xFF) != (b & 0xFF))) return false;
    return attrs_of(a, options) == attrs_of(b, options);
}

// The look of a blank erased (ECH, EL, ED, IL, DL) with a pen of
// background bg: erase keeps the background and nothing else.
inline bool looks_erased(uint16_t cell, Colour bg, const RenderOptions& options) {
    if (!is_blank(cell) || (cell & cell_blink) != 0) return false;
    return attrs_of(cell, options).bg == bg;
}

// Whether a pen already has what a cell needs.
inline bool has(const Attrs& pen, const Attrs& want) {
    return (want.fg == Colour::any || want.fg == pen.fg) && want.bg == pen.bg &&
           want.blink == pen.blink;
}

// A buffer for one sequence: the longest SGR (reset, two 24-bit colours,
// blink) and the longest cursor move fit.
struct Buf {
    std::array<char, 64> bytes;  // only the first `size` are set
    std::size_t size = 0;
};

// The shorter of an incremental SGR and one from a reset ("ESC[0;...m")
// that takes pen to want (fg Colour::any is left as the pen has it);
// nothing when the pen already has it. Updates pen.
Buf sgr(Attrs& pen, Attrs want, const RenderOptions& options);

// The shortest of CUP, CHA, VPA, CUU/CUD/CUF/CUB, CR, LF and BS, alone or
// combined, that takes the cursor from `from` to (row, col), 0-based, on a
// terminal of `rows` rows. LF is used only to rows above the last, so it never
// scrolls; from a waiting wrap only absolute columns and CR are used.
Buf move(Place from, int row, int col);

// UTF-8 of the glyph of a cell's character in a code page (437 for a page
// not supported); a page's 256 glyphs lie in code order from &glyph(0, page).
struct Glyph {
    std::array<char, 3> bytes;
    uint8_t size;
};
const Glyph& glyph(uint16_t cell, int codepage);

// Decimal digits of n >= 0.
constexpr std::size_t digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4; }

// Bytes of `ESC [ n X` (ECH, n omitted when 1), the line insert/delete
// `ESC [ n L` / `ESC [ n M` and the counted cursor moves: CSI, the count,
// the final byte.
constexpr std::size_t count_sequence(int n) { return csi.size() + (n == 1 ? 0 : digits(n)) + 1; }

// The bytes of `ESC [ n final` for n >= 1, n omitted when 1: ECH ('X'), the
// line inserts and deletes ('L', 'M'); count_sequence(n) of them.
Buf counted(int n, char final);

// The modes the tty sets while it holds the terminal and clears when it
// gives it back (tty.cpp builds its enter and leave sequences from these,
// their lengths the views'), and the questions it asks at the start.
//
// Button presses and releases with the wheel (1000), reported in the SGR
// form (1006): without 1006 a terminal would use the older encoding, which
// cannot say columns past 223 and which the decoder drops. The encoding
// goes on before the reports and off after them, so that no click between
// the two comes in the old form.
inline constexpr std::string_view mouse_on = "\x1b[?1006h\x1b[?1000h";
inline constexpr std::string_view mouse_off = "\x1b[?1000l\x1b[?1006l";
// The keypad in application mode (DECKPAM), and back in the normal mode a
// shell expects. Only inside tmux, which sends keypad Enter as LF (Ctrl+J,
// Ctrl+Enter's code) otherwise and as SS3 M in this mode. Nowhere else:
// PuTTY and the Linux console turn their keypad's NumLock, /, * and - into
// SS3 P..S in this mode, the bytes of F1..F4, so that typing a minus would
// end a form; rxvt-unicode, mlterm and st send their keypad's arrows as the
// digits' SS3 forms. tmux keeps the outer terminal's keypad to itself.
inline constexpr std::string_view keypad_on = "\x1b=";
inline constexpr std::string_view keypad_off = "\x1b>";
// The rest of the modes, and the questions.
inline constexpr std::string_view alternate_screen_on = "\x1b[?1049h";
inline constexpr std::string_view alternate_screen_off = "\x1b[?1049l";
inline constexpr std::string_view bracketed_paste_on = "\x1b[?2004h";
inline constexpr std::string_view bracketed_paste_off = "\x1b[?2004l";
// kitty's keyboard protocol with flags 1: escape codes told apart.
inline constexpr std::string_view kitty_keyboard_push = "\x1b[>1u";
inline constexpr std::string_view kitty_keyboard_pop = "\x1b[<u";
inline constexpr std::string_view modify_other_keys_on = "\x1b[>4;2m";
inline constexpr std::string_view modify_other_keys_off = "\x1b[>4m";
inline constexpr std::string_view reset_attributes = "\x1b[0m";
inline constexpr std::string_view cursor_home = "\x1b[H";
inline constexpr std::string_view ask_kitty_keyboard = "\x1b[?u";
inline constexpr std::string_view ask_cursor_style = "\x1bP$q q\x1b\\";  // DECRQSS for DECSCUSR
inline constexpr std::string_view ask_synchronized = "\x1b[?2026$p";     // DECRQM for mode 2026
inline constexpr std::string_view ask_attributes = "\x1b[c";             // DA1

}  // namespace cellkit::console::terminal::seq
