/* An outside C program built against the installed toolkit through
 * pkg-config with the prefixed header alone: opens a window through
 * ck_establish_window_status, checks a frame corner in video memory and the
 * refusal of an eleventh window, closes them all. Needs no terminal.
 * Prints "ok" and exits 0 when every check holds. */
#include <cellkit/cellkit.h>
#include <stdio.h>

int main(void) {
    int opened = 0, failures = 0;
    while (ck_establish_window_status(10, 5, 40, 12, 15, 1, 1) == CK_WINDOW_OPENED) ++opened;
    if (opened != 10 || ck_curr_wnd != 10) {
        printf("%d windows opened, ck_curr_wnd %d: expected 10\n", opened, ck_curr_wnd);
        ++failures;
    }
    if (*ck__VPTR(10, 5) != (0x1F00 | 0xDA)) {
        printf("the frame's corner is %04X\n", *ck__VPTR(10, 5));
        ++failures;
    }
    while (ck_curr_wnd > 0) ck_delete_window();
    if (*ck__VPTR(10, 5) != (0x0700 | ' ')) {
        printf("the screen did not come back: %04X\n", *ck__VPTR(10, 5));
        ++failures;
    }
    if (failures) return 1;
    puts("ok");
    return 0;
}
