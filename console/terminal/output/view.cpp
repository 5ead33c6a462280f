// The view of a screen larger than its terminal.
#include "terminal/output/view.hpp"

#include <algorithm>

namespace cellkit::console::terminal {

int follow(int at, int len, int n, int a, int b, int c) {
    if (len >= n) return 0;
    if (a <= b) {
        if (b - a + 1 <= len) {
            if (a < at) at = a;
            if (b >= at + len) at = b - len + 1;
        } else {
            at = std::clamp(at, a, b - len + 1);
        }
    }
    if (c >= 0) {
        if (c < at) at = c;
        if (c >= at + len) at = c - len + 1;
    }
    return std::clamp(at, 0, n - len);
}

const Frame& View::of(const Frame& screen, Size terminal) {
    screen_ = screen.size;
    const Size part{std::min(terminal.rows, screen.size.rows),
                    std::min(terminal.cols, screen.size.cols)};
    if (part == screen.size || part.rows < 1 || part.cols < 1) {
        left_ = top_ = 0;
        return screen;
    }
    const bool cursor = screen.cursor_row >= 0 && screen.cursor_row < screen.size.rows &&
                        screen.cursor_col >= 0 && screen.cursor_col < screen.size.cols;
    const Area& f = screen.focus;
    left_ = follow(left_, part.cols, screen.size.cols, f.left, f.right,
                   cursor ? screen.cursor_col : -1);
    top_ =
        follow(top_, part.rows, screen.size.rows, f.top, f.bottom, cursor ? screen.cursor_row : -1);
    if (part_.size != part) part_ = Frame(part);
    for (int r = 0; r < part.rows; ++r)
        std::copy_n(&screen.cells[screen.index(left_, top_ + r)], part.cols, &part_.at(0, r));
    part_.cursor_shape = screen.cursor_shape;
    part_.codepage = screen.codepage;
    part_.cursor_col = cursor ? screen.cursor_col - left_ : 0;
    part_.cursor_row = cursor ? screen.cursor_row - top_ : part.rows;
    const int last_row = part.rows - 1, last_col = part.cols - 1;
    const bool above = top_ > 0, below = top_ + part.rows < screen.size.rows;
    const bool before = left_ > 0, after = left_ + part.cols < screen.size.cols;
    // A marker never covers the cell the cursor stands on: what is typed
    // there shows.
    const auto mark = [&](int c, int r, uint8_t code) {
        if (!(cursor && c == part_.cursor_col && r == part_.cursor_row))
            part_.at(c, r) = make_cell(code, marker_attr);
    };
    if (above) mark(last_col, 0, marker_up);
    if (below) mark(last_col, last_row, marker_down);
    if (before) mark(0, last_row, marker_left);
    if (after) mark(std::max(below ? last_col - 1 : last_col, 0), last_row, marker_right);
    return part_;
}

bool View::to_screen(Mouse& m) const {
    const int col = m.col + left_, row = m.row + top_;
    if (m.col < 1 || m.row < 1 || col > screen_.cols || row > screen_.rows) return false;
    m.col = static_cast<uint8_t>(col);
    m.row = static_cast<uint8_t>(row);
    return true;
}

}  // namespace cellkit::console::terminal
