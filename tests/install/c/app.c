/* An outside C program built against the installed toolkit through
 * pkg-config: opens a window over the screen, checks its frame, title and
 * colours in video memory, closes it and checks the screen is back. Needs no
 * terminal: nothing is shown and no key is read. Prints "ok" and exits 0
 * when every check holds. */
#include <cellkit/window.h>
#include <stdio.h>

static int failures = 0;

static void expect_cell(int col, int row, unsigned ch, unsigned attr) {
    const uint16_t cell = *_VPTR(col, row);
    if ((cell & 0xFF) != ch || (cell >> 8) != attr) {
        printf("cell %d,%d: %02X/%02X, expected %02X/%02X\n", col, row, cell & 0xFFu, cell >> 8, ch,
               attr);
        ++failures;
    }
}

int main(void) {
    *_VPTR(20, 7) = (uint16_t)(0x4E00 | 'x');  /* a mark under the window */
    establish_window(10, 5, 40, 12, 15, 1, 1); /* white on blue, saving what is beneath */
    window_title(" C ");
    if (curr_wnd != 1) {
        printf("curr_wnd %d after opening a window\n", curr_wnd);
        ++failures;
    }
    expect_cell(10, 5, 0xDA, 0x1F); /* the frame's corners, in the window's colours */
    expect_cell(40, 12, 0xD9, 0x1F);
    expect_cell(20, 7, ' ', 0x1F); /* the interior blanked */
    expect_cell(23, 5, ' ', 0x1F); /* " C " centred on the top frame row */
    expect_cell(24, 5, 'C', 0x1F);
    delete_window();
    expect_cell(20, 7, 'x', 0x4E); /* the screen beneath is back */
    expect_cell(10, 5, ' ', 0x07);
    if (curr_wnd != 0) {
        printf("curr_wnd %d after closing the window\n", curr_wnd);
        ++failures;
    }
    if (failures) return 1;
    puts("ok");
    return 0;
}
