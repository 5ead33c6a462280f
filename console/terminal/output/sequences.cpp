// The shortest SGR and cursor-move sequences, and the glyphs' UTF-8.
#include "terminal/output/sequences.hpp"

#include <algorithm>
#include <cellkit/codepage.hpp>
#include <charconv>
#include <string>
#include <string_view>

#include "terminal/output/palette.hpp"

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

void put_colour(Buf& b, Colour colour, bool background, const RenderOptions& options) {
    if (colour == Colour::terminal) {
        put(b, background ? "49" : "39");
    } else if (options.colours == Colours::rgb) {
        const auto c = palette::vga[static_cast<std::size_t>(number(colour))];
        put(b, background ? "48;2;" : "38;2;");
        put_number(b, c.r);
        put(b, ";");
        put_number(b, c.g);
        put(b, ";");
        put_number(b, c.b);
    } else {
        // Bright colours as 90..97 / 100..107 rather than bold, which many
        // terminals draw as a heavier font instead of a brighter colour.
        const int ansi = palette::ansi_index[static_cast<std::size_t>(number(colour))];
        const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        put_number(b, base + (ansi & 7));
    }
}

// One SGR from `from` (a pen, possibly just reset) to `want`.
Buf sgr_from(Attrs from, Attrs want, bool reset, const RenderOptions& options) {
    Buf b;
    put(b, csi);
    bool first = true;
    auto separate = [&] {
        if (!first) put(b, ";");
        first = false;
    };
    if (reset) {
        put(b, "0");
        first = false;
    }
    if (want.fg != Colour::any && want.fg != from.fg) {
        separate();
        put_colour(b, want.fg, false, options);
    }
    if (want.bg != from.bg) {
        separate();
        put_colour(b, want.bg, true, options);
    }
    if (want.blink != from.blink) {
        separate();
        put(b, want.blink == Blink::on ? "5" : "25");
    }
    put(b, "m");
    return b;
}

// The glyphs of each code page, built at first use.
const std::array<std::array<Glyph, 256>, codepage::supported.size()>& glyph_tables() {
    static const auto tables = [] {
        std::array<std::array<Glyph, 256>, codepage::supported.size()> t{};
        std::string s;
        for (std::size_t p = 0; p < t.size(); ++p) {
            const auto& unicode = codepage::to_unicode(codepage::supported[p]);
            for (std::size_t c = 0; c < 256; ++c) {
                s.clear();
                codepage::append_utf8(s, unicode[c]);
                t[p][c].size = static_cast<uint8_t>(s.size());
                std::copy(s.begin(), s.end(), t[p][c].bytes.begin());
            }
        }
        return t;
    }();
    return tables;
}

void put_csi(Buf& b, int n, char final) {
    put(b, csi);
    if (n != 1) put_number(b, n);
    b.bytes[b.size++] = final;
}

// CUP: CSI, the row and `;` column (each left out when 1), H.
std::size_t cup_size(int row, int col) {
    std::size_t n = csi.size() + 1;
    if (row > 0 || col > 0) n += digits(row + 1);
    if (col > 0) n += 1 + digits(col + 1);
    return n;
}

void put_cup(Buf& b, int row, int col) {
    put(b, csi);
    if (row > 0 || col > 0) put_number(b, row + 1);
    if (col > 0) {
        put(b, ";");
        put_number(b, col + 1);
    }
    put(b, "H");
}

// The one-byte moves: a row down (never from the last row, so it never
// scrolls), to column 1, a column left.
constexpr std::string_view line_feed = "\n";
constexpr std::string_view carriage_return = "\r";
constexpr std::string_view backspace = "\b";

// Repeats of a one-byte move are only worth it for a few cells.
constexpr int max_repeat = 4;

// One part of a move, priced before anything is written.
struct Step {
    enum class Kind : uint8_t { none, vpa, down, up, lf, cr, cha, forward, back, bs, cr_forward };
    Kind kind = Kind::none;
    int n = 0;
    std::size_t size = 0;
};

// Vertical only, the column kept.
Step vertical(int from, int to) {
    const int d = to - from;
    if (d == 0) return {};
    Step best{Step::Kind::vpa, to + 1, count_sequence(to + 1)};
    const int k = d > 0 ? d : -d;
    if (count_sequence(k) < best.size)
        best = {d > 0 ? Step::Kind::down : Step::Kind::up, k, count_sequence(k)};
    if (d > 0 && d <= max_repeat && static_cast<std::size_t>(d) < best.size)
        best = {Step::Kind::lf, d, d * line_feed.size()};
    return best;
}

// Horizontal only, the row kept; from < 0: the column is not known.
Step horizontal(int from, int to) {
    if (from == to) return {};
    if (to == 0) return {Step::Kind::cr, 0, carriage_return.size()};
    Step best{Step::Kind::cha, to + 1, count_sequence(to + 1)};
    if (from < 0) return best;
    const int d = to - from;
    const int k = d > 0 ? d : -d;
    if (count_sequence(k) < best.size)
        best = {d > 0 ? Step::Kind::forward : Step::Kind::back, k, count_sequence(k)};
    if (d < 0 && k <= max_repeat && static_cast<std::size_t>(k) < best.size)
        best = {Step::Kind::bs, k, k * backspace.size()};
    if (from > 0 && carriage_return.size() + count_sequence(to) < best.size)
        best = {Step::Kind::cr_forward, to, carriage_return.size() + count_sequence(to)};
    return best;
}

void put_step(Buf& b, const Step& s) {
    switch (s.kind) {
        case Step::Kind::none:
            break;
        case Step::Kind::vpa:
            put_csi(b, s.n, 'd');
            break;
        case Step::Kind::down:
            put_csi(b, s.n, 'B');
            break;
        case Step::Kind::up:
            put_csi(b, s.n, 'A');
            break;
        case Step::Kind::lf:
            for (int i = 0; i < s.n; ++i) put(b, line_feed);
            break;
        case Step::Kind::cr:
            put(b, carriage_return);
            break;
        case Step::Kind::cha:
            put_csi(b, s.n, 'G');
            break;
        case Step::Kind::forward:
            put_csi(b, s.n, 'C');
            break;
        case Step::Kind::back:
            put_csi(b, s.n, 'D');
            break;
        case Step::Kind::bs:
            for (int i = 0; i < s.n; ++i) put(b, backspace);
            break;
        case Step::Kind::cr_forward:
            put(b, carriage_return);
            put_csi(b, s.n, 'C');
            break;
    }
}

}  // namespace

Buf sgr(Attrs& pen, Attrs want, const RenderOptions& options) {
    if (has(pen, want)) {
        Buf none;
        none.size = 0;
        return none;
    }
    const Buf step = sgr_from(pen, want, false, options);
    const Buf reset =
        sgr_from({Colour::terminal, Colour::terminal, Blink::off}, want, true, options);
    const bool use_reset = reset.size < step.size;
    if (want.fg != Colour::any)
        pen.fg = want.fg;
    else if (use_reset)
        pen.fg = Colour::terminal;
    pen.bg = want.bg;
    pen.blink = want.blink;
    return use_reset ? reset : step;
}

Buf move(Place from, int row, int col) {
    Buf b;
    const std::size_t cup = cup_size(row, col);
    if (from.row >= 0) {
        Step first, second;
        if (from.col < 0 || from.wrap) {
            // Only the row is known: an absolute column first, then up or down.
            first = horizontal(unknown, col);
            // libvterm keeps a wrap waiting across a CR that does not move
            // the cursor (a terminal one column wide): CHA ends it.
            if (from.wrap && from.col == 0 && first.kind == Step::Kind::cr)
                first = {Step::Kind::cha, 1, count_sequence(1)};
            second = vertical(from.row, row);
        } else {
            if (from.row == row && from.col == col) return b;
            first = vertical(from.row, row);
            second = horizontal(from.col, col);
        }
        if (first.size + second.size < cup) {
            put_step(b, first);
            put_step(b, second);
            return b;
        }
    }
    put_cup(b, row, col);
    return b;
}

const Glyph& glyph(uint16_t cell, int codepage) {
    const auto& pages = codepage::supported;
    const auto p =
        static_cast<std::size_t>(std::find(pages.begin(), pages.end(), codepage) - pages.begin());
    return glyph_tables()[p < pages.size() ? p : 0][cell & 0xFF];
}

Buf counted(int n, char final) {
    Buf b;
    put_csi(b, n, final);
    return b;
}

}  // namespace cellkit::console::terminal::seq
