// The renderer: the difference between two frames as terminal output.
#include "terminal/output/render.hpp"

#include <algorithm>
#include <array>

#include "terminal/output/render_rules.hpp"
#include "terminal/output/scroll.hpp"
#include "terminal/output/sequences.hpp"

namespace cellkit::console::terminal {
namespace {

using seq::Attrs;

// Beyond this many unchanged cells a cursor move is always cheaper than
// rewriting them (the longest move is 8 bytes), so the bridge is not priced.
constexpr int max_bridge = 8;

void append(std::string& out, const seq::Buf& b) { out.append(b.bytes.data(), b.size); }
void append(std::string& out, std::string_view s) { out.append(s); }

seq::Place place_of(const Pen& p) { return {p.row, p.col, p.wrap}; }

// Draws the cells of one frame that do not yet look right, row by row,
// keeping the pen (colours and cursor) as the terminal will have it.
class Painter {
public:
    // dirty: the rows whose cells differ from the last frame's, or null
    // when every row is to be compared.
    Painter(const Frame& shown, const RowSource& src, const Frame& want, Size size,
            const RenderOptions& options, Pen& pen, std::string& out,
            const std::array<bool, rows>* dirty)
        : dirty_(dirty),
          shown_(shown),
          src_(src),
          want_(want),
          size_(size),
          options_(options),
          pen_(pen),
          out_(out),
          draw_rows_(std::clamp(size.rows, 0, rows)),
          draw_cols_(std::clamp(size.cols, 0, cols)) {}

    void cells() {
        for (int r = 0; r < draw_rows_; ++r) {
            if (dirty_ && src_.from[static_cast<std::size_t>(r)] == r &&
                !(*dirty_)[static_cast<std::size_t>(r)])
                continue;
            row(r);
        }
    }

private:
    uint16_t cell(int r, int c) const {
        return want_.cells[static_cast<std::size_t>(r * cols + c)];
    }
    bool same(int r, int c) const { return looks_same(src_, shown_, r, c, cell(r, c), options_); }

    void put(int r, int c) {
        const uint16_t w = cell(r, c);
        Attrs a{pen_.fg, pen_.bg, pen_.blink};
        const Attrs need = seq::attrs_of(w, options_);
        if (!seq::has(a, need)) {
            append(out_, seq::sgr(a, need, options_));
            pen_.fg = a.fg;
            pen_.bg = a.bg;
            pen_.blink = a.blink;
        }
        const auto& g = glyphs_[w & 0xFF];
        out_.append(g.bytes.data(), g.size);
        if (++pen_.col >= size_.cols) {
            pen_.col = size_.cols - 1;
            pen_.wrap = true;
        }
    }

    // The cursor to (r, c) to write a glyph there (`glyph`) or to erase from
    // there: by the autowrap (only a glyph wraps), by rewriting the
    // unchanged cells between when that is no longer, or by a move.
    void reach(int r, int c, bool glyph) {
        if (glyph && pen_.wrap && pen_.row == r - 1 && c == 0) {
            pen_.row = r;
            pen_.col = 0;
            pen_.wrap = false;
            return;
        }
        if (pen_.row == r && pen_.col == c && !pen_.wrap) return;
        const seq::Place from = place_of(pen_);
        if (pen_.row == r && !pen_.wrap && pen_.col >= 0 && pen_.col < c &&
            c - pen_.col <= max_bridge) {
            const Pen before = pen_;
            const std::size_t mark = out_.size();
            for (int x = pen_.col; x < c; ++x) put(r, x);
            // A move along the row is never under 3 bytes: a bridge that
            // short wins without pricing the move.
            const std::size_t bridge = out_.size() - mark;
            if (bridge <= 3 || bridge <= seq::move(from, r, c).size) return;
            out_.resize(mark);
            pen_ = before;
        }
        append(out_, seq::move(from, r, c));
        pen_.row = r;
        pen_.col = c;
        pen_.wrap = false;
    }

    // A blank erased at (r, c) up to and including `last`, or to the end of
    // the row: whether that is shorter than writing the blanks.
    bool erase(int r, int c) {
        const Attrs a = seq::attrs_of(cell(r, c), options_);
        if (!erasable(a, options_)) return false;
        int end = c;
        while (end < draw_cols_ && seq::looks_erased(cell(r, end), a.bg, options_)) ++end;
        int last = c;
        for (int x = c; x < end; ++x)
            if (!same(r, x)) last = x;
        const int n = last - c + 1;
        // No fewer blanks than the shortest erase are worth one.
        if (static_cast<std::size_t>(n) <=
            std::min(seq::count_sequence(1), seq::erase_row_end.size()))
            return false;
        int next = end;  // the next cell to change after the run
        while (next < draw_cols_ && same(r, next)) ++next;
        const bool to_end =
            next == draw_cols_ && end == draw_cols_ && erases_to_row_end(draw_cols_, size_, a.bg);
        const std::size_t erase_bytes = to_end ? seq::erase_row_end.size() : seq::count_sequence(n);
        // Either way the cursor then goes on to `next`: from c after an
        // erase, from behind the blanks after writing them.
        std::size_t after_erase = 0, after_blanks = 0;
        if (next < draw_cols_) {
            after_erase = seq::move({r, c, false}, r, next).size;
            after_blanks = last + 1 >= size_.cols
                               ? seq::move({r, size_.cols - 1, true}, r, next).size
                               : seq::move({r, last + 1, false}, r, next).size;
        }
        if (erase_bytes + after_erase >= static_cast<std::size_t>(n) + after_blanks) return false;
        reach(r, c, false);
        Attrs pen{pen_.fg, pen_.bg, pen_.blink};
        append(out_, seq::sgr(pen, {seq::any, a.bg, 0}, options_));
        pen_.fg = pen.fg;
        pen_.bg = pen.bg;
        pen_.blink = pen.blink;
        if (to_end) {
            append(out_, seq::erase_row_end);
        } else {
            append(out_, seq::counted(n, 'X'));
        }
        erased_to_ = to_end ? draw_cols_ : last + 1;
        return true;
    }

    void row(int r) {
        const bool own_row = src_.from[static_cast<std::size_t>(r)] == r;
        const uint16_t* want = &want_.cells[static_cast<std::size_t>(r * cols)];
        const uint16_t* was = &shown_.cells[static_cast<std::size_t>(r * cols)];
        int c = 0;
        while (c < draw_cols_) {
            if ((own_row && want[c] == was[c]) || same(r, c)) {
                ++c;
                continue;
            }
            if ((want[c] & seq::cell_blink) == 0 && seq::is_blank(want[c]) && erase(r, c)) {
                c = erased_to_;
                continue;
            }
            reach(r, c, true);
            put(r, c);
            ++c;
        }
    }

    const std::array<bool, rows>* dirty_;
    const Frame& shown_;
    const RowSource& src_;
    const Frame& want_;
    Size size_;
    const RenderOptions& options_;
    Pen& pen_;
    std::string& out_;
    int draw_rows_, draw_cols_;
    int erased_to_ = 0;
    const seq::Glyph* glyphs_ = &seq::glyph(0, want_.codepage);  // the table, by code
};

// The background most blanks of the frame have: the screen is cleared in it.
int commonest_blank_background(const Frame& f, int draw_rows, int draw_cols,
                               const RenderOptions& options) {
    std::array<int, 17> count{};
    for (int r = 0; r < draw_rows; ++r)
        for (int c = 0; c < draw_cols; ++c) {
            const uint16_t w = f.cells[static_cast<std::size_t>(r * cols + c)];
            if (seq::is_blank(w) && (w & seq::cell_blink) == 0)
                ++count[static_cast<std::size_t>(seq::attrs_of(w, options).bg)];
        }
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

}  // namespace

bool draws_alike(const RenderOptions& a, const RenderOptions& b) {
    return a.colours == b.colours && a.normal_in_terminal_colours == b.normal_in_terminal_colours &&
           a.cursor_shape == b.cursor_shape && a.erase_in_background == b.erase_in_background;
}

int cursor_style(uint16_t shape) {
    const int first = (shape >> 8) & 0x1F;
    const int last = shape & 0x1F;
    const bool underline = first <= last && last - first <= 2 && first >= 4;
    return underline ? 3 : 1;
}

void render(Shown& shown, const Frame& want, Size size, const RenderOptions& options,
            std::string& out) {
    const bool full = draws_whole(shown, want, size, options);
    if (!full && want == shown.frame) {
        shown.options = options;
        return;  // nothing differs: nothing to send
    }
    const int draw_rows = std::clamp(size.rows, 0, rows);
    const int draw_cols = std::clamp(size.cols, 0, cols);
    const CursorChange cursor = cursor_change(shown, full, want, size, options);

    const std::size_t start = out.size();
    Pen& pen = shown.pen;
    shown.size = size;
    shown.options = options;
    RowSource src = RowSource::unmoved();
    if (full) {
        // Cleared in the background most blanks have, so that they cost
        // nothing; in the terminal's own when the terminal is larger than the
        // screen, whose cells beyond it must stay the terminal's blanks.
        const int bg = clears_in_any_background(size, options)
                           ? commonest_blank_background(want, draw_rows, draw_cols, options)
                           : seq::default_colour;
        pen = Pen{};
        Attrs a;
        append(out, seq::sgr(a, {seq::any, bg, 0}, options));
        append(out, seq::clear_screen);
        pen.fg = a.fg;
        pen.bg = a.bg;
        pen.blink = a.blink;
        src = RowSource::erased(bg);
    }
    // Hidden first, so that it does not wander over the cells being drawn.
    if (cursor.visibility && !cursor.will_show) append(out, seq::hide_cursor);

    std::array<Scroll, max_scrolls> scrolls{};
    const bool may_scroll = !full && scrolls_with(pen.bg, pen.blink, size, options);
    std::array<bool, rows> dirty{};
    const int changed =
        full ? draw_rows : changed_rows(shown.frame, want, draw_rows, draw_cols, &dirty);
    const std::array<bool, rows>* dirty_rows = full ? nullptr : &dirty;
    const int candidates = may_scroll ? scroll_candidates(shown.frame, src, want, draw_rows,
                                                          draw_cols, changed, scrolls)
                                      : 0;
    if (candidates > 0) {
        // The sequences of a scroll moved the terminal's cursor: the pen follows.
        const auto scroll_by = [&](const Scroll& s, RowSource& rows) {
            seq::Place place = place_of(pen);
            apply_scroll(s, size.rows, pen.bg, place, rows, &out);
            pen.row = place.row;
            pen.col = place.col;
            pen.wrap = place.wrap;
        };
        // Each way priced by drawing it, the cheapest kept; the unscrolled
        // one, which wins ties, last, so that when it wins its drawing stays.
        const Pen before = pen;
        const std::size_t mark = out.size();
        std::size_t best = 0;
        int choice = -1;
        for (int i = 0; i < candidates; ++i) {
            out.resize(mark);
            pen = before;
            RowSource moved = src;
            scroll_by(scrolls[static_cast<std::size_t>(i)], moved);
            Painter(shown.frame, moved, want, size, options, pen, out, dirty_rows).cells();
            if (choice < 0 || out.size() - mark < best) {
                best = out.size() - mark;
                choice = i;
            }
        }
        out.resize(mark);
        pen = before;
        Painter(shown.frame, src, want, size, options, pen, out, dirty_rows).cells();
        if (out.size() - mark > best) {
            out.resize(mark);
            pen = before;
            scroll_by(scrolls[static_cast<std::size_t>(choice)], src);
            Painter(shown.frame, src, want, size, options, pen, out, dirty_rows).cells();
        }
    } else {
        Painter(shown.frame, src, want, size, options, pen, out, dirty_rows).cells();
    }

    if (cursor.shape) append(out, seq::cursor_style_sequence(cursor_style(want.cursor_shape)));
    if (cursor.will_show) {
        append(out, seq::move(place_of(pen), want.cursor_row, want.cursor_col));
        pen.row = want.cursor_row;
        pen.col = want.cursor_col;
        pen.wrap = false;
        if (cursor.visibility) append(out, seq::show_cursor);
    }

    shown.frame = want;
    shown.known = true;
    // Marks only where a frame may reach the terminal in pieces.
    if (options.synchronized && out.size() - start >= sync_threshold) {
        out.insert(start, seq::sync_begin);
        append(out, seq::sync_end);
    }
}

}  // namespace cellkit::console::terminal
