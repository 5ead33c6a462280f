// Rectangle copies and direct cell writes: gettext, puttext, movetext, _VPTR, _VRAM.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console_state.hpp"

using namespace cellkit::console;
using detail::cell;
using detail::on_screen;

extern "C" {

int gettext(int left, int top, int right, int bottom, void* buf) {
    detail::screen_in_use();
    if (buf == nullptr || !on_screen(left, top, right, bottom)) return 0;
    auto* out = static_cast<unsigned char*>(buf);
    const std::size_t row_bytes = static_cast<std::size_t>(right - left + 1) * 2;
    for (int r = top; r <= bottom; ++r, out += row_bytes)
        std::memcpy(out, &cell(left, r), row_bytes);
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void* buf) {
    detail::screen_in_use();
    if (buf == nullptr || !on_screen(left, top, right, bottom)) return 0;
    const auto* in = static_cast<const unsigned char*>(buf);
    const std::size_t row_bytes = static_cast<std::size_t>(right - left + 1) * 2;
    for (int r = top; r <= bottom; ++r, in += row_bytes) std::memcpy(&cell(left, r), in, row_bytes);
    return 1;
}

int movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
    detail::screen_in_use();
    if (!on_screen(left, top, right, bottom)) return 0;
    // The target's far corner is not worked out by adding to destleft and
    // desttop, which any int may be: the sum could overflow.
    const Size s = detail::screen_size();
    if (destleft < 1 || desttop < 1 || destleft > s.cols - (right - left) ||
        desttop > s.rows - (bottom - top))
        return 0;
    const auto width = static_cast<std::size_t>(right - left + 1);
    // Copy rows in the order that never reads a row already overwritten;
    // memmove takes care of overlap within a row.
    if (desttop <= top) {
        for (int r = 0; r <= bottom - top; ++r)
            std::memmove(&cell(destleft, desttop + r), &cell(left, top + r), width * 2);
    } else {
        for (int r = bottom - top; r >= 0; --r)
            std::memmove(&cell(destleft, desttop + r), &cell(left, top + r), width * 2);
    }
    return 1;
}

uint16_t* _VPTR(int x, int y) {
    detail::screen_in_use();
    const Size s = detail::screen_size();
    return &cell(std::clamp(x, 1, s.cols), std::clamp(y, 1, s.rows));
}

void _VRAM(uint16_t* dst, const uint16_t* src, int n) {
    detail::screen_in_use();
    if (dst == nullptr || src == nullptr || n <= 0) return;
    auto& vram = detail::state().frame.cells;
    const auto begin = reinterpret_cast<std::uintptr_t>(vram.data());
    const auto end = begin + vram.size() * sizeof(uint16_t);
    std::size_t count = static_cast<std::size_t>(n);
    // A source or destination in video memory stops the copy at the screen's
    // last cell: nothing is written or read past it.
    for (const auto at :
         {reinterpret_cast<std::uintptr_t>(dst), reinterpret_cast<std::uintptr_t>(src)})
        if (at >= begin && at < end) count = std::min(count, (end - at) / sizeof(uint16_t));
    std::memmove(dst, src, count * sizeof(uint16_t));
}

}  // extern "C"
