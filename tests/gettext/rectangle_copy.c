/* A program that includes <libintl.h> and the console without opting out:
 * gettext is the console's rectangle copy, as the API names it. */
#include <libintl.h>

/* After the C library's gettext has been declared. */
#include <cellkit/console.h>

int main(void) {
    unsigned char cells[2] = {0};
    gotoxy(1, 1);
    putch('A');
    if (gettext(1, 1, 1, 1, cells) != 1) return 1;
    return cells[0] == 'A' && cells[1] == 0x07 ? 0 : 2;
}
