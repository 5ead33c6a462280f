// The screen model alone, linked without the terminal backend: a program
// that brings its own backend draws, reads keys and presents through it.
#include <cellkit/console.h>

#include <cellkit/headless.hpp>
#include <cstdio>

int main() {
    cellkit::console::Headless term;
    term.type("q");
    window(3, 2, 20, 5);
    textcolor(14);
    textbackground(1);
    cputs("model");
    const int key = getch();
    const auto& cells = cellkit::console::current_frame().cells;
    const auto at = [&](int col, int row) { return cells[(row - 1) * 80 + (col - 1)]; };
    const bool drawn =
        (at(3, 2) & 0xFF) == 'm' && (at(7, 2) & 0xFF) == 'l' && (at(3, 2) >> 8) == 0x1E;
    const bool presented =
        !term.frames().empty() && term.frames().back() == cellkit::console::current_frame();
    if (key != 'q' || !drawn || !presented) {
        std::fprintf(stderr, "model alone: key %d, drawn %d, presented %d\n", key, drawn,
                     presented);
        return 1;
    }
    return 0;
}
