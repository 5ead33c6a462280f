/* The public headers compile as C: old C applications are among the users. */
#include <cellkit/console.h>
#include <cellkit/dialogs.h>
#include <cellkit/entry.h>
#include <cellkit/window.h>

/* A program's own names that the toolkit also uses inside: the public
 * headers must not declare them, or such a program stops compiling. */
enum { FRAME_VERTICAL = 1, SECOND_SHIFT_TAB = 2, WRITELINE_MAX = 3 };

int cellkit_c_headers_compile(void) {
    struct wn w = wkw;
    union REGS r;
    r.x.ax = 0;
    FIELD f = {1, 2, 1, 0, "__", "help", 0}; /* literals: the mask and help are only read */
    FIELD_CHECK k[2] = {{0, "99", 0, 0}, {0, 0, 0, 0}};
    int (*install)(const FIELD_CHECK*) = field_checks;
    int (*get)(const FIELD*, char*, size_t) = field_get;
    char value[4];
    DIALOG_OPTIONS o = {0};
    int (*yesno)(const DIALOG_OPTIONS*, const char*) = dialog_yesno;
    FIELD_CHECK_USER ku[2] = {{0, "99", 0, 0, 0}, {0, 0, 0, 0, 0}};
    int (*install_user)(const FIELD_CHECK_USER*) = field_checks_user;
    int (*choose)(int, int, int, int (*)(int, int, void*), void*, struct selection*) = select_list;
    void (*hook)(void (*)(void*), void*) = set_help_hook;
    int (*hooked)(void (**)(void*), void**) = get_help_hook;
    int (*open_status)(int, int, int, int, int, int, int) = establish_window_status;
    struct selection chosen = {SELECT_CHOSEN, 1, KEY_ENTER, 0};
    k[0].field = &f;
    ku[0].field = &f;
    return w.wd + r.h.al + (int)sizeof wdo + KEY_ESC + f.fcol + inserting + (fld == 0) +
           (key_origin() == KEY_ORIGIN_TEXT) + KEY_SHIFT_TAB + (k[0].classes[0] == FIELD_DIGIT) +
           (install != 0) + field_set(&f, "ab") + get(&f, value, sizeof value) +
           (last_field() == 0) + field_guards(0) + FRAME_VERTICAL + SECOND_SHIFT_TAB +
           WRITELINE_MAX + SCREEN_COLS + (install_user != 0) + (ku[0].user == 0) + (choose != 0) +
           (hook != 0) + (hooked != 0) + (open_status != 0) + chosen.how + WINDOW_NO_MEMORY +
           o.width + (yesno != 0) + DIALOG_ESC;
}
