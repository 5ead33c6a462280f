// The terminal's pen as the renderer tracks it: the SGR state it draws with
// and where its cursor stands, each part possibly not known.
#pragma once

#include <cstdint>

namespace cellkit::console::terminal {
namespace seq {

// A colour of the pen, or one a cell needs of it: a PC colour by its
// attribute number 0..15 (pc_colour), or one of the values named here.
enum class Colour : int8_t {
    any = -2,       // wanted only: a blank's foreground, which does not show
    unknown = -1,   // not known to the renderer
    terminal = 16,  // SGR 39 / 49: the terminal's own colour
};
constexpr Colour pc_colour(int n) { return static_cast<Colour>(n); }  // n in 0..15
// The attribute number of a PC colour; 16 for the terminal's own.
constexpr int number(Colour c) { return static_cast<int>(c); }
// A PC colour or the terminal's own: one a pen can have.
constexpr bool known(Colour c) { return number(c) >= 0; }

enum class Blink : int8_t { unknown = -1, off = 0, on = 1 };

// The SGR state of a pen, or the part of it a cell needs.
struct Attrs {
    Colour fg = Colour::unknown;  // (wanted) Colour::any: whatever the pen has
    Colour bg = Colour::unknown;
    Blink blink = Blink::unknown;
    friend bool operator==(const Attrs&, const Attrs&) = default;
};

// A row or column not known to the renderer.
inline constexpr int unknown = -1;

// Where the terminal's cursor is, as far as the renderer knows.
struct Place {
    int row = unknown;
    int col = unknown;  // unknown with a known row: the row is known, the column not
    // After a glyph in the terminal's last column (`col`, when known) the
    // cursor waits to wrap: no relative move may start from there.
    bool wrap = false;
};

}  // namespace seq

// The terminal's drawing state: its SGR colours and where its cursor stands.
struct Pen {
    seq::Attrs attrs;
    seq::Place place;
};

}  // namespace cellkit::console::terminal
