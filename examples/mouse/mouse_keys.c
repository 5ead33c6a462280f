/* mouse-keys: a program's own key loop that asks for the mouse. It reads
 * with getkey_mouse instead of getkey and shows each key code and each
 * mouse event; a click on its [ OK ] closes it, as Esc does. */
#include <cellkit/window.h>
#include <stdio.h>

static const char* const buttons[] = {"", "left", "middle", "right", "wheel up", "wheel down"};

/* The window's [ OK ]: window columns 3..8 of window row 4. */
static int on_ok(const struct mouse_event* ev) {
    int16_t x = 0, y = 0;
    return ev->button == MOUSE_LEFT && !ev->released && mouse_window_cell(ev, &x, &y) && y == 4 &&
           x >= 3 && x <= 8;
}

int main(void) {
    struct mouse_event ev;
    char line[64];
    establish_window(20, 6, 60, 14, 15, 1, 1);
    if (curr_wnd == 0) return 1;
    window_title(" Mouse ");
    writeline(3, 3, "Click, scroll or press a key.");
    writeline(3, 4, "[ OK ] closes, as Esc does.");
    for (;;) {
        hidecursor();
        const int c = getkey_mouse(&ev);
        /* A typed ← shares Esc's code; key_origin tells them apart. */
        if ((c == KEY_ESC && key_origin() != KEY_ORIGIN_TEXT) || (c == KEY_MOUSE && on_ok(&ev)))
            break;
        if (c == KEY_MOUSE && ev.button >= MOUSE_LEFT && ev.button <= MOUSE_WHEEL_DOWN)
            snprintf(line, sizeof line, "%-10s %-4s at %2d,%2d        ", buttons[ev.button],
                     ev.released ? "up" : "down", ev.col, ev.row);
        else
            snprintf(line, sizeof line, "key %3d                       ", c);
        line[36] = '\0'; /* the interior's width from column 3 */
        writeline(3, 6, line);
    }
    delete_window();
    return 0;
}
