/* A program that uses the C library's message catalogues (gettext from
 * <libintl.h>, through the usual _() macro) and the console in one file: it
 * opts out of the console's gettext macro and calls the rectangle copy by
 * its link name. */
#define CELLKIT_NO_GETTEXT
#include <cellkit/console.h>
#include <libintl.h>
#include <string.h>

#define _(s) gettext(s)

int main(void) {
    unsigned char cells[4] = {0};
    /* No catalogue is bound: the message comes back as it is. */
    if (strcmp(_("Hello"), "Hello") != 0) return 1;
    if (cellkit_gettext(1, 1, 2, 1, cells) != 1) return 2;
    if (cells[0] != ' ' || cells[1] != 0x07 || cells[2] != ' ' || cells[3] != 0x07) return 3;
    return 0;
}
