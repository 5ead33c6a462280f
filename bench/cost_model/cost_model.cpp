// The cost model's dynamic programme over the cells of a frame.
#include "cost_model.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "terminal/output/render_rules.hpp"
#include "terminal/output/scroll.hpp"
#include "terminal/output/sequences.hpp"

namespace cellkit::bench {
namespace {

using namespace console::terminal;
// The widest screen a frame may have: the states keep a column of it.
constexpr int cols = console::max_cols;
using seq::Attrs;
using seq::Blink;
using seq::Colour;

constexpr int inf = 1 << 28;
// Cursor columns of a detached state: 0..cols, then "column unknown" (after a
// line delete) and "waiting to wrap" (after the terminal's last column).
constexpr int col_unknown = cols + 1;
constexpr int col_wrap = cols + 2;
constexpr int places = cols + 3;

using Costs = std::array<int, places>;

seq::Place place_of(int row, int x) {
    if (row < 0) return {};
    if (x == col_unknown) return {row, seq::unknown, false};
    if (x == col_wrap) return {row, seq::unknown, true};
    return {row, x, false};
}

int index_of(const seq::Place& p) {
    if (p.wrap) return col_wrap;
    if (p.col < 0) return col_unknown;
    return std::min(p.col, cols);
}

// Every pen the programme can reach, numbered, and the way back.
class Pens {
public:
    int id(Attrs a) {
        int& slot = ids_[static_cast<std::size_t>(key(a))];
        if (slot < 0) {
            slot = static_cast<int>(list_.size());
            list_.push_back(a);
        }
        return slot;
    }
    const Attrs& operator[](int i) const { return list_[static_cast<std::size_t>(i)]; }
    int size() const { return static_cast<int>(list_.size()); }

private:
    static int key(Attrs a) {
        return ((number(a.fg) + 1) * 18 + (number(a.bg) + 1)) * 3 + (static_cast<int>(a.blink) + 1);
    }
    std::array<int, 18 * 18 * 3> ids_ = [] {
        std::array<int, 18 * 18 * 3> t{};
        t.fill(-1);
        return t;
    }();
    std::vector<Attrs> list_;
};

struct Problem {
    const Frame& shown;
    const Frame& want;
    const RenderOptions& options;
    Size size;
    int draw_rows, draw_cols;
    RowSource src;
};

class Programme {
public:
    Programme(const Problem& p, Attrs pen, seq::Place place, int base) : p_(p) {
        // Every pen reachable: the first, every glyph's look, and every
        // blank's background and blink under each foreground a pen can have.
        std::vector<Colour> fgs{pen.fg, Colour::terminal};
        std::vector<Attrs> blank_looks{{Colour::any, pen.bg, pen.blink}};
        pens_.id(pen);
        for (int r = 0; r < p.draw_rows; ++r)
            for (int c = 0; c < p.draw_cols; ++c) {
                const uint16_t w = cell(r, c);
                const Attrs a = seq::attrs_of(w, p.options);
                if (a.fg == Colour::any) {
                    blank_looks.push_back(a);
                    blank_looks.push_back({Colour::any, a.bg, Blink::off});
                } else {
                    pens_.id(a);
                    fgs.push_back(a.fg);
                }
            }
        std::sort(fgs.begin(), fgs.end());
        fgs.erase(std::unique(fgs.begin(), fgs.end()), fgs.end());
        std::sort(blank_looks.begin(), blank_looks.end(),
                  [](Attrs a, Attrs b) { return a.bg != b.bg ? a.bg < b.bg : a.blink < b.blink; });
        blank_looks.erase(std::unique(blank_looks.begin(), blank_looks.end()), blank_looks.end());
        for (const Colour fg : fgs)
            for (const Attrs& b : blank_looks) pens_.id({fg, b.bg, b.blink});
        prev_.assign(static_cast<std::size_t>(pens_.size()), filled());
        prev_[static_cast<std::size_t>(pens_.id(pen))][static_cast<std::size_t>(index_of(place))] =
            base;
        prev_row_ = place.row;
    }

    int solve() {
        for (int r = 0; r < p_.draw_rows; ++r)
            if (row_changes(r)) row(r);
        return finish();
    }

private:
    static Costs filled() {
        Costs c;
        c.fill(inf);
        return c;
    }
    uint16_t cell(int r, int c) const { return p_.want.at(c, r); }
    bool changed(int r, int c) const {
        return !looks_same(p_.src, p_.shown, r, c, cell(r, c), p_.options);
    }
    bool row_changes(int r) const {
        for (int c = 0; c < p_.draw_cols; ++c)
            if (changed(r, c)) return true;
        return false;
    }

    // Cost of writing w with pen p: the pen it leaves, and the bytes.
    int write_cost(int p, uint16_t w, int& next) {
        Attrs pen = pens_[p];
        const int bytes =
            static_cast<int>(seq::sgr(pen, seq::attrs_of(w, p_.options), p_.options).size +
                             seq::glyph(w, p_.want.codepage).size);
        next = pens_.id(pen);
        return bytes;
    }

    void row(int r) {
        int n_pens = pens_.size();
        const int C = p_.draw_cols;
        // at[c][p][x]: detached before column c, the cursor at column x.
        std::vector<std::vector<Costs>> at(
            static_cast<std::size_t>(C + 1),
            std::vector<Costs>(static_cast<std::size_t>(n_pens), filled()));
        std::vector<int> attached(static_cast<std::size_t>(n_pens), inf);
        // From the row before: the cheapest way to each column of this row.
        std::vector<std::vector<int>> enter(static_cast<std::size_t>(n_pens),
                                            std::vector<int>(static_cast<std::size_t>(C), inf));
        std::vector<int> autowrap(static_cast<std::size_t>(n_pens), inf);
        // The moves from each column a state of the row before can be at,
        // worked out once for all pens.
        std::array<bool, places> live{};
        for (const auto& costs : prev_)
            for (int x = 0; x < places; ++x)
                live[static_cast<std::size_t>(x)] |= costs[static_cast<std::size_t>(x)] < inf;
        std::vector<std::array<uint8_t, cols>> moves(places);
        for (int x = 0; x < places; ++x)
            if (live[static_cast<std::size_t>(x)])
                for (int c = 0; c < C; ++c)
                    moves[static_cast<std::size_t>(x)][static_cast<std::size_t>(c)] =
                        static_cast<uint8_t>(seq::move(place_of(prev_row_, x), r, c).size);
        for (int p = 0; p < n_pens; ++p)
            for (int x = 0; x < places; ++x) {
                const int base = prev_[static_cast<std::size_t>(p)][static_cast<std::size_t>(x)];
                if (base >= inf) continue;
                if (x == col_wrap && prev_row_ == r - 1)
                    autowrap[static_cast<std::size_t>(p)] =
                        std::min(autowrap[static_cast<std::size_t>(p)], base);
                for (int c = 0; c < C; ++c) {
                    int& e = enter[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
                    e = std::min(
                        e, base + moves[static_cast<std::size_t>(x)][static_cast<std::size_t>(c)]);
                }
            }
        bool untouched_before = true;  // every cell left of c is unchanged
        for (int c = 0; c < C; ++c) {
            const uint16_t w = cell(r, c);
            const bool differs = changed(r, c);
            auto& here = at[static_cast<std::size_t>(c)];
            // Attach at c.
            for (int p = 0; p < n_pens; ++p) {
                int best = attached[static_cast<std::size_t>(p)];
                for (int x = 0; x < places; ++x) {
                    const int d = here[static_cast<std::size_t>(p)][static_cast<std::size_t>(x)];
                    if (d < inf) best = std::min(best, d + same_row(x, c));
                }
                if (untouched_before)
                    best = std::min(
                        best, enter[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)]);
                attached[static_cast<std::size_t>(p)] = best;
            }
            std::vector<int> next(static_cast<std::size_t>(n_pens), inf);
            const Attrs a = seq::attrs_of(w, p_.options);
            const bool erases = erasable(a, p_.options);
            int erase_end = c;  // one past the run of blanks erasable in a.bg from c
            if (erases)
                while (erase_end < C && seq::looks_erased(cell(r, erase_end), a.bg, p_.options))
                    ++erase_end;
            const bool el_ok = erases && erase_end == C && erases_to_row_end(C, p_.size, a.bg);
            for (int p = 0; p < n_pens; ++p) {
                const int base = std::min(attached[static_cast<std::size_t>(p)],
                                          c == 0 ? autowrap[static_cast<std::size_t>(p)] : inf);
                if (base >= inf) continue;
                int q = 0;
                const int cost = base + write_cost(p, w, q);
                grow(at, attached, next, autowrap, enter);
                if (c + 1 == p_.size.cols) {
                    int& d =
                        at[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(q)][col_wrap];
                    d = std::min(d, cost);
                } else {
                    next[static_cast<std::size_t>(q)] =
                        std::min(next[static_cast<std::size_t>(q)], cost);
                }
                const int from_here = attached[static_cast<std::size_t>(p)];
                if (from_here >= inf) continue;
                // Detach here.
                int& stay = here[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
                stay = std::min(stay, from_here);
                if (!erases) continue;
                Attrs pen = pens_[p];
                const int set = static_cast<int>(
                    seq::sgr(pen, {Colour::any, a.bg, Blink::off}, p_.options).size);
                const int e = pens_.id(pen);
                grow(at, attached, next, autowrap, enter);
                for (int end = c + 1; end <= erase_end; ++end) {
                    if (end < erase_end && !changed(r, end - 1)) continue;
                    const int ech =
                        from_here + set + static_cast<int>(seq::count_sequence(end - c));
                    int& d = at[static_cast<std::size_t>(end)][static_cast<std::size_t>(e)]
                               [static_cast<std::size_t>(c)];
                    d = std::min(d, ech);
                }
                if (el_ok) {
                    int& d = at[static_cast<std::size_t>(C)][static_cast<std::size_t>(e)]
                               [static_cast<std::size_t>(c)];
                    d = std::min(d, from_here + set + static_cast<int>(seq::erase_row_end.size()));
                }
            }
            n_pens = pens_.size();
            if (!differs)
                for (int p = 0; p < n_pens; ++p)
                    for (int x = 0; x < places; ++x) {
                        int& d = at[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(p)]
                                   [static_cast<std::size_t>(x)];
                        d = std::min(
                            d, here[static_cast<std::size_t>(p)][static_cast<std::size_t>(x)]);
                    }
            untouched_before = untouched_before && !differs;
            attached = next;
        }
        auto& last = at[static_cast<std::size_t>(C)];
        for (int p = 0; p < n_pens; ++p) {
            int& d = last[static_cast<std::size_t>(p)][static_cast<std::size_t>(std::min(C, cols))];
            d = std::min(d, attached[static_cast<std::size_t>(p)]);
        }
        prev_ = last;
        prev_row_ = r;
    }

    // Every pen should be numbered before the programme runs; a pen found
    // later gets states all the same.
    void grow(std::vector<std::vector<Costs>>& at, std::vector<int>& attached,
              std::vector<int>& next, std::vector<int>& autowrap,
              std::vector<std::vector<int>>& enter) {
        const auto n = static_cast<std::size_t>(pens_.size());
        if (attached.size() == n) return;
        for (auto& a : at) a.resize(n, filled());
        attached.resize(n, inf);
        next.resize(n, inf);
        autowrap.resize(n, inf);
        enter.resize(n, std::vector<int>(enter.front().size(), inf));
        prev_.resize(n, filled());
    }

    static int same_row(int x, int c) {
        static const auto table = [] {
            std::vector<std::array<uint8_t, cols>> t(places);
            for (int from = 0; from < places; ++from)
                for (int to = 0; to < cols; ++to)
                    t[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)] =
                        static_cast<uint8_t>(seq::move(place_of(0, from), 0, to).size);
            return t;
        }();
        return table[static_cast<std::size_t>(x)][static_cast<std::size_t>(c)];
    }

    int finish() const {
        const Frame& f = p_.want;
        const bool shows = cursor_shows(f, p_.size);
        int best = inf;
        for (const auto& costs : prev_)
            for (int x = 0; x < places; ++x) {
                const int c = costs[static_cast<std::size_t>(x)];
                if (c >= inf) continue;
                const int m =
                    shows ? static_cast<int>(
                                seq::move(place_of(prev_row_, x), f.cursor_row, f.cursor_col).size)
                          : 0;
                best = std::min(best, c + m);
            }
        return best;
    }

    const Problem& p_;
    Pens pens_;
    std::vector<Costs> prev_;
    int prev_row_ = -1;
};

}  // namespace

std::size_t fewest_bytes(const Shown& from, const Frame& want, Size size,
                         const RenderOptions& options) {
    const bool full = draws_whole(from, want, size, options);
    const int draw_rows = std::clamp(size.rows, 0, want.size.rows);
    const int draw_cols = std::clamp(size.cols, 0, want.size.cols);
    const CursorChange cursor = cursor_change(from, full, want, size, options);
    std::size_t cursor_bytes = 0;
    if (cursor.visibility)
        cursor_bytes += (cursor.will_show ? seq::show_cursor : seq::hide_cursor).size();
    if (cursor.shape)
        cursor_bytes += seq::cursor_style_sequence(cursor_style(want.cursor_shape)).size();
    int best = inf;
    if (full) {
        std::vector<Colour> backgrounds{Colour::terminal};
        if (clears_in_any_background(size, want.size, options))
            for (int r = 0; r < draw_rows; ++r)
                for (int c = 0; c < draw_cols; ++c) {
                    const uint16_t w = want.at(c, r);
                    if (seq::is_blank(w)) backgrounds.push_back(seq::attrs_of(w, options).bg);
                }
        std::sort(backgrounds.begin(), backgrounds.end());
        backgrounds.erase(std::unique(backgrounds.begin(), backgrounds.end()), backgrounds.end());
        for (const Colour bg : backgrounds) {
            Attrs pen;
            const int set =
                static_cast<int>(seq::sgr(pen, {Colour::any, bg, Blink::off}, options).size);
            const Problem p{want, want, options, size, draw_rows, draw_cols, RowSource::erased(bg)};
            const int clear = set + static_cast<int>(seq::clear_screen.size());
            best = std::min(best, Programme(p, pen, {}, clear).solve());
        }
    } else {
        const Attrs pen = from.pen.attrs;
        const seq::Place place = from.pen.place;
        const Problem p{from.frame,          want, options, size, draw_rows, draw_cols,
                        RowSource::unmoved()};
        best = Programme(p, pen, place, 0).solve();
        std::array<Scroll, max_scrolls> scrolls{};
        const int n =
            scrolls_with(pen, size, want.size, options)
                ? scroll_candidates(from.frame, p.src, want, draw_rows, draw_cols,
                                    changed_rows(from.frame, want, draw_rows, draw_cols, nullptr),
                                    scrolls)
                : 0;
        for (int i = 0; i < n; ++i) {
            Problem moved = p;
            seq::Place after = place;
            const int bytes =
                static_cast<int>(apply_scroll(scrolls[static_cast<std::size_t>(i)], size.rows,
                                              pen.bg, after, moved.src, nullptr));
            best = std::min(best, Programme(moved, pen, after, bytes).solve());
        }
    }
    return static_cast<std::size_t>(best) + cursor_bytes;
}

}  // namespace cellkit::bench
