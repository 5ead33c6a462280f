// A C++ program that includes the C++ API beside <curses.h> and <libintl.h>
// gets none of the C headers' names or macros: this file only compiles if
// so, and its program checks that gettext is still the message catalogue's.
#include <curses.h>
#include <libintl.h>

#include <cellkit/cellkit.hpp>
#include <cstdio>
#include <cstring>

#ifdef CELLKIT_CONSOLE_H
#error "cellkit.hpp includes console.h"
#endif
#ifdef CELLKIT_WINDOW_H
#error "cellkit.hpp includes window.h"
#endif
#ifdef CELLKIT_ENTRY_H
#error "cellkit.hpp includes entry.h"
#endif

// Names of the C API, declared here as something else: any of them that a
// header of the C++ API declared would not compile.
namespace {
struct Mine {};
}  // namespace
[[maybe_unused]] Mine window_title, establish_window, writeline, field_set, fld, buff, editing,
    spaces, wkw, curr_wnd, helpfunc, helpkey, _video, text_window, select_window, SCREEN_COLS,
    KEY_F1;

int main() {
    // curses' own getch and KEY_ names are curses'.
    static_assert(KEY_F(1) == KEY_F0 + 1, "curses' KEY_F");
    // gettext is libintl's: without a catalogue it hands the text back.
    const char* const hello = "Hello";
    if (std::strcmp(gettext(hello), hello) != 0) return 1;
    // The C++ API's names are in its namespace.
    const cellkit::KeyCode f1 = cellkit::KeyCode::f1;
    std::printf("%d\n", static_cast<int>(f1));
    return static_cast<int>(f1) == 187 ? 0 : 1;
}
