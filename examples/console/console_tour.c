/* The console alone: the 16 colours, the 256 glyphs of the code page, text
 * converted from UTF-8, and a key viewer that shows what getch reports for
 * each key and the code that getkey folds it into. Written in C, as the
 * programs it helps port were. Run as `console-tour 852` it shows code
 * page 852 (or 850, 866; 437 without a number, or what CELLKIT_CODEPAGE
 * says); as `console-tour 132x43` (or 80x43, 80x50: the old text modes'
 * sizes) it runs on a screen of that size, with a framed box in its far
 * corner. Esc twice, or q, quits. */
#include <cellkit/console.h>
#include <cellkit/constants.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* const colour_names[16] = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

/* Names of the keys that arrive as 0 and a second code. */
static const struct {
    int second;
    const char* name;
} second_names[] = {
    {SECOND_SHIFT_TAB, "Shift+Tab"},
    {SECOND_F1, "F1"},
    {SECOND_F2, "F2"},
    {SECOND_F3, "F3"},
    {SECOND_F4, "F4"},
    {SECOND_F5, "F5"},
    {SECOND_F6, "F6"},
    {SECOND_F7, "F7"},
    {SECOND_F8, "F8"},
    {SECOND_F9, "F9"},
    {SECOND_F10, "F10"},
    {SECOND_HOME, "Home"},
    {SECOND_UP, "Up"},
    {SECOND_PGUP, "PgUp"},
    {SECOND_LEFT, "Left"},
    {SECOND_RIGHT, "Right"},
    {SECOND_END, "End"},
    {SECOND_DOWN, "Down"},
    {SECOND_PGDN, "PgDn"},
    {SECOND_INS, "Ins"},
    {SECOND_DEL, "Del"},
    {SECOND_CTRL_LEFT, "Ctrl+Left"},
    {SECOND_CTRL_RIGHT, "Ctrl+Right"},
    {SECOND_CTRL_END, "Ctrl+End"},
    {SECOND_CTRL_PGDN, "Ctrl+PgDn"},
    {SECOND_CTRL_HOME, "Ctrl+Home"},
    {SECOND_CTRL_PGUP, "Ctrl+PgUp"},
};

static void put_cell(int x, int y, int ch, int attr) {
    *_VPTR(x, y) = (uint16_t)((ch & 0xFF) | ((attr & 0xFF) << 8));
}

static int cols = SCREEN_COLS, rows = SCREEN_ROWS; /* the screen's size */

static void say(int x, int y, int attr, const char* s) {
    for (; *s != '\0' && x <= cols; ++s, ++x) put_cell(x, y, (unsigned char)*s, attr);
}

/* A box framed in single lines from column left, row top to the screen's
 * bottom-right corner, its size written in it. */
static void draw_corner_box(int left, int top) {
    char size[16];
    for (int y = top; y <= rows; ++y)
        for (int x = left; x <= cols; ++x) {
            const int edge_x = x == left || x == cols, edge_y = y == top || y == rows;
            const int ch = edge_x && edge_y
                               ? (y == top ? (x == left ? 0xDA : 0xBF) : (x == left ? 0xC0 : 0xD9))
                           : edge_y ? 0xC4
                           : edge_x ? 0xB3
                                    : ' ';
            put_cell(x, y, ch, 0x4F);
        }
    snprintf(size, sizeof size, "%dx%d", cols, rows);
    say(left + 2, top + 1, 0x4F, size);
}

static void draw_colours(void) {
    say(2, 3, 0x0F, "Colours: foreground 0-F on background 0-7, names as the PC has them");
    for (int bg = 0; bg < 8; ++bg) {
        char label[8];
        snprintf(label, sizeof label, "bg %d", bg);
        say(2, 4 + bg, 0x07, label);
        for (int fg = 0; fg < 16; ++fg) {
            const int attr = (bg << 4) | fg;
            put_cell(8 + fg * 2, 4 + bg, ' ', attr);
            put_cell(9 + fg * 2, 4 + bg, "0123456789ABCDEF"[fg], attr);
        }
    }
    for (int c = 0; c < 16; ++c) {
        char line[24];
        snprintf(line, sizeof line, "%X %s", c, colour_names[c]);
        say(44 + (c / 8) * 18, 4 + c % 8, c == 0 ? 0x70 : c, line);
    }
    say(44, 12, 0x8E, "blinking");
    say(53, 12, 0x07, "(bit 7 of the attribute)");
}

static void draw_code_page(void) {
    char title[80];
    snprintf(title, sizeof title, "Code page %d: every code is a glyph, controls and 0xFF included",
             console_codepage());
    say(2, 13, 0x0F, title);
    for (int row = 0; row < 8; ++row) {
        char label[8];
        snprintf(label, sizeof label, "%02X", row * 32);
        say(2, 14 + row, 0x08, label);
        for (int i = 0; i < 32; ++i) put_cell(6 + i * 2, 14 + row, row * 32 + i, 0x1F);
        for (int i = 0; i < 31; ++i) put_cell(7 + i * 2, 14 + row, ' ', 0x1F);
    }
}

/* Names as a UTF-8 database holds them, shown in the screen's code page:
 * a character the page lacks shows as '?'. */
static void draw_names(void) {
    char names[64], line[81];
    size_t missing = 0;
    console_from_utf8(names, sizeof names, "Émile, Łukasz, Жанна", &missing);
    snprintf(line, sizeof line, "From UTF-8: %s", names);
    say(2, 2, 0x0B, line);
    if (missing > 0) {
        snprintf(line, sizeof line, "(%d characters not in code page %d)", (int)missing,
                 console_codepage());
        say(36, 2, 0x03, line);
    }
}

static void show_key(int first, int second) {
    char line[81];
    const char* name = "";
    if (first == 0) {
        for (size_t i = 0; i < sizeof second_names / sizeof second_names[0]; ++i)
            if (second_names[i].second == second) name = second_names[i].name;
        snprintf(line, sizeof line, "getch: 0 then %d   getkey: %d   %s", second, second | 128,
                 name);
    } else {
        const char* what = first == 27   ? "Esc"
                           : first == 13 ? "Enter"
                           : first == 10 ? "Ctrl+Enter"
                           : first == 8  ? "Backspace"
                           : first == 9  ? "Tab"
                           : first < 32  ? "Ctrl+letter"
                                         : "";
        snprintf(line, sizeof line, "getch: %d   getkey: %d   %s", first, first, what);
        if (first >= 32) {
            const size_t n = strlen(line);
            snprintf(line + n, sizeof line - n, "'%c'", first);
        }
    }
    for (int x = 2; x < cols; ++x) put_cell(x, 23, ' ', 0x0E);
    say(2, 23, 0x0E, line);
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (strchr(argv[i], 'x') != NULL) {
            if (sscanf(argv[i], "%dx%d", &cols, &rows) != 2 || !console_set_size(cols, rows)) {
                fprintf(stderr, "console-tour: no screen of %s (80x43, 80x50, 132x43 ...)\n",
                        argv[i]);
                return 2;
            }
        } else if (!console_set_codepage(atoi(argv[i]))) {
            fprintf(stderr, "console-tour: no code page %s (437, 850, 852 and 866 are)\n", argv[i]);
            return 2;
        }
    }
    textbackground(1);
    textcolor(15);
    for (int x = 1; x <= cols; ++x) put_cell(x, 1, ' ', 0x1F);
    say(3, 1, 0x1F, "cellkit console tour");
    draw_names();
    draw_colours();
    draw_code_page();
    say(2, 22, 0x0F, "Keys: press any key to see its codes. Esc twice or q quits.");
    textcolor(7);
    textbackground(0);
    if (cols >= 120 && rows >= 40) draw_corner_box(120, 40);
    gotoxy(2, rows - 1);
    cputs("Ready.");

    int last = -1;
    for (;;) {
        const int first = getch();
        const int second = first == 0 ? getch() : 0;
        show_key(first, second);
        if (first == 'q' || (first == 27 && last == 27)) break;
        last = first;
    }
    window(1, 1, cols, rows);
    return 0;
}
