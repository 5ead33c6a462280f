/* hello: a window over the screen, two lines in it, a key, and the screen
 * given back as it was. */
#include <cellkit/window.h>
#include <stdio.h>

int main(void) {
    /* Columns 20 to 60, rows 8 to 14 of the 80x25 screen, frame included:
     * white (15) on blue (1), saving the screen beneath (1). */
    establish_window(20, 8, 60, 14, 15, 1, 1);
    window_title(" Hello ");
    /* (1, 1) is the window's top-left frame corner; its inside starts at (2, 2). */
    writeline(3, 3, "Hello from cellkit.");
    writeline(3, 5, "Press a key.");

    int key = getkey(); /* one code per key: 'a' is 97, Esc 27, F1 KEY_F1 (187) */

    char line[40];
    snprintf(line, sizeof line, "That was key %d. Esc ends.", key);
    writeline(3, 5, line);
    while (getkey() != KEY_ESC) {
    }
    delete_window(); /* the screen beneath comes back */
    return 0;
}
