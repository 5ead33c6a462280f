/* A C program with globals of its own under short names that the toolkit
 * could have used inside: it links, and its register block stays its own. */
#include <cellkit/entry.h>
#include <stdio.h>

union REGS rg;
int lineno;
int live;
int installed;

int main(void) {
    rg.x.ax = 0x1234;
    lineno = 7;
    hidecursor(); /* the window manager's video call, through its own registers */
    set_cursor_type(0x0607);
    if (rg.x.ax != 0x1234 || lineno != 7) {
        fprintf(stderr, "the toolkit wrote the program's globals\n");
        return 1;
    }
    return 0;
}
