// What each terminal row shows during a frame (a row of the last frame, or
// a row erased in one background), and the bands of rows that moved up or
// down, which the terminal can move itself with line deletes and inserts.
#pragma once

#include <array>
#include <cstdint>

#include "terminal/output/render.hpp"
#include "terminal/output/sequences.hpp"

namespace cellkit::console::terminal {

// The terminal's rows in terms of the last frame shown.
struct RowSource {
    std::array<int16_t, max_rows> from{};    // the last frame's row shown there, or -1: erased
    std::array<seq::Colour, max_rows> bg{};  // for an erased row: the background it was erased in
    // Every row shows its own row of the last frame.
    static RowSource unmoved();
    // Every row erased in bg (after ED).
    static RowSource erased(seq::Colour bg);
};

// Whether the terminal cell at (row, col) already looks like `want`.
inline bool looks_same(const RowSource& src, const Frame& shown, int row, int col, uint16_t want,
                       const RenderOptions& options) {
    const int from = src.from[static_cast<std::size_t>(row)];
    if (from < 0) return seq::looks_erased(want, src.bg[static_cast<std::size_t>(row)], options);
    return seq::same_look(want, shown.cells.data()[from * shown.size.cols + col], options);
}

// Rows top..bottom (0-based, inclusive) move by `by` rows: up when by > 0
// (what row r + by showed comes to row r), down when by < 0; the rows left
// over are erased in the pen's background.
struct Scroll {
    int top = 0, bottom = 0, by = 0;
};

// At most this many candidates are priced per frame.
inline constexpr int max_scrolls = 6;

// Candidate scrolls that bring at least two rows of `shown` to where `want`
// has them (exact cells, visible columns), in a terminal whose drawn rows and
// columns are draw_rows x draw_cols, of which changed_rows differ. Returns
// how many were put in `out`.
int scroll_candidates(const Frame& shown, const RowSource& src, const Frame& want, int draw_rows,
                      int draw_cols, int changed_rows, std::array<Scroll, max_scrolls>& out);

// How many of the drawn rows differ between a and b (exact cells), marked
// in `dirty` when given.
int changed_rows(const Frame& a, const Frame& b, int draw_rows, int draw_cols,
                 std::array<bool, max_rows>* dirty);

// Appends to `out` (when not null) the line deletes and inserts that do `s`
// on a terminal of `terminal_rows` rows from the cursor at `place`, updates
// the place (row known, column not) and the row sources; returns the bytes.
// The pen's background must be known: the rows left over are erased in it.
std::size_t apply_scroll(const Scroll& s, int terminal_rows, seq::Colour pen_bg, seq::Place& place,
                         RowSource& src, std::string* out);

}  // namespace cellkit::console::terminal
