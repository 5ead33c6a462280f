// The SVG picture of a frame: cell backgrounds as runs of rectangles, glyphs
// as positioned text or shapes, blinking by CSS animation, then the cursor.
#include "frame_svg.hpp"

#include <algorithm>
#include <cellkit/codepage.hpp>
#include <cstdio>

#include "glyph_shapes.hpp"
#include "terminal/output/palette.hpp"

namespace cellkit::pictures {

namespace {

using console::Frame;
namespace palette = console::terminal::palette;

// Where the text baseline sits in a 16-pixel cell, for a 15-pixel monospace
// font whose advance (0.6 em) is the cell's 9 pixels.
constexpr int baseline = 12;

// The VGA shows a blinking character for 16 frames of 70 Hz and hides it for
// 16; the cursor changes every 8 frames.
constexpr const char* style =
    "<style>"
    "text{font-family:'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,monospace;"
    "font-size:15px}"
    ".k{animation:k .457s step-end infinite}@keyframes k{50%{opacity:0}}"
    ".c{animation:c .229s step-end infinite}@keyframes c{50%{opacity:0}}"
    "</style>";

uint8_t code(const Frame& f, int col, int row) {
    return static_cast<uint8_t>(f.at(col, row) & 0xFF);
}
uint8_t attr(const Frame& f, int col, int row) { return static_cast<uint8_t>(f.at(col, row) >> 8); }
int foreground(uint8_t a) { return a & 0x0F; }
int background(uint8_t a) { return (a >> 4) & 0x07; }
bool blinks(uint8_t a) { return (a & 0x80) != 0; }
bool blank(uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

std::string colour(int pc) {
    const palette::Rgb rgb = palette::vga[static_cast<std::size_t>(pc)];
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", rgb.r, rgb.g, rgb.b);
    return buf;
}

void append_int(std::string& out, int v) { out += std::to_string(v); }

void backgrounds(std::string& out, const Frame& f) {
    out += "<rect width=\"";
    append_int(out, f.size.cols * cell_width);
    out += "\" height=\"";
    append_int(out, f.size.rows * cell_height);
    out += "\" fill=\"" + colour(0) + "\"/>";
    for (int row = 0; row < f.size.rows; ++row) {
        for (int col = 0; col < f.size.cols;) {
            const int bg = background(attr(f, col, row));
            int end = col + 1;
            while (end < f.size.cols && background(attr(f, end, row)) == bg) ++end;
            if (bg != 0) {
                out += "<rect x=\"";
                append_int(out, col * cell_width);
                out += "\" y=\"";
                append_int(out, row * cell_height);
                out += "\" width=\"";
                append_int(out, (end - col) * cell_width);
                out += "\" height=\"";
                append_int(out, cell_height);
                out += "\" fill=\"" + colour(bg) + "\"/>";
            }
            col = end;
        }
    }
}

// What is drawn in a cell: nothing, text, or a shape; cells of one kind,
// colour and blink next to each other go out as one element.
enum class Kind { none, text, shape };

// The glyph of a cell, in the frame's code page.
char32_t glyph(const Frame& f, int col, int row) {
    return codepage::to_unicode(f.codepage)[code(f, col, row)];
}

// The code page 437 code of the shape that draws the cell's glyph, or 0 when
// the glyph is no box line or block (in 850, 0xB5 is Á, not ╡).
uint8_t shape_of(const Frame& f, int col, int row) {
    const auto c = codepage::from_unicode(437, glyph(f, col, row));
    return c && has_shape(*c) ? *c : 0;
}

Kind kind(const Frame& f, int col, int row) {
    const uint8_t c = code(f, col, row), a = attr(f, col, row);
    if (blank(c) || foreground(a) == background(a)) return Kind::none;
    return shape_of(f, col, row) != 0 ? Kind::shape : Kind::text;
}

void open_run(std::string& out, const char* element, uint8_t a) {
    out += '<';
    out += element;
    out += " fill=\"" + colour(foreground(a)) + '"';
    if (blinks(a)) out += " class=\"k\"";
}

void glyphs(std::string& out, const Frame& f) {
    for (int row = 0; row < f.size.rows; ++row) {
        for (int col = 0; col < f.size.cols;) {
            const Kind k = kind(f, col, row);
            const uint8_t a = attr(f, col, row);
            int end = col + 1;
            // Blinking and steady cells of one colour differ only in the blink bit.
            while (end < f.size.cols && kind(f, end, row) == k &&
                   (attr(f, end, row) & 0x8F) == (a & 0x8F))
                ++end;
            if (k == Kind::text) {
                // One x per glyph: each sits in its cell whatever the font's advance.
                open_run(out, "text", a);
                out += " x=\"";
                for (int c = col; c < end; ++c) {
                    if (c > col) out += ' ';
                    append_int(out, c * cell_width);
                }
                out += "\" y=\"";
                append_int(out, row * cell_height + baseline);
                out += "\">";
                std::string text;
                for (int c = col; c < end; ++c) codepage::append_utf8(text, glyph(f, c, row));
                out += xml_escape(text);
                out += "</text>";
            } else if (k == Kind::shape) {
                open_run(out, "g", a);
                out += '>';
                for (int c = col; c < end; ++c)
                    append_shape(out, shape_of(f, c, row), c * cell_width, row * cell_height);
                out += "</g>";
            }
            col = end;
        }
    }
}

// The cursor's scan lines, counted in an 8-line cell as the shapes are.
void cursor(std::string& out, const Frame& f) {
    if (!f.cursor_visible()) return;
    const int first = (f.cursor_shape >> 8) & 0x1F, last = f.cursor_shape & 0x1F;
    if (first > last) return;  // the VGA shows no cursor then
    constexpr int line = cell_height / 8;
    const int top = std::min(first, 7) * line, bottom = (std::min(last, 7) + 1) * line;
    out += "<rect class=\"c\" x=\"";
    append_int(out, f.cursor_col * cell_width);
    out += "\" y=\"";
    append_int(out, f.cursor_row * cell_height + top);
    out += "\" width=\"";
    append_int(out, cell_width);
    out += "\" height=\"";
    append_int(out, bottom - top);
    out += "\" fill=\"" + colour(foreground(attr(f, f.cursor_col, f.cursor_row))) + "\"/>";
}

}  // namespace

std::string xml_escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string frame_to_svg(const Frame& frame, std::string_view title) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    append_int(out, frame.size.cols * cell_width);
    out += "\" height=\"";
    append_int(out, frame.size.rows * cell_height);
    out += "\" viewBox=\"0 0 ";
    append_int(out, frame.size.cols * cell_width);
    out += ' ';
    append_int(out, frame.size.rows * cell_height);
    out += "\" role=\"img\" aria-label=\"" + xml_escape(title) + "\">";
    out += "<title>" + xml_escape(title) + "</title>";
    out += style;
    backgrounds(out, frame);
    glyphs(out, frame);
    cursor(out, frame);
    out += "</svg>\n";
    return out;
}

}  // namespace cellkit::pictures
