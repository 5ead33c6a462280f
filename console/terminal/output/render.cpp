// The renderer: the difference between two frames as terminal output.
#include "terminal/output/render.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "terminal/output/render_rules.hpp"
#include "terminal/output/scroll.hpp"
#include "terminal/output/sequences.hpp"

namespace cellkit::console::terminal {
namespace {

using seq::Attrs;
using seq::Blink;
using seq::Colour;

// Beyond this many unchanged cells a cursor move is always cheaper than
// rewriting them (the longest move is 8 bytes), so the bridge is not priced.
constexpr int max_bridge = 8;

// The rows whose cells differ from the last frame's.
using Dirty = std::array<bool, max_rows>;

void append(std::string& out, const seq::Buf& b) { out.append(b.bytes.data(), b.size); }
void append(std::string& out, std::string_view s) { out.append(s); }

// One frame's drawing: the frame the terminal shows, the one it should
// show, how, and the pen as the bytes so far leave the terminal.
struct Job {
    const Frame& shown;
    const Frame& want;
    Size size;
    const RenderOptions& options;
    Pen& pen;
    std::string& out;
    int draw_rows = std::clamp(size.rows, 0, want.size.rows);  // the screen's rows it has
    int draw_cols = std::clamp(size.cols, 0, want.size.cols);
};

// Draws the cells of one frame that do not yet look right, row by row,
// keeping the pen (colours and cursor) as the terminal will have it.
class Painter {
public:
    // src: what each terminal row shows; dirty: the rows whose cells differ
    // from the last frame's, or null when every row is to be compared.
    Painter(const Job& job, const RowSource& src, const Dirty* dirty)
        : job_(job), dirty_(dirty), src_(src) {}

    void cells() {
        for (int r = 0; r < job_.draw_rows; ++r) {
            if (dirty_ && src_.from[static_cast<std::size_t>(r)] == r &&
                !(*dirty_)[static_cast<std::size_t>(r)])
                continue;
            row(r);
        }
    }

private:
    uint16_t cell(int r, int c) const { return cells_[r * width_ + c]; }
    bool same(int r, int c) const {
        return looks_same(src_, job_.shown, r, c, cell(r, c), job_.options);
    }

    void put(int r, int c) {
        const uint16_t w = cell(r, c);
        const Attrs need = seq::attrs_of(w, job_.options);
        if (!seq::has(job_.pen.attrs, need))
            append(job_.out, seq::sgr(job_.pen.attrs, need, job_.options));
        const auto& g = glyphs_[w & 0xFF];
        job_.out.append(g.bytes.data(), g.size);
        if (++job_.pen.place.col >= job_.size.cols) {
            job_.pen.place.col = job_.size.cols - 1;
            job_.pen.place.wrap = true;
        }
    }

    // The cursor to (r, c) to write a glyph there (`glyph`) or to erase from
    // there: by the autowrap (only a glyph wraps), by rewriting the
    // unchanged cells between when that is no longer, or by a move.
    void reach(int r, int c, bool glyph) {
        if (glyph && job_.pen.place.wrap && job_.pen.place.row == r - 1 && c == 0) {
            job_.pen.place = {r, 0, false};
            return;
        }
        if (job_.pen.place.row == r && job_.pen.place.col == c && !job_.pen.place.wrap) return;
        const seq::Place from = job_.pen.place;
        if (job_.pen.place.row == r && !job_.pen.place.wrap && job_.pen.place.col >= 0 &&
            job_.pen.place.col < c && c - job_.pen.place.col <= max_bridge) {
            const Attrs attrs_before = job_.pen.attrs;
            const std::size_t mark = job_.out.size();
            for (int x = job_.pen.place.col; x < c; ++x) put(r, x);
            // A move along the row is never under 3 bytes: a bridge that
            // short wins without pricing the move.
            const std::size_t bridge = job_.out.size() - mark;
            if (bridge <= 3 || bridge <= seq::move(from, r, c).size) return;
            job_.out.resize(mark);
            job_.pen.attrs = attrs_before;
        }
        append(job_.out, seq::move(from, r, c));
        job_.pen.place = {r, c, false};
    }

    // A blank erased at (r, c) up to and including `last`, or to the end of
    // the row: whether that is shorter than writing the blanks.
    bool erase(int r, int c) {
        const Attrs a = seq::attrs_of(cell(r, c), job_.options);
        if (!erasable(a, job_.options)) return false;
        int end = c;
        while (end < job_.draw_cols && seq::looks_erased(cell(r, end), a.bg, job_.options)) ++end;
        int last = c;
        for (int x = c; x < end; ++x)
            if (!same(r, x)) last = x;
        const int n = last - c + 1;
        // No fewer blanks than the shortest erase are worth one.
        if (static_cast<std::size_t>(n) <=
            std::min(seq::count_sequence(1), seq::erase_row_end.size()))
            return false;
        int next = end;  // the next cell to change after the run
        while (next < job_.draw_cols && same(r, next)) ++next;
        const bool to_end = next == job_.draw_cols && end == job_.draw_cols &&
                            erases_to_row_end(job_.draw_cols, job_.size, a.bg);
        const std::size_t erase_bytes = to_end ? seq::erase_row_end.size() : seq::count_sequence(n);
        // Either way the cursor then goes on to `next`: from c after an
        // erase, from behind the blanks after writing them.
        std::size_t after_erase = 0, after_blanks = 0;
        if (next < job_.draw_cols) {
            after_erase = seq::move({r, c, false}, r, next).size;
            after_blanks = last + 1 >= job_.size.cols
                               ? seq::move({r, job_.size.cols - 1, true}, r, next).size
                               : seq::move({r, last + 1, false}, r, next).size;
        }
        if (erase_bytes + after_erase >= static_cast<std::size_t>(n) + after_blanks) return false;
        reach(r, c, false);
        append(job_.out, seq::sgr(job_.pen.attrs, {Colour::any, a.bg, Blink::off}, job_.options));
        if (to_end) {
            append(job_.out, seq::erase_row_end);
        } else {
            append(job_.out, seq::counted(n, 'X'));
        }
        erased_to_ = to_end ? job_.draw_cols : last + 1;
        return true;
    }

    void row(int r) {
        const bool own_row = src_.from[static_cast<std::size_t>(r)] == r;
        // The last frame's row, when this row still shows it (the same size then).
        const uint16_t* want = &job_.want.cells[job_.want.index(0, r)];
        const uint16_t* was = own_row ? &job_.shown.cells[job_.shown.index(0, r)] : nullptr;
        int c = 0;
        while (c < job_.draw_cols) {
            if ((was != nullptr && want[c] == was[c]) || same(r, c)) {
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

    const Job& job_;
    const Dirty* dirty_;
    const RowSource& src_;
    int erased_to_ = 0;
    const seq::Glyph* glyphs_ = &seq::glyph(0, job_.want.codepage);  // the table, by code
    const uint16_t* cells_ = job_.want.cells.data();
    int width_ = job_.want.size.cols;
};

// The background most blanks of the frame have: the screen is cleared in it.
Colour commonest_blank_background(const Job& job) {
    std::array<int, 17> count{};
    for (int r = 0; r < job.draw_rows; ++r)
        for (int c = 0; c < job.draw_cols; ++c) {
            const uint16_t w = job.want.at(c, r);
            if (seq::is_blank(w) && (w & seq::cell_blink) == 0)
                ++count[static_cast<std::size_t>(number(seq::attrs_of(w, job.options).bg))];
        }
    return seq::pc_colour(
        static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin()));
}

// A whole repaint's start: the pen reset and the screen cleared. Cleared in
// the background most blanks have, so that they cost nothing; in the
// terminal's own when the terminal is larger than the screen, whose cells
// beyond it must stay the terminal's blanks. Returns the rows it leaves.
RowSource clear(const Job& job) {
    const Colour bg = clears_in_any_background(job.size, job.want.size, job.options)
                          ? commonest_blank_background(job)
                          : Colour::terminal;
    job.pen = Pen{};
    append(job.out, seq::sgr(job.pen.attrs, {Colour::any, bg, Blink::off}, job.options));
    append(job.out, seq::clear_screen);
    return RowSource::erased(bg);
}

// The cells drawn over the rows `src`, after the scroll among the candidates
// that makes the frame shortest, or none. Each way is priced by drawing it;
// the unscrolled one, which wins ties, last, so that when it wins its drawing
// stays.
void draw_cheapest(const Job& job, RowSource src, std::span<const Scroll> scrolls,
                   const Dirty* dirty) {
    // The sequences of a scroll moved the terminal's cursor: the pen follows.
    const auto scroll_by = [&](const Scroll& s, RowSource& rows) {
        apply_scroll(s, job.size.rows, job.pen.attrs.bg, job.pen.place, rows, &job.out);
    };
    const Pen before = job.pen;
    const std::size_t mark = job.out.size();
    std::size_t best = 0;
    std::size_t choice = 0;
    for (std::size_t i = 0; i < scrolls.size(); ++i) {
        job.out.resize(mark);
        job.pen = before;
        RowSource moved = src;
        scroll_by(scrolls[i], moved);
        Painter(job, moved, dirty).cells();
        if (i == 0 || job.out.size() - mark < best) {
            best = job.out.size() - mark;
            choice = i;
        }
    }
    job.out.resize(mark);
    job.pen = before;
    Painter(job, src, dirty).cells();
    if (job.out.size() - mark > best) {
        job.out.resize(mark);
        job.pen = before;
        scroll_by(scrolls[choice], src);
        Painter(job, src, dirty).cells();
    }
}

// Every cell that differs, over the rows `src` the terminal shows, with rows
// moved by the terminal where that is shorter (only after the frame it knows).
void draw_cells(const Job& job, const RowSource& src, bool full) {
    if (full) {
        Painter(job, src, nullptr).cells();
        return;
    }
    Dirty dirty{};
    const int changed = changed_rows(job.shown, job.want, job.draw_rows, job.draw_cols, &dirty);
    std::array<Scroll, max_scrolls> scrolls{};
    const int candidates = scrolls_with(job.pen.attrs, job.size, job.want.size, job.options)
                               ? scroll_candidates(job.shown, src, job.want, job.draw_rows,
                                                   job.draw_cols, changed, scrolls)
                               : 0;
    if (candidates > 0)
        draw_cheapest(job, src, std::span(scrolls).first(static_cast<std::size_t>(candidates)),
                      &dirty);
    else
        Painter(job, src, &dirty).cells();
}

// The cursor's shape, and the cursor to where the frame has it, shown.
void place_cursor(const Job& job, const CursorChange& cursor) {
    if (cursor.shape)
        append(job.out, seq::cursor_style_sequence(cursor_style(job.want.cursor_shape)));
    if (!cursor.will_show) return;
    append(job.out, seq::move(job.pen.place, job.want.cursor_row, job.want.cursor_col));
    job.pen.place = {job.want.cursor_row, job.want.cursor_col, false};
    if (cursor.visibility) append(job.out, seq::show_cursor);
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
    const bool full = draws_whole(shown, want, size, options);
    if (!full && want == shown.frame) {
        shown.options = options;
        return;  // nothing differs: nothing to send
    }
    const CursorChange cursor = cursor_change(shown, full, want, size, options);
    const std::size_t start = out.size();
    shown.size = size;
    shown.options = options;
    const Job job{shown.frame, want, size, options, shown.pen, out};

    const RowSource src = full ? clear(job) : RowSource::unmoved();
    // Hidden first, so that it does not wander over the cells being drawn.
    if (cursor.visibility && !cursor.will_show) append(out, seq::hide_cursor);
    draw_cells(job, src, full);
    place_cursor(job, cursor);

    shown.frame = want;
    shown.known = true;
    // Marks only where a frame may reach the terminal in pieces.
    if (options.synchronized && out.size() - start >= sync_threshold) {
        out.insert(start, seq::sync_begin);
        append(out, seq::sync_end);
    }
}

}  // namespace cellkit::console::terminal
