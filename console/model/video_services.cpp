// The PC video services of interrupt 0x10, acting on the in-memory screen.
#include <algorithm>
#include <bit>
#include <cstddef>

#include "console_state.hpp"

// The byte registers overlay the word registers low byte first (AL is the
// low half of AX), as on the PC; callers set a word and read its bytes.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(union REGS) == 16 && sizeof(struct BYTEREGS) == 8);
static_assert(offsetof(BYTEREGS, al) == offsetof(WORDREGS, ax) &&
              offsetof(BYTEREGS, ah) == offsetof(WORDREGS, ax) + 1 &&
              offsetof(BYTEREGS, ch) == offsetof(WORDREGS, cx) + 1 &&
              offsetof(BYTEREGS, dh) == offsetof(WORDREGS, dx) + 1);

using namespace cellkit::console;
using detail::state;

namespace {

// Scroll service (06h up, 07h down): rows and columns counted from 0.
void scroll_service(const union REGS& r, bool up) {
    const int left = r.h.cl + 1, top = r.h.ch + 1;
    const Size s = detail::screen_size();
    const int right = std::min<int>(r.h.dl + 1, s.cols);
    const int bottom = std::min<int>(r.h.dh + 1, s.rows);
    if (!detail::on_screen(left, top, right, bottom)) return;
    const int height = bottom - top + 1;
    const int n = (r.h.al == 0 || r.h.al >= height) ? height : r.h.al;
    detail::scroll(left, top, right, bottom, up ? n : -n, r.h.bh);
}

void write_char_attr(const union REGS& r) {
    const auto& f = state().frame;
    if (f.cursor_row >= f.size.rows || f.cursor_col >= f.size.cols) return;
    const std::size_t start = f.index(f.cursor_col, f.cursor_row);
    const auto count = std::min<std::size_t>(r.x.cx, f.cells.size() - start);
    std::fill_n(state().frame.cells.begin() + static_cast<std::ptrdiff_t>(start), count,
                make_cell(r.h.al, r.h.bl));
}

}  // namespace

extern "C" int int86(int intno, union REGS* in, union REGS* out) {
    if (in == nullptr) return 0;
    union REGS r = *in;
    if (intno == 0x10) {
        detail::screen_in_use();
        auto& f = state().frame;
        switch (r.h.ah) {
            case 0x01:
                f.cursor_shape = r.x.cx;
                break;
            case 0x02:  // only display page 0 exists
                if (r.h.bh == 0) {
                    f.cursor_row = r.h.dh;
                    f.cursor_col = r.h.dl;
                }
                break;
            case 0x03:
                r.x.dx = static_cast<uint16_t>((std::min(f.cursor_row, 0xFF) << 8) |
                                               std::min(f.cursor_col, 0xFF));
                r.x.cx = f.cursor_shape;
                break;
            case 0x06:
            case 0x07:
                scroll_service(r, r.h.ah == 0x06);
                break;
            case 0x09:
                write_char_attr(r);
                break;
            default:
                break;
        }
    }
    if (out != nullptr) *out = r;
    return r.x.ax;
}
