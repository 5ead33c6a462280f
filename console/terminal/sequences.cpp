// The shortest SGR and cursor-move sequences, and the glyphs' UTF-8.
#include "terminal/sequences.hpp"

#include <algorithm>
#include <cellkit/cp437.hpp>
#include <charconv>
#include <string>
#include <string_view>

#include "terminal/palette.hpp"

namespace cellkit::console::terminal::seq {
namespace {

void put(Buf& b, std::string_view s) {
    const std::size_t n = std::min(s.size(), b.bytes.size() - b.size);
    std::copy_n(s.data(), n, b.bytes.data() + b.size);
    b.size += n;
}

void put_number(Buf& b, int n) {
    const auto r = std::to_chars(b.bytes.data() + b.size, b.bytes.data() + b.bytes.size(), n);
    b.size = static_cast<std::size_t>(r.ptr - b.bytes.data());
}

void put_colour(Buf& b, int colour, bool background, const RenderOptions& options) {
    if (colour == default_colour) {
        put(b, background ? "49" : "39");
    } else if (options.colours == Colours::rgb) {
        const auto c = palette::vga[static_cast<std::size_t>(colour)];
        put(b, background ? "48;2;" : "38;2;");
        put_number(b, c.r);
        put(b, ";");
        put_number(b, c.g);
        put(b, ";");
        put_number(b, c.b);
    } else {
        // Bright colours as 90..97 / 100..107 rather than bold, which many
        // terminals draw as a heavier font instead of a brighter colour.
        const int ansi = palette::ansi_index[static_cast<std::size_t>(colour)];
        const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        put_number(b, base + (ansi & 7));
    }
}

// One SGR from `from` (a pen, possibly just reset) to `want`.
Buf sgr_from(Attrs from, Attrs want, bool reset, const RenderOptions& options) {
    Buf b;
    put(b, "\x1b[");
    bool first = true;
    auto separate = [&] {
        if (!first) put(b, ";");
        first = false;
    };
    if (reset) {
        put(b, "0");
        first = false;
    }
    if (want.fg != any && want.fg != from.fg) {
        separate();
        put_colour(b, want.fg, false, options);
    }
    if (want.bg != from.bg) {
        separate();
        put_colour(b, want.bg, true, options);
    }
    if (want.blink != from.blink) {
        separate();
        put(b, want.blink ? "5" : "25");
    }
    put(b, "m");
    return b;
}

const std::array<Glyph, 256>& glyphs() {
    // Built at first use: the code page table lives in another file, and its
    // initialisation is not ordered with this one's.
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

void put_csi(Buf& b, int n, char final, int omit_when = 1) {
    put(b, "\x1b[");
    if (n != omit_when) put_number(b, n);
    b.bytes[b.size++] = final;
}

void keep_shorter(Buf& best, const Buf& candidate) {
    if (candidate.size < best.size) best = candidate;
}

Buf cup(int row, int col) {
    Buf b;
    put(b, "\x1b[");
    if (row > 0 || col > 0) put_number(b, row + 1);
    if (col > 0) {
        put(b, ";");
        put_number(b, col + 1);
    }
    put(b, "H");
    return b;
}

// Repeats of a one-byte move are only worth it for a few cells.
constexpr int max_repeat = 4;

// Vertical only, the column kept.
Buf vertical(int from, int to) {
    Buf best;
    const int d = to - from;
    if (d == 0) return best;
    best.size = best.bytes.size();
    Buf b;
    put_csi(b, to + 1, 'd');  // VPA
    keep_shorter(best, b);
    b = {};
    put_csi(b, d > 0 ? d : -d, d > 0 ? 'B' : 'A');
    keep_shorter(best, b);
    if (d > 0 && d <= max_repeat) {
        b = {};
        for (int i = 0; i < d; ++i) put(b, "\n");
        keep_shorter(best, b);
    }
    return best;
}

// Horizontal only, the row kept; from < 0: the column is not known.
Buf horizontal(int from, int to) {
    Buf best;
    if (from == to) return best;
    if (to == 0) {
        put(best, "\r");
        return best;
    }
    best = {};
    put_csi(best, to + 1, 'G');  // CHA
    if (from < 0) return best;
    const int d = to - from;
    Buf b;
    put_csi(b, d > 0 ? d : -d, d > 0 ? 'C' : 'D');
    keep_shorter(best, b);
    if (d < 0 && -d <= max_repeat) {
        b = {};
        for (int i = 0; i < -d; ++i) put(b, "\b");
        keep_shorter(best, b);
    }
    if (from > 0) {
        b = {};
        put(b, "\r");
        const Buf forward = horizontal(0, to);
        put(b, std::string_view(forward.bytes.data(), forward.size));
        keep_shorter(best, b);
    }
    return best;
}

Buf joined(const Buf& a, const Buf& b) {
    Buf r = a;
    put(r, std::string_view(b.bytes.data(), b.size));
    return r;
}

}  // namespace

Attrs attrs_of(uint16_t cell, const RenderOptions& options) {
    const int attribute = cell >> 8;
    Attrs a{attribute & 0x0F, (attribute >> 4) & 0x07, attribute >> 7};
    if (options.normal_in_terminal_colours && a.fg == 7 && a.bg == 0) a.fg = a.bg = default_colour;
    if (is_blank(cell)) a.fg = any;
    return a;
}

bool same_look(uint16_t a, uint16_t b, const RenderOptions& options) {
    if (a == b) return true;
    const bool blank = is_blank(a);
    if (blank != is_blank(b) || (!blank && (a & 0xFF) != (b & 0xFF))) return false;
    return attrs_of(a, options) == attrs_of(b, options);
}

bool looks_erased(uint16_t cell, int bg, const RenderOptions& options) {
    if (!is_blank(cell)) return false;
    const Attrs a = attrs_of(cell, options);
    return a.bg == bg && a.blink == 0;
}

Buf sgr(Attrs& pen, Attrs want, const RenderOptions& options) {
    const bool fg_ok = want.fg == any || want.fg == pen.fg;
    if (fg_ok && want.bg == pen.bg && want.blink == pen.blink) return {};
    const Buf step = sgr_from(pen, want, false, options);
    const Buf reset = sgr_from({default_colour, default_colour, 0}, want, true, options);
    const bool use_reset = reset.size < step.size;
    if (want.fg != any)
        pen.fg = want.fg;
    else if (use_reset)
        pen.fg = default_colour;
    pen.bg = want.bg;
    pen.blink = want.blink;
    return use_reset ? reset : step;
}

Buf move(Place from, int row, int col) {
    Buf best = cup(row, col);
    if (from.row < 0) return best;
    if (from.col < 0 || from.wrap) {
        // Only the row is known: an absolute column first, then up or down.
        keep_shorter(best, joined(horizontal(unknown, col), vertical(from.row, row)));
        return best;
    }
    if (from.row == row && from.col == col) return {};
    keep_shorter(best, joined(vertical(from.row, row), horizontal(from.col, col)));
    return best;
}

const Glyph& glyph(uint16_t cell) { return glyphs()[cell & 0xFF]; }

}  // namespace cellkit::console::terminal::seq
