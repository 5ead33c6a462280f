// Parsing a captured terminal screen back into a frame of PC cells.
#include "capture.hpp"

#include <algorithm>
#include <array>
#include <cellkit/codepage.hpp>
#include <climits>
#include <string>
#include <vector>

#include "terminal/output/palette.hpp"

namespace cellkit::pictures {

namespace {

namespace palette = console::terminal::palette;

// The PC colour shown as ANSI colour a.
int pc_from_ansi(int a) {
    for (int pc = 0; pc < 16; ++pc)
        if (palette::ansi_index[static_cast<std::size_t>(pc)] == a) return pc;
    return 7;
}

int nearest_vga(int r, int g, int b) {
    int best = 0, best_distance = INT_MAX;
    for (int pc = 0; pc < 16; ++pc) {
        const palette::Rgb c = palette::vga[static_cast<std::size_t>(pc)];
        const int d = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
        if (d < best_distance) best = pc, best_distance = d;
    }
    return best;
}

// The xterm 256-colour cube and grey ramp, as RGB.
int from_256(int n) {
    if (n < 0 || n > 255) return 7;
    if (n < 16) return pc_from_ansi(n);
    if (n < 232) {
        static constexpr int level[6] = {0, 95, 135, 175, 215, 255};
        n -= 16;
        return nearest_vga(level[n / 36], level[n / 6 % 6], level[n % 6]);
    }
    const int grey = 8 + 10 * (n - 232);
    return nearest_vga(grey, grey, grey);
}

struct Pen {
    int fg = 7, bg = 0;
    bool blink = false;
    uint8_t attr() const { return static_cast<uint8_t>((blink ? 0x80 : 0) | (bg & 7) << 4 | fg); }
};

// An extended colour (38/48 ;5;n or ;2;r;g;b) from p[i]; moves i past it.
int extended_colour(const std::vector<int>& p, std::size_t& i, int current) {
    if (i + 2 < p.size() && p[i + 1] == 5) {
        i += 2;
        return from_256(p[i]);
    }
    if (i + 4 < p.size() && p[i + 1] == 2) {
        i += 4;
        return nearest_vga(p[i - 2], p[i - 1], p[i]);
    }
    i = p.size();  // malformed: the rest of the escape is ignored
    return current;
}

void apply_sgr(Pen& pen, std::vector<int> p) {
    if (p.empty()) p.push_back(0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        if (n == 0) {
            pen = Pen{};
        } else if (n == 5) {
            pen.blink = true;
        } else if (n == 25) {
            pen.blink = false;
        } else if (n >= 30 && n <= 37) {
            pen.fg = pc_from_ansi(n - 30);
        } else if (n >= 90 && n <= 97) {
            pen.fg = pc_from_ansi(n - 90 + 8);
        } else if (n >= 40 && n <= 47) {
            pen.bg = pc_from_ansi(n - 40);
        } else if (n >= 100 && n <= 107) {
            pen.bg = pc_from_ansi(n - 100 + 8);
        } else if (n == 39) {
            pen.fg = 7;
        } else if (n == 49) {
            pen.bg = 0;
        } else if (n == 38) {
            pen.fg = extended_colour(p, i, pen.fg);
        } else if (n == 48) {
            pen.bg = extended_colour(p, i, pen.bg);
        }
    }
}

// The code point of the UTF-8 sequence at s[i]; moves i past it. An invalid
// byte is one replacement character.
char32_t next_utf8(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && b < 0xC0) return U'\uFFFD';
    char32_t u = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    for (; extra > 0; --extra) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
        u = u << 6 | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return u;
}

// The code page that has the most of the glyphs (437 first on a tie).
int best_codepage(const std::vector<char32_t>& glyphs) {
    int best = codepage::supported[0];
    std::size_t fewest = SIZE_MAX;
    for (const int page : codepage::supported) {
        const auto missing =
            static_cast<std::size_t>(std::count_if(glyphs.begin(), glyphs.end(), [&](char32_t u) {
                return !codepage::from_unicode(page, u);
            }));
        if (missing < fewest) best = page, fewest = missing;
    }
    return best;
}

}  // namespace

console::Frame frame_from_capture(std::string_view text, int page, console::Size size) {
    std::vector<char32_t> glyphs(console::Frame::area(size), U' ');
    console::Frame f(size);
    std::fill(f.cells.begin(), f.cells.end(), 0x0720);
    f.cursor_row = size.rows;
    Pen pen;
    int row = 0, col = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++row, col = 0, ++i;
            continue;
        }
        if (c == '\x1b') {
            ++i;
            if (i < text.size() && text[i] == '[') {
                ++i;
                std::vector<int> params;
                std::string number;
                while (i < text.size() && text[i] >= 0x30 && text[i] <= 0x3F) {
                    if (text[i] == ';' || text[i] == ':') {
                        params.push_back(number.empty() ? 0 : std::stoi(number.substr(0, 6)));
                        number.clear();
                    } else if (text[i] >= '0' && text[i] <= '9') {
                        number += text[i];
                    }
                    ++i;
                }
                if (!number.empty() || !params.empty())
                    params.push_back(number.empty() ? 0 : std::stoi(number.substr(0, 6)));
                while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) ++i;
                if (i < text.size() && text[i] == 'm') apply_sgr(pen, params);
                if (i < text.size()) ++i;
            } else if (i < text.size() &&
                       std::string_view("]P_^X").find(text[i]) != std::string_view::npos) {
                // A string (OSC, DCS, ...) runs to BEL or ST.
                while (i < text.size() && text[i] != '\x07' &&
                       !(text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '\\'))
                    ++i;
                i += i < text.size() && text[i] == '\x1b' ? 2 : 1;
            } else if (i < text.size()) {
                ++i;  // a two-byte escape
            }
            continue;
        }
        const char32_t u = next_utf8(text, i);
        if (u < 0x20) continue;  // other control characters take no cell
        if (row < size.rows && col < size.cols) {
            const std::size_t at = f.index(col, row);
            glyphs[at] = u;
            f.cells[at] = static_cast<uint16_t>(pen.attr() << 8 | ' ');
        }
        ++col;
    }
    f.codepage = static_cast<uint16_t>(codepage::is_supported(page) ? page : best_codepage(glyphs));
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        f.cells[i] = static_cast<uint16_t>(
            (f.cells[i] & 0xFF00) | codepage::from_unicode(f.codepage, glyphs[i]).value_or('?'));
    return f;
}

}  // namespace cellkit::pictures
