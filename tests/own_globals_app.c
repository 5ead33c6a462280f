/* The application's own half of own_globals: globals and a function whose
 * names the toolkit's API also has, in a file that includes no toolkit
 * header, as an application written before it met the toolkit has them. */
#include "own_globals_app.h"

char* mask = "app's mask";
int editing = 42;
char spaces[8] = "mine";
struct wn_of_mine {
    int a, b;
} wkw = {1, 2};
int window_calls;

/* A function of the program's own named like the console's window(). */
void window(int left, int top, int right, int bottom) {
    (void)left;
    (void)top;
    (void)right;
    (void)bottom;
    ++window_calls;
}

const void* app_mask(void) { return &mask; }
const void* app_editing(void) { return &editing; }
const void* app_spaces(void) { return spaces; }
const void* app_wkw(void) { return &wkw; }
int app_editing_value(void) { return editing; }
int app_window_calls(void) { return window_calls; }
const char* app_spaces_text(void) { return spaces; }
