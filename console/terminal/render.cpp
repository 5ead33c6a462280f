// The renderer: the difference between two frames as terminal output.
#include "terminal/render.hpp"

#include <algorithm>
#include <cellkit/cp437.hpp>
#include <charconv>

#include "terminal/palette.hpp"

namespace cellkit::console::terminal {
namespace {

constexpr int default_colour = 16;
// Beyond this many unchanged cells a cursor jump is always cheaper than
// rewriting them, so the bridge is not even priced.
constexpr int max_bridge = 8;

struct Pen {
    int fg, bg, blink;
};

void append_number(std::string& out, int n) {
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

Pen pen_for(uint8_t attribute, const RenderOptions& options) {
    Pen p{attribute & 0x0F, (attribute >> 4) & 0x07, attribute >> 7};
    if (options.normal_in_terminal_colours && p.fg == 7 && p.bg == 0) p.fg = p.bg = default_colour;
    return p;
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

// SGR for the parts of the pen that change.
void set_pen(Shown& s, Pen p, const RenderOptions& options, std::string& out) {
    if (p.fg == s.pen_fg && p.bg == s.pen_bg && p.blink == s.pen_blink) return;
    out += "\x1b[";
    bool first = true;
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (p.fg != s.pen_fg) {
        separate();
        append_colour(out, p.fg, false, options);
    }
    if (p.bg != s.pen_bg) {
        separate();
        append_colour(out, p.bg, true, options);
    }
    if (p.blink != s.pen_blink) {
        separate();
        out += p.blink ? "5" : "25";
    }
    out += 'm';
    s.pen_fg = p.fg;
    s.pen_bg = p.bg;
    s.pen_blink = p.blink;
}

void put_cell(Shown& s, uint16_t cell, const RenderOptions& options, std::string& out) {
    set_pen(s, pen_for(static_cast<uint8_t>(cell >> 8), options), options, out);
    cp437::append_utf8(out, static_cast<uint8_t>(cell & 0xFF));
    ++s.at_col;
    // After the terminal's last column the cursor waits to wrap: its
    // position is no longer one that a relative move can start from.
    if (s.at_col >= s.size.cols) s.at_row = s.at_col = -1;
}

void move_to(Shown& s, int row, int col, std::string& out) {
    out += "\x1b[";
    if (row > 0 || col > 0) append_number(out, row + 1);
    if (col > 0) {
        out += ';';
        append_number(out, col + 1);
    }
    out += 'H';
    s.at_row = row;
    s.at_col = col;
}

// Gets the cursor to (row, col) of the current row, from the left: either by
// rewriting the unchanged cells between (when that is no longer than the
// jump) or by a cursor-forward.
void advance_to(Shown& s, const Frame& want, int row, int col, const RenderOptions& options,
                std::string& out) {
    const int gap = col - s.at_col;
    if (gap == 0) return;
    std::string jump = "\x1b[";
    if (gap > 1) append_number(jump, gap);
    jump += 'C';
    if (gap <= max_bridge) {
        Shown trial = s;
        std::string bridge;
        const auto base = static_cast<std::size_t>(row * cols);
        for (int c = s.at_col; c < col; ++c)
            put_cell(trial, want.cells[base + static_cast<std::size_t>(c)], options, bridge);
        if (bridge.size() <= jump.size()) {
            out += bridge;
            s = trial;
            return;
        }
    }
    out += jump;
    s.at_col = col;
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

    Shown& s = shown;
    s.size = size;
    s.options = options;
    if (full) {
        // Clear too: a grown terminal may hold old output beyond the screen.
        out += "\x1b[0m\x1b[2J";
        s.pen_fg = s.pen_bg = default_colour;
        s.pen_blink = 0;
        s.at_row = s.at_col = -1;
    }
    // Hidden first, so that it does not wander over the cells being drawn.
    if (!will_show && (full || was_showing)) out += "\x1b[?25l";

    for (int r = 0; r < draw_rows; ++r) {
        const auto row_start = static_cast<std::size_t>(r * cols);
        if (!full &&
            std::equal(want.cells.begin() + row_start, want.cells.begin() + row_start + draw_cols,
                       s.frame.cells.begin() + row_start))
            continue;
        for (int c = 0; c < draw_cols; ++c) {
            const auto i = static_cast<std::size_t>(r * cols + c);
            if (!full && s.frame.cells[i] == want.cells[i]) continue;
            if (s.at_row == r && s.at_col >= 0 && s.at_col <= c)
                advance_to(s, want, r, c, options, out);
            else
                move_to(s, r, c, out);
            put_cell(s, want.cells[i], options, out);
        }
    }

    if (options.cursor_shape &&
        (full || cursor_style(s.frame.cursor_shape) != cursor_style(want.cursor_shape))) {
        out += "\x1b[";
        append_number(out, cursor_style(want.cursor_shape));
        out += " q";
    }
    if (will_show) {
        if (s.at_row != want.cursor_row || s.at_col != want.cursor_col)
            move_to(s, want.cursor_row, want.cursor_col, out);
        if (full || !was_showing) out += "\x1b[?25h";
    }

    s.frame = want;
    s.known = true;
    if (out.size() == body)
        out.resize(start);
    else
        out += "\x1b[?2026l";
}

}  // namespace cellkit::console::terminal
