// The cost model: the fewest bytes that take an xterm from the screen it
// shows to the next one, against which the benchmarks and tests measure the
// renderer's output. It prices by the renderer's own rules and sequences
// (terminal/output/render_rules.hpp, terminal/output/sequences.hpp), so that it never
// counts a move the renderer may not make.
#pragma once

#include <cstddef>

#include "terminal/output/render.hpp"

namespace cellkit::bench {

using console::Frame;
using console::Size;
using console::terminal::RenderOptions;
using console::terminal::Shown;

// The fewest bytes that turn the terminal described by `from` (its cells,
// pen and cursor; a `from` that is not known, or drawn at another size or
// with options that draw otherwise, stands for a terminal showing anything)
// into one showing `want` on a terminal of `size`, as render() must.
//
// The model, a dynamic programme over the cells in row-major order with the
// pen and the cursor's column as its state:
// - Only cells whose look changes are touched: a glyph is its UTF-8; a blank
//   (code 0 or 32) looks the same whatever its foreground; unchanged cells
//   may be rewritten to bridge a gap.
// - A run of blanks may be erased instead (ECH, or EL to the end of the
//   row) with the pen's background set and blink off; a terminal showing
//   anything starts with ED in the best background (the terminal's default
//   one when it is larger than the screen, whose extra cells must stay blank).
// - SGR is the shorter of an incremental change and one from a reset;
//   cursor motion the shortest of CUP, CHA, VPA, CUU/CUD/CUF/CUB, CR, LF and
//   BS, combined, and the autowrap from the terminal's last column.
// - One band of rows may be moved first by line deletes and inserts, priced
//   for the same candidate bands render() considers, where its pen may.
// - The cursor's visibility and shape cost their sequences only when they
//   change; synchronized-output marks are not counted.
// It assumes the cells are written top to bottom and left to right (no
// second pass), and it does not use REP, tab stops or other character sets.
// Not for a key path: it allocates and takes up to a few milliseconds.
std::size_t fewest_bytes(const Shown& from, const Frame& want, Size size,
                         const RenderOptions& options);

}  // namespace cellkit::bench
