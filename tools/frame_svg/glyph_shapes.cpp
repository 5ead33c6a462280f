// Box drawing and block characters of code page 437 as rectangles in a
// 9x16-pixel cell: lines meet at the cell's centre and run to its edges.
#include "glyph_shapes.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "frame_svg.hpp"

namespace cellkit::pictures {

namespace {

constexpr double w = cell_width, h = cell_height;
constexpr double cx = w / 2, cy = h / 2;
constexpr double single = 2;  // thickness of a single line
constexpr double dbl = 1.5;   // thickness of each line of a double one
constexpr double gap = 2;     // a double line's two lines lie this far from the centre
constexpr double half_s = single / 2, half_d = dbl / 2;

// Arms of 0xB3..0xDA, up, right, down, left: 0 none, 1 single, 2 double.
// Code page 437 pairs arms by axis: both horizontal arms (and both vertical
// ones) of a character have the same weight.
constexpr std::array<std::string_view, 0xDA - 0xB3 + 1> arms = {
    "1010", "1011", "1012", "2021", "0021", "0012", "2022", "2020", "0022", "2002",  // B3..BC
    "2001", "1002", "0011", "1100", "1101", "0111", "1110", "0101", "1111", "1210",  // BD..C6
    "2120", "2200", "0220", "2202", "0222", "2220", "0202", "2222", "1202", "2101",  // C7..D0
    "0212", "0121", "2100", "1200", "0210", "0120", "2121", "1212", "1001", "0110",  // D1..DA
};

void number(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    out += buf;
}

// A rectangle from (x0, y0) to (x1, y1) of the cell at (x, y).
void rect(std::string& out, int x, int y, double x0, double y0, double x1, double y1,
          const char* extra = "") {
    out += "<rect x=\"";
    number(out, x + x0);
    out += "\" y=\"";
    number(out, y + y0);
    out += "\" width=\"";
    number(out, x1 - x0);
    out += "\" height=\"";
    number(out, y1 - y0);
    out += '"';
    out += extra;
    out += "/>";
}

void hline(std::string& out, int x, int y, double centre, double thick, double x0, double x1) {
    rect(out, x, y, x0, centre - thick / 2, x1, centre + thick / 2);
}

void vline(std::string& out, int x, int y, double centre, double thick, double y0, double y1) {
    rect(out, x, y, centre - thick / 2, y0, centre + thick / 2, y1);
}

void box(std::string& out, std::string_view a, int x, int y) {
    const bool up = a[0] != '0', right = a[1] != '0', down = a[2] != '0', left = a[3] != '0';
    const int hw = (left || right) ? (left ? a[3] : a[1]) - '0' : 0;
    const int vw = (up || down) ? (up ? a[0] : a[2]) - '0' : 0;

    if (hw == 2 && vw == 2) {
        // Each line of a double arm stops where it meets the perpendicular
        // arm's nearer line, or turns the corner into it when that side is open.
        const double in = gap - half_d, out_ = gap + half_d;
        // The horizontal line at height at, on the side of the arm `open`.
        const auto across = [&](double at, bool open) {
            if (open) {
                if (left) hline(out, x, y, at, dbl, 0, cx - in);
                if (right) hline(out, x, y, at, dbl, cx + in, w);
            } else {
                hline(out, x, y, at, dbl, left ? 0 : cx - out_, right ? w : cx + out_);
            }
        };
        // The vertical line at column at, likewise.
        const auto along = [&](double at, bool open) {
            if (open) {
                if (up) vline(out, x, y, at, dbl, 0, cy - in);
                if (down) vline(out, x, y, at, dbl, cy + in, h);
            } else {
                vline(out, x, y, at, dbl, up ? 0 : cy - out_, down ? h : cy + out_);
            }
        };
        across(cy - gap, up);
        across(cy + gap, down);
        along(cx - gap, left);
        along(cx + gap, right);
        return;
    }
    // A single line that crosses or ends at a double pair reaches its far line
    // when it ends there, its near line when the pair runs on past it.
    if (hw == 2) {
        for (const double c : {cy - gap, cy + gap})
            hline(out, x, y, c, dbl, left ? 0 : cx - half_s, right ? w : cx + half_s);
    } else if (hw == 1) {
        const bool through = up && down;
        const double from =
            vw == 2 ? (through ? cx + gap - half_d : cx - gap - half_d) : cx - half_s;
        const double to = vw == 2 ? (through ? cx - gap + half_d : cx + gap + half_d) : cx + half_s;
        hline(out, x, y, cy, single, left ? 0 : from, right ? w : to);
    }
    if (vw == 2) {
        for (const double c : {cx - gap, cx + gap})
            vline(out, x, y, c, dbl, up ? 0 : cy - half_s, down ? h : cy + half_s);
    } else if (vw == 1) {
        const bool through = left && right;
        const double from =
            hw == 2 ? (through ? cy + gap - half_d : cy - gap - half_d) : cy - half_s;
        const double to = hw == 2 ? (through ? cy - gap + half_d : cy + gap + half_d) : cy + half_s;
        vline(out, x, y, cx, single, up ? 0 : from, down ? h : to);
    }
}

}  // namespace

bool has_shape(uint8_t c) { return c >= 0xB0 && c <= 0xDF; }

void append_shape(std::string& out, uint8_t c, int x, int y) {
    switch (c) {
        // The shades: the VGA dithers a quarter, a half and three quarters of
        // the pixels; a uniform mix of the two colours looks the same at a distance.
        case 0xB0:
            return rect(out, x, y, 0, 0, w, h, " fill-opacity=\"0.25\"");
        case 0xB1:
            return rect(out, x, y, 0, 0, w, h, " fill-opacity=\"0.5\"");
        case 0xB2:
            return rect(out, x, y, 0, 0, w, h, " fill-opacity=\"0.75\"");
        case 0xDB:
            return rect(out, x, y, 0, 0, w, h);
        case 0xDC:
            return rect(out, x, y, 0, cy, w, h);
        // The VGA repeats a line-drawing glyph's eighth pixel column as the
        // ninth, so the left half block is four pixels wide and the right five.
        case 0xDD:
            return rect(out, x, y, 0, 0, 4, h);
        case 0xDE:
            return rect(out, x, y, 4, 0, w, h);
        case 0xDF:
            return rect(out, x, y, 0, 0, w, cy);
        default:
            if (c >= 0xB3 && c <= 0xDA) box(out, arms[c - 0xB3], x, y);
            return;
    }
}

}  // namespace cellkit::pictures
