/* The typing benchmark's peer: the personal-data form written on ncurses,
 * as a program on it would be, so that its CPU per key and its wake-ups
 * can be set beside the demo's in one run. Benchmarks only: nothing of the
 * toolkit links ncurses.
 *
 * The same screen as the demo: a framed window at columns 14..64, rows
 * 4..11 (0-based), white on black, titled " Personal Data ", four labels
 * and four fields, the field being edited black on light grey. Printable
 * keys go into the field at the cursor, Left, Right, Home, End and
 * Backspace edit, Tab and Enter go to the next field (from the last, back
 * to the first), Up and Shift+Tab to the one before; Esc ends the program.
 * Each key is answered by redrawing the field and refresh(), and the next
 * key read blocks in getch() with no timeout, as such a program does. */
#define _GNU_SOURCE
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <locale.h>
#include <string.h>

enum { win_left = 14, win_top = 4, win_right = 64, win_bottom = 11 };
enum { label_col = 16, field_col = 27, first_field_row = 6, fields = 4 };

static const char* const labels[fields] = {"Name:", "Account #:", "Password:", "Phone:"};
static const int widths[fields] = {35, 20, 10, 14};

static char values[fields][40];
static int field, at;

enum { frame_pair = 1, edited_pair = 2 };

static void draw_field(int f) {
    attrset(COLOR_PAIR(f == field ? edited_pair : frame_pair));
    for (int i = 0; i < widths[f]; ++i) {
        const char c = values[f][i];
        mvaddch(first_field_row + f, field_col + i, c == '\0' ? ' ' : (f == 2 ? '*' : c));
    }
}

static void draw_form(void) {
    attrset(COLOR_PAIR(frame_pair) | A_BOLD);
    for (int r = win_top; r <= win_bottom; ++r) mvhline(r, win_left, ' ', win_right - win_left + 1);
    mvaddch(win_top, win_left, ACS_ULCORNER);
    mvaddch(win_top, win_right, ACS_URCORNER);
    mvaddch(win_bottom, win_left, ACS_LLCORNER);
    mvaddch(win_bottom, win_right, ACS_LRCORNER);
    mvhline(win_top, win_left + 1, ACS_HLINE, win_right - win_left - 1);
    mvhline(win_bottom, win_left + 1, ACS_HLINE, win_right - win_left - 1);
    mvvline(win_top + 1, win_left, ACS_VLINE, win_bottom - win_top - 1);
    mvvline(win_top + 1, win_right, ACS_VLINE, win_bottom - win_top - 1);
    mvaddstr(win_top, 31, " Personal Data ");
    for (int f = 0; f < fields; ++f) {
        mvaddstr(first_field_row + f, label_col, labels[f]);
        draw_field(f);
    }
}

static void go_to(int f) {
    const int before = field;
    field = (f + fields) % fields;
    at = 0;
    draw_field(before);
    draw_field(field);
}

int main(void) {
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(frame_pair, COLOR_WHITE, COLOR_BLACK);
    init_pair(edited_pair, COLOR_BLACK, COLOR_WHITE);
    draw_form();
    for (;;) {
        move(first_field_row + field, field_col + at);
        refresh();
        const int k = getch();
        char* v = values[field];
        const int len = (int)strlen(v);
        if (k == 27 || k == ERR) break;
        switch (k) {
            case '\t':
            case '\r':
            case KEY_DOWN:
                go_to(field + 1);
                break;
            case KEY_UP:
            case KEY_BTAB:
                go_to(field - 1);
                break;
            case KEY_LEFT:
                if (at > 0) --at;
                break;
            case KEY_RIGHT:
                if (at < len) ++at;
                break;
            case KEY_HOME:
                at = 0;
                break;
            case KEY_END:
                at = len;
                break;
            case KEY_BACKSPACE:
            case 127:
            case 8:
                if (at > 0) {
                    memmove(v + at - 1, v + at, (size_t)(len - at + 1));
                    --at;
                    draw_field(field);
                }
                break;
            default:
                if (k >= ' ' && k < 127 && at < widths[field]) {
                    v[at++] = (char)k;
                    draw_field(field);
                }
                break;
        }
    }
    endwin();
    return 0;
}
