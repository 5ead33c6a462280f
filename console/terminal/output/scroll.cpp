// Row sources, and the row bands that moved between two frames.
#include "terminal/output/scroll.hpp"

#include <cstring>
#include <string>

namespace cellkit::console::terminal {
namespace {

bool rows_equal(const Frame& a, int ra, const Frame& b, int rb, int draw_cols) {
    return std::memcmp(&a.cells[a.index(0, ra)], &b.cells[b.index(0, rb)],
                       static_cast<std::size_t>(draw_cols) * sizeof(uint16_t)) == 0;
}

// Four cells at a time: hashing every row of two frames must stay cheap
// beside drawing them.
uint64_t row_hash(const Frame& f, int row, int draw_cols) {
    const uint16_t* p = &f.cells[f.index(0, row)];
    uint64_t h = 1469598103934665603ULL;
    int c = 0;
    for (; c + 4 <= draw_cols; c += 4) {
        uint64_t w;
        std::memcpy(&w, p + c, sizeof w);
        h = (h ^ w) * 1099511628211ULL;
        h ^= h >> 29;
    }
    for (; c < draw_cols; ++c) h = (h ^ p[c]) * 1099511628211ULL;
    return h;
}

// Scrolls of more than this many rows are rare (a page key redraws the
// whole page) and each one priced costs a trial render.
constexpr int max_shift = 6;

void add(std::array<Scroll, max_scrolls>& out, int& n, Scroll s) {
    if (n < max_scrolls) out[static_cast<std::size_t>(n++)] = s;
}

}  // namespace

RowSource RowSource::unmoved() {
    RowSource s;
    for (int r = 0; r < max_rows; ++r)
        s.from[static_cast<std::size_t>(r)] = static_cast<int16_t>(r);
    return s;
}

RowSource RowSource::erased(seq::Colour bg) {
    RowSource s;
    s.from.fill(-1);
    s.bg.fill(bg);
    return s;
}

int changed_rows(const Frame& a, const Frame& b, int draw_rows, int draw_cols,
                 std::array<bool, max_rows>* dirty) {
    int n = 0;
    for (int r = 0; r < draw_rows; ++r) {
        const bool d = !rows_equal(a, r, b, r, draw_cols);
        if (dirty) (*dirty)[static_cast<std::size_t>(r)] = d;
        n += d;
    }
    return n;
}

int scroll_candidates(const Frame& shown, const RowSource& src, const Frame& want, int draw_rows,
                      int draw_cols, int changed, std::array<Scroll, max_scrolls>& out) {
    // Only a terminal whose rows all show their own rows is scrolled.
    for (int r = 0; r < draw_rows; ++r)
        if (src.from[static_cast<std::size_t>(r)] != r) return 0;
    // Most frames change a row or two: those are done before any hashing.
    if (changed < 3) return 0;
    std::array<uint64_t, max_rows> hs{}, hw{};
    for (int r = 0; r < draw_rows; ++r) {
        hs[static_cast<std::size_t>(r)] = row_hash(shown, r, draw_cols);
        hw[static_cast<std::size_t>(r)] = row_hash(want, r, draw_cols);
    }
    int n = 0;
    // For each shift, the longest band of changed rows that the shift brings right.
    struct Best {
        int len = 0, start = 0, by = 0;
    };
    std::array<Best, 2> best{};  // the longest up and the longest down
    for (int by = -max_shift; by <= max_shift; ++by) {
        if (by == 0) continue;
        int run = 0;
        for (int r = 0; r <= draw_rows; ++r) {
            const int from = r + by;
            const bool ok = r < draw_rows && from >= 0 && from < draw_rows &&
                            hw[static_cast<std::size_t>(r)] != hs[static_cast<std::size_t>(r)] &&
                            hw[static_cast<std::size_t>(r)] == hs[static_cast<std::size_t>(from)] &&
                            rows_equal(want, r, shown, from, draw_cols);
            if (ok) {
                ++run;
                continue;
            }
            Best& b = best[by > 0 ? 0 : 1];
            if (run >= 2 && run > b.len) b = {run, r - run, by};
            run = 0;
        }
    }
    for (const Best& b : best) {
        if (b.len == 0) continue;
        const int k = b.by > 0 ? b.by : -b.by;
        const int first = b.start, last = b.start + b.len - 1;
        // The band, and a row or two more on the side where new rows come
        // in: a moved selection bar often sits just there.
        for (int extra = 0; extra <= 2; ++extra) {
            if (b.by > 0) {
                const int bottom = last + k + extra;
                if (bottom < draw_rows) add(out, n, {first, bottom, b.by});
            } else {
                const int top = first - k - extra;
                if (top >= 0) add(out, n, {top, last, b.by});
            }
        }
    }
    return n;
}

std::size_t apply_scroll(const Scroll& s, int terminal_rows, seq::Colour pen_bg, seq::Place& place,
                         RowSource& src, std::string* out) {
    const int k = s.by > 0 ? s.by : -s.by;
    std::size_t bytes = 0;
    auto go_to_row = [&](int row) {
        // A line delete or insert works on the cursor's row, whatever its column.
        seq::Buf m = seq::move(place, row, 0);
        if (place.row >= 0 && place.col >= 0 && !place.wrap) {
            const seq::Buf same_col = seq::move(place, row, place.col);
            if (same_col.size < m.size) m = same_col;
        }
        bytes += m.size;
        if (out) out->append(m.bytes.data(), m.size);
        place = {row, seq::unknown, false};
    };
    auto lines = [&](char op) {
        const seq::Buf b = seq::counted(k, op);
        bytes += b.size;
        if (out) out->append(b.bytes.data(), b.size);
    };
    // Deleting first and inserting after leaves the rows outside the band
    // where they were; the rows pushed off the bottom are erased ones.
    const bool reaches_bottom = s.bottom >= terminal_rows - 1;
    if (s.by > 0) {
        go_to_row(s.top);
        lines('M');
        if (!reaches_bottom) {
            go_to_row(s.bottom - k + 1);
            lines('L');
        }
    } else {
        if (!reaches_bottom) {
            go_to_row(s.bottom - k + 1);
            lines('M');
        }
        go_to_row(s.top);
        lines('L');
    }
    RowSource moved = src;
    for (int r = s.top; r <= s.bottom; ++r) {
        const int from = r + s.by;
        const auto i = static_cast<std::size_t>(r);
        if (from >= s.top && from <= s.bottom) {
            moved.from[i] = src.from[static_cast<std::size_t>(from)];
            moved.bg[i] = src.bg[static_cast<std::size_t>(from)];
        } else {
            moved.from[i] = -1;
            moved.bg[i] = pen_bg;
        }
    }
    src = moved;
    return bytes;
}

}  // namespace cellkit::console::terminal
