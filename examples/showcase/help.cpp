// The showcase's help routine: F1 pops up the help of the current field, or
// of the demonstration on the screen, and puts everything back.
#include <cellkit/entry.h>
#include <cellkit/window.h>

#include <cstring>

#include "showcase.hpp"

namespace showcase {

namespace {

const char* context = "";

// Cuts text into lines of at most width characters at blanks.
int wrap(const char* text, int width, char lines[][SCREEN_COLS], int max_lines) {
    int n = 0;
    const char* p = text;
    while (*p != '\0' && n < max_lines) {
        while (*p == ' ') ++p;
        int len = static_cast<int>(strnlen(p, static_cast<size_t>(width)));
        if (p[len] != '\0') {
            int cut = len;
            while (cut > 0 && p[cut] != ' ') --cut;
            if (cut > 0) len = cut;
        }
        std::memcpy(lines[n], p, static_cast<size_t>(len));
        lines[n][len] = '\0';
        ++n;
        p += len;
    }
    return n;
}

}  // namespace

void help_context(const char* text) { context = text != nullptr ? text : ""; }

void show_help() {
    // While a form runs, fld is the field being edited: its own help first.
    const char* text = fld != nullptr && fld->fhelp != nullptr ? fld->fhelp : context;

    // Whatever the help window does to the cursor and the colours, the code
    // that was waiting for the key puts back what it owns: the window beneath
    // comes back with its viewport and colours, a field with its highlight.

    if (open_window(10, 17, 70, 23, 14, 4)) {
        window_title(" Help ");
        char lines[3][SCREEN_COLS];
        const int n = wrap(text, 57, lines, 3);
        for (int i = 0; i < n; ++i) writeline(3, static_cast<int16_t>(i + 2), lines[i]);
        writeline(3, 6, "Any key closes the help.");
        // F1 inside the help reads as any other key, not as help again.
        void (*const self)(void) = helpfunc;
        helpfunc = nullptr;
        getkey();
        helpfunc = self;
        delete_window();
    }
}

}  // namespace showcase
