/* The validated form: three fields with position classes, and a leave check
 * on the date that keeps the cursor there until the day exists. */
#include "validated_form.h"

#include <cellkit/entry.h>
#include <stddef.h>

struct validated entered;

static char phone_mask[] = "(___) ___-____ ext.____";
static char date_mask[] = "__/__/____";
static char code_mask[] = "______";
static char phone_help[] = "Area code, number and extension: digits only.";
static char date_help[] = "Day, month and year; the form keeps you here until the day exists.";
static char code_help[] = "Six letters or digits; letters become capitals.";

static FIELD form[] = {
    {3, 14, 1, entered.phone, phone_mask, phone_help, 0},
    {4, 14, 1, entered.date, date_mask, date_help, 0},
    {5, 14, 1, entered.code, code_mask, code_help, 0},
    {0, 0, 0, NULL, NULL, NULL, 0},
};

static int number(const char* digits, int count) {
    int n = 0, i;
    for (i = 0; i < count; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return -1;
        n = n * 10 + (digits[i] - '0');
    }
    return n;
}

int date_exists(const char* date) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int day = number(date, 2), month = number(date + 2, 2), year = number(date + 4, 4);
    int i, blank = 1, last;
    for (i = 0; i < 8; ++i) blank = blank && date[i] == ' ';
    if (blank) return 1;
    if (day < 1 || month < 1 || month > 12 || year < 1) return 0;
    last = days[month - 1];
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) last = 29;
    return day <= last;
}

/* Esc always leaves (it ends the form: a way out for a user who gives up);
 * any other key waits for a day that exists, with the cursor on the day. */
static int date_leave(FIELD* f, int key) {
    if (key == KEY_ESC || date_exists(f->fbuff)) return 0;
    return 1;
}

static FIELD_CHECK checks[] = {
    {&form[0], "99999999999999", NULL, NULL},
    {&form[1], "99999999", NULL, date_leave},
    {&form[2], "XXXXXX", NULL, NULL},
    {NULL, NULL, NULL, NULL},
};

static const char* const labels[] = {"Phone:", "Date:", "Code:"};

int validated_form_run(void) {
    const int16_t open_before = curr_wnd;
    int i;

    establish_window(15, 5, 65, 12, 15, 0, 1);
    if (curr_wnd == open_before) return 1;
    window_title(" Validated ");
    for (i = 0; i < 3; ++i) {
        gotoxy(3, 3 + i);
        cputs(labels[i]);
    }
    field_checks(checks);
    data_entry(form, 1, 1);
    field_checks(NULL);
    delete_window();
    return 0;
}
