/* A C program with globals of its own under names that the toolkit uses:
 * short names it could have used inside (rg, lineno), and names of its API
 * (mask, editing, spaces, wkw, and a function window) defined in a file of
 * the program that includes no toolkit header (own_globals_app.c). It links
 * in static and shared builds alike, each name is two objects, the
 * program's and the library's, and neither takes the other's place. */
#include <cellkit/entry.h>
#include <stdio.h>
#include <string.h>

#include "own_globals_app.h"

union REGS rg;
int lineno;
int live;
int installed;

static int failures;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "%s\n", what);
        ++failures;
    }
}

int main(void) {
    rg.x.ax = 0x1234;
    lineno = 7;
    hidecursor(); /* the window manager's video call, through its own registers */
    set_cursor_type(0x0607);
    check(rg.x.ax == 0x1234 && lineno == 7, "the toolkit wrote the program's rg or lineno");

    check((const void*)&mask != app_mask(), "mask: the program's and the library's are one");
    check((const void*)&editing != app_editing(),
          "editing: the program's and the library's are one");
    check((const void*)spaces != app_spaces(), "spaces: the program's and the library's are one");
    check((const void*)&wkw != app_wkw(), "wkw: the program's and the library's are one");

    editing = 1; /* the library's, through the header */
    check(app_editing_value() == 42, "setting the library's editing changed the program's");
    check(strspn(spaces, " ") == 79 && spaces[79] == '\0',
          "the library's spaces are not 79 blanks");
    check(strcmp(app_spaces_text(), "mine") == 0, "the program's spaces changed");

    window(5, 5, 20, 10); /* the console's, through the header */
    check(app_window_calls() == 0, "the header's window() ran the program's own function");
    window(1, 1, 80, 25);
    check(mask == NULL && fld == NULL, "the library's mask and fld are not null before any form");
    return failures == 0 ? 0 : 1;
}
