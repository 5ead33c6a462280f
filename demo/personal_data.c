/* The personal-data form: the record it fills, its masks, its template and
 * the run of the form in a pop-up window. */
#include "personal_data.h"

#include <stdio.h>

struct config cfg;

char txtmask[] = "___________________________________";
char phmask[] = "(___) ___-____ ext.____";

FIELD pers_template[5] = {
    {3, 14, 1, cfg.name, txtmask, NULL, 0},
    {4, 14, 1, cfg.acctno, txtmask + 15, NULL, 0},
    {5, 14, 1, cfg.password, txtmask + 25, NULL, 1},
    {6, 14, 1, cfg.phone, phmask, NULL, 0},
    {0, 0, 0, NULL, NULL, NULL, 0},
};

static const char* const labels[] = {"Name:", "Account #:", "Password:", "Phone:"};

int personal_data_main(void) {
    const int16_t open_before = curr_wnd;
    int i;

    establish_window(15, 5, 65, 12, 15, 0, 1);
    if (curr_wnd == open_before) {
        /* The window manager refuses a window silently; everything below
         * would be placed relative to no window, so the form does not run. */
        fputs("personal-data: no memory to save the screen under the form's window\n", stderr);
        return 1;
    }
    window_title(" Personal Data ");
    for (i = 0; i < 4; ++i) {
        gotoxy(3, 3 + i);
        cputs(labels[i]);
    }
    data_entry(pers_template, 1, 1);
    delete_window();
    return 0;
}
