// Cursor and screen utilities, through the video services and the shared register block.
#include <cellkit/window.h>

#include "window_state.hpp"

using cellkit::window::registers;

extern "C" {

void hidecursor(void) {
    union REGS& rg = registers();
    rg.h.ah = 2;
    rg.h.bh = 0;
    rg.x.dx = static_cast<uint16_t>(cellkit::window::screen().rows << 8);  // just below, from 0
    int86(0x10, &rg, &rg);
}

void set_cursor_type(uint16_t t) {
    union REGS& rg = registers();
    rg.x.ax = 0x0100;
    rg.x.bx = 0;
    rg.x.cx = t;
    int86(0x10, &rg, &rg);
}

void clear_screen(void) {
    const auto s = cellkit::window::screen();
    window(1, 1, s.cols, s.rows);  // the cursor too: 09h writes from it
    union REGS& rg = registers();
    rg.h.al = ' ';
    rg.h.ah = 9;
    rg.x.bx = 7;
    rg.x.cx = static_cast<uint16_t>(s.cols * s.rows);  // every cell of the screen with one call
    int86(0x10, &rg, &rg);
}

}  // extern "C"
