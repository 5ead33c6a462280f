// The window stack: opening, closing and framing windows, and direct line writes.
#include <cellkit/constants.h>
#include <cellkit/window.h>

#include <algorithm>
#include <cellkit/backend.hpp>
#include <cerrno>
#include <cstring>

#include "window_state.hpp"

namespace {

using cellkit::window::screen;

// The longest row of any screen: the line buffers' length.
constexpr int row_max = SCREEN_COLS_MAX;

bool window_open() { return curr_wnd > 0; }

// Puts back the part of the saved screen that lies on the screen, row by
// row: a window opened before the screen shrank may reach beyond it.
void put_back(const wn& w) {
    const auto s = screen();
    if (puttext(w.lf, w.tp, w.rt, w.bt, w.wsave) != 0) return;
    const int right = std::min<int>(w.rt, s.cols), bottom = std::min<int>(w.bt, s.rows);
    const auto row_bytes = static_cast<size_t>(w.wd) * 2;
    for (int r = w.tp; r <= bottom; ++r)
        puttext(w.lf, r, right, r, w.wsave + static_cast<size_t>(r - w.tp) * row_bytes);
}

}  // namespace

extern "C" {

int establish_window_status(int left, int top, int right, int bottom, int foreg, int backg,
                            int save) {
    if (curr_wnd >= WINDOWS_MAX) return WINDOW_STACK_FULL;
    // A window must be wholly on the screen and have at least its two frame
    // rows; anything else would be drawn and saved outside video memory.
    const auto s = screen();
    if (left < 1 || right > s.cols || left > right || top < 1 || bottom > s.rows || top >= bottom) {
        errno = EINVAL;
        return WINDOW_OFF_SCREEN;
    }

    struct wn w {};
    w.lf = static_cast<int16_t>(left);
    w.tp = static_cast<int16_t>(top);
    w.rt = static_cast<int16_t>(right);
    w.bt = static_cast<int16_t>(bottom);
    w.fg = static_cast<int16_t>(foreg);
    w.bg = static_cast<int16_t>(backg);
    w.wd = static_cast<int16_t>(right + 1 - left);
    w.ht = static_cast<int16_t>(bottom - top - 1);
    if (save != 0) {
        const auto size = static_cast<size_t>(w.ht + 2) * static_cast<size_t>(w.wd) * 2;
        w.wsave = static_cast<unsigned char*>(console_malloc(size));
        if (w.wsave == nullptr) {  // refused: nothing has changed yet
            errno = ENOMEM;
            return WINDOW_NO_MEMORY;
        }
        gettext(left, top, right, bottom, w.wsave);
    }
    if (window_open()) wdo[curr_wnd - 1] = wkw;
    wkw = w;
    wdo[curr_wnd] = wkw;
    cellkit::window::long_list(curr_wnd) = {};
    ++curr_wnd;
    current_window();
    clear_window();
    return WINDOW_OPENED;
}

void establish_window(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreg,
                      int16_t backg, int16_t save) {
    // The same refusals, unreported; errno is left as the caller had it.
    const int saved = errno;
    establish_window_status(left, top, right, bottom, foreg, backg, save);
    errno = saved;
}

void current_window(void) {
    window(wkw.lf, wkw.tp, wkw.rt, wkw.bt);
    cellkit::console::set_focus(wkw.lf, wkw.tp, wkw.rt, wkw.bt);
    hidecursor();
    if (wkw.fg != 0 || wkw.bg != 0) {
        textcolor(wkw.fg);
        textbackground(wkw.bg);
    }
}

void window_title(const char* ttl) {
    if (!window_open() || ttl == nullptr) return;
    char line[row_max + 1];
    const auto room = static_cast<size_t>(std::clamp(wkw.wd - 2, 0, screen().cols));
    const size_t len = strnlen(ttl, room);
    std::memcpy(line, ttl, len);
    line[len] = '\0';
    writeline(static_cast<int16_t>((wkw.wd - static_cast<int>(len)) / 2), 1, line);
}

void delete_window(void) {
    if (!window_open()) return;
    if (wkw.wsave != nullptr) {
        put_back(wkw);
        console_free(wkw.wsave);
        wkw.wsave = nullptr;
    }
    wdo[curr_wnd - 1] = wn{};
    cellkit::window::long_list(curr_wnd - 1) = {};
    --curr_wnd;
    if (window_open()) {
        wkw = wdo[curr_wnd - 1];
        current_window();
    } else {
        cellkit::console::set_focus(1, 1, 0, 0);
    }
}

void clear_window(void) {
    if (!window_open()) return;
    // The lines hold a screen's width, whatever the working record says (it
    // is public and an application may have written it).
    const auto s = screen();
    const int width = std::clamp<int>(wkw.wd, 1, s.cols),
              height = std::clamp<int>(wkw.ht, 0, s.rows - 2);
    char frame[row_max + 1];
    char side[row_max + 1];
    std::memset(frame, FRAME_HORIZONTAL, static_cast<size_t>(width));
    std::memset(side, ' ', static_cast<size_t>(width));
    frame[0] = static_cast<char>(FRAME_TOP_LEFT);
    frame[width - 1] =
        static_cast<char>(FRAME_TOP_RIGHT);  // after the left corner: it wins in a 1-wide window
    side[0] = static_cast<char>(FRAME_VERTICAL);
    side[width - 1] = static_cast<char>(FRAME_VERTICAL);
    frame[width] = side[width] = '\0';
    // A window the screen has shrunk under is cut at the screen's right
    // edge, not wrapped onto the next row.
    const int shown = wkw.lf + width - 1 > s.cols ? std::max(s.cols - wkw.lf + 1, 0) : width;
    frame[shown] = side[shown] = '\0';
    writeline(1, 1, frame);
    for (int y = 2; y <= height + 1; ++y) writeline(1, static_cast<int16_t>(y), side);
    frame[0] = static_cast<char>(FRAME_BOTTOM_LEFT);
    if (shown == width) frame[width - 1] = static_cast<char>(FRAME_BOTTOM_RIGHT);
    writeline(1, static_cast<int16_t>(height + 2), frame);
}

void writeline(int16_t x, int16_t y, const char* str) {
    if (wkw.wd == 0 || str == nullptr) return;  // no window has ever been open
    const int col = x + wkw.lf - 1, row = y + wkw.tp - 1;
    const auto s = screen();
    if (col < 1 || col > s.cols || row < 1 || row > s.rows) return;
    // Cells from (col, row) to the end of the screen, and at most a row.
    const int room = std::min(s.cols, (s.rows - row) * s.cols + (s.cols + 1 - col));
    uint16_t cells[row_max];
    int n = 0;
    for (; n < room && str[n] != '\0'; ++n)
        cells[n] =
            cellkit::console::make_cell(static_cast<unsigned char>(str[n]), _video.attribute);
    if (n > 0) _VRAM(_VPTR(col, row), cells, n);
}

}  // extern "C"
