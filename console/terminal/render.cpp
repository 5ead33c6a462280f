// The renderer: the difference between two frames as terminal output.
#include "terminal/render.hpp"

#include <algorithm>
#include <array>
#include <cellkit/cp437.hpp>
#include <charconv>

#include "terminal/palette.hpp"

namespace cellkit::console::terminal {
namespace {

constexpr int default_colour = 16;
// Beyond this many unchanged cells a cursor jump is always cheaper than
// rewriting them, so the bridge is not even priced.
constexpr int max_bridge = 8;

// The UTF-8 of every glyph, worked out once: a full repaint appends 2000.
struct Glyph {
    std::array<char, 3> bytes;
    uint8_t size;
};
// Built at first use: the code page table lives in another file, and its
// initialisation is not ordered with this one's.
const std::array<Glyph, 256>& glyphs() {
    static const std::array<Glyph, 256> table = [] {
        std::array<Glyph, 256> t{};
        std::string s;
        for (int c = 0; c < 256; ++c) {
            s.clear();
            cp437::append_utf8(s, static_cast<uint8_t>(c));
            auto& g = t[static_cast<std::size_t>(c)];
            g.size = static_cast<uint8_t>(s.size());
            std::copy(s.begin(), s.end(), g.bytes.begin());
        }
        return t;
    }();
    return table;
}

// The colours and blink of a cell as SGR sets them.
struct Look {
    int fg, bg, blink;
};

void append_number(std::string& out, int n) {
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

Look look_of(uint8_t attribute, const RenderOptions& options) {
    Look l{attribute & 0x0F, (attribute >> 4) & 0x07, attribute >> 7};
    if (options.normal_in_terminal_colours && l.fg == 7 && l.bg == 0) l.fg = l.bg = default_colour;
    return l;
}

void append_colour(std::string& out, int colour, bool background, const RenderOptions& options) {
    if (colour == default_colour) {
        out += background ? "49" : "39";
    } else if (options.colours == Colours::rgb) {
        const auto c = palette::vga[static_cast<std::size_t>(colour)];
        out += background ? "48;2;" : "38;2;";
        append_number(out, c.r);
        out += ';';
        append_number(out, c.g);
        out += ';';
        append_number(out, c.b);
    } else {
        // Bright colours as 90..97 / 100..107 rather than bold, which many
        // terminals draw as a heavier font instead of a brighter colour.
        const int ansi = palette::ansi_index[static_cast<std::size_t>(colour)];
        const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        append_number(out, base + (ansi & 7));
    }
}

// SGR for the parts of the look that change.
void set_look(Pen& pen, Look l, const RenderOptions& options, std::string& out) {
    if (l.fg == pen.fg && l.bg == pen.bg && l.blink == pen.blink) return;
    out += "\x1b[";
    bool first = true;
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (l.fg != pen.fg) {
        separate();
        append_colour(out, l.fg, false, options);
    }
    if (l.bg != pen.bg) {
        separate();
        append_colour(out, l.bg, true, options);
    }
    if (l.blink != pen.blink) {
        separate();
        out += l.blink ? "5" : "25";
    }
    out += 'm';
    pen.fg = l.fg;
    pen.bg = l.bg;
    pen.blink = l.blink;
}

void put_cell(Pen& pen, int terminal_cols, uint16_t cell, const RenderOptions& options,
              std::string& out) {
    set_look(pen, look_of(static_cast<uint8_t>(cell >> 8), options), options, out);
    const Glyph& g = glyphs()[cell & 0xFF];
    out.append(g.bytes.data(), g.size);
    ++pen.col;
    // After the terminal's last column the cursor waits to wrap: its
    // position is no longer one that a relative move can start from.
    if (pen.col >= terminal_cols) pen.row = pen.col = -1;
}

void move_to(Pen& pen, int row, int col, std::string& out) {
    out += "\x1b[";
    if (row > 0 || col > 0) append_number(out, row + 1);
    if (col > 0) {
        out += ';';
        append_number(out, col + 1);
    }
    out += 'H';
    pen.row = row;
    pen.col = col;
}

// Gets the cursor to (row, col) of the current row, from the left: either by
// rewriting the unchanged cells between (when that is no longer than the
// jump) or by a cursor-forward.
void advance_to(Pen& pen, int terminal_cols, const Frame& want, int row, int col,
                const RenderOptions& options, std::string& out) {
    const int gap = col - pen.col;
    if (gap == 0) return;
    char jump[8] = "\x1b[";
    std::size_t jump_size = 2;
    if (gap > 1)
        jump_size = static_cast<std::size_t>(std::to_chars(jump + 2, jump + 6, gap).ptr - jump);
    jump[jump_size++] = 'C';
    if (gap <= max_bridge) {
        Pen trial = pen;
        const std::size_t mark = out.size();
        const auto base = static_cast<std::size_t>(row * cols);
        for (int c = pen.col; c < col; ++c)
            put_cell(trial, terminal_cols, want.cells[base + static_cast<std::size_t>(c)], options,
                     out);
        if (out.size() - mark <= jump_size) {
            pen = trial;
            return;
        }
        out.resize(mark);
    }
    out.append(jump, jump_size);
    pen.col = col;
}

bool cursor_shows(const Frame& f, Size size) {
    return f.cursor_visible() && f.cursor_row < size.rows && f.cursor_col < size.cols;
}

}  // namespace

int cursor_style(uint16_t shape) {
    const int first = (shape >> 8) & 0x1F;
    const int last = shape & 0x1F;
    const bool underline = first <= last && last - first <= 2 && first >= 4;
    return underline ? 3 : 1;
}

void render(Shown& shown, const Frame& want, Size size, const RenderOptions& options,
            std::string& out) {
    const bool full = !shown.known || shown.size != size || shown.options != options;
    const int draw_rows = std::clamp(size.rows, 0, rows);
    const int draw_cols = std::clamp(size.cols, 0, cols);
    const bool was_showing = !full && cursor_shows(shown.frame, size);
    const bool will_show = cursor_shows(want, size);

    const std::size_t start = out.size();
    out += "\x1b[?2026h";
    const std::size_t body = out.size();

    Pen& pen = shown.pen;
    shown.size = size;
    shown.options = options;
    if (full) {
        // Clear too: a grown terminal may hold old output beyond the screen.
        out += "\x1b[0m\x1b[2J";
        pen = Pen{default_colour, default_colour, 0, -1, -1};
    }
    // Hidden first, so that it does not wander over the cells being drawn.
    if (!will_show && (full || was_showing)) out += "\x1b[?25l";

    for (int r = 0; r < draw_rows; ++r) {
        const auto row_start = static_cast<std::size_t>(r * cols);
        if (!full &&
            std::equal(want.cells.begin() + row_start, want.cells.begin() + row_start + draw_cols,
                       shown.frame.cells.begin() + row_start))
            continue;
        for (int c = 0; c < draw_cols; ++c) {
            const auto i = static_cast<std::size_t>(r * cols + c);
            if (!full && shown.frame.cells[i] == want.cells[i]) continue;
            if (pen.row == r && pen.col >= 0 && pen.col <= c)
                advance_to(pen, size.cols, want, r, c, options, out);
            else
                move_to(pen, r, c, out);
            put_cell(pen, size.cols, want.cells[i], options, out);
        }
    }

    if (options.cursor_shape &&
        (full || cursor_style(shown.frame.cursor_shape) != cursor_style(want.cursor_shape))) {
        out += "\x1b[";
        append_number(out, cursor_style(want.cursor_shape));
        out += " q";
    }
    if (will_show) {
        if (pen.row != want.cursor_row || pen.col != want.cursor_col)
            move_to(pen, want.cursor_row, want.cursor_col, out);
        if (full || !was_showing) out += "\x1b[?25h";
    }

    shown.frame = want;
    shown.known = true;
    if (out.size() == body)
        out.resize(start);
    else
        out += "\x1b[?2026l";
}

}  // namespace cellkit::console::terminal
