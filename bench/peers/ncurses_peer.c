/* The benchmark's peer: the same screens drawn through ncurses, so that the
 * bytes it sends can be set beside ours in one run. Benchmarks only: nothing
 * of the toolkit links ncurses.
 *
 * Usage: ncurses_peer FRAMES. FRAMES holds a count, the rows and the
 * columns of the screens (uint32 each) and that many screens of rows x
 * columns cells, each cell a Unicode code point (uint32) and a PC
 * attribute (uint8), then the cursor: column and row (int32), visible and
 * block (uint8 each). Each screen is drawn as a program draws it (the cells
 * that differ from the screen before, written with mvadd_wch in their
 * colours, the cursor moved and shaped), then refresh(). Output goes to a
 * scratch file, not a terminal, as for xterm-256color of that size. Prints one line
 * "bytes N" per screen, then "cpu_ns N" for the drawing and refreshing of
 * all screens but the first (the best of a few runs). */
#define _GNU_SOURCE
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static uint32_t ROWS = 25, COLS_ = 80; /* as the file says */

struct cell {
    uint32_t ch;
    uint8_t attr;
};
struct screen {
    struct cell* cells; /* ROWS * COLS_ */
    int32_t col, row;
    uint8_t visible, block;
};

/* ncurses writes to the output's file descriptor itself: a scratch file,
 * whose offset counts the bytes. */
static FILE* out;

static size_t written(void) {
    fflush(out);
    return (size_t)lseek(fileno(out), 0, SEEK_CUR);
}

static long long cpu_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

/* PC colour numbers to the terminal's: blue and red, cyan and brown swap. */
static const short ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

static void draw(const struct screen* s, const struct screen* before) {
    for (int r = 0; r < (int)ROWS; ++r)
        for (int c = 0; c < (int)COLS_; ++c) {
            const struct cell* x = &s->cells[r * COLS_ + c];
            if (before && before->cells[r * COLS_ + c].ch == x->ch &&
                before->cells[r * COLS_ + c].attr == x->attr)
                continue;
            /* The last cell too: ncurses knows not to scroll there. */
            wchar_t wc[2] = {(wchar_t)x->ch, 0};
            cchar_t cc;
            const short pair = (short)(1 + (x->attr & 0x7F));
            setcchar(&cc, wc, (x->attr & 0x80) ? A_BLINK : A_NORMAL, pair, NULL);
            mvadd_wch(r, c, &cc);
        }
    if (s->visible) {
        curs_set(s->block ? 2 : 1);
        move(s->row, s->col);
        leaveok(stdscr, FALSE);
    } else {
        curs_set(0);
        leaveok(stdscr, TRUE);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: ncurses_peer FRAMES\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    uint32_t n = 0;
    if (!f || fread(&n, sizeof n, 1, f) != 1 || fread(&ROWS, sizeof ROWS, 1, f) != 1 ||
        fread(&COLS_, sizeof COLS_, 1, f) != 1 || ROWS == 0 || COLS_ == 0 || ROWS > 1000 ||
        COLS_ > 1000) {
        fprintf(stderr, "ncurses_peer: cannot read %s\n", argv[1]);
        return 1;
    }
    struct screen* screens = calloc(n ? n : 1, sizeof *screens);
    for (uint32_t i = 0; i < n; ++i) {
        struct screen* s = &screens[i];
        s->cells = calloc((size_t)ROWS * COLS_, sizeof *s->cells);
        if (!s->cells) return 1;
        for (size_t k = 0; k < (size_t)ROWS * COLS_; ++k)
            if (fread(&s->cells[k].ch, 4, 1, f) != 1 || fread(&s->cells[k].attr, 1, 1, f) != 1)
                return 1;
        if (fread(&s->col, 4, 1, f) != 1 || fread(&s->row, 4, 1, f) != 1 ||
            fread(&s->visible, 1, 1, f) != 1 || fread(&s->block, 1, 1, f) != 1)
            return 1;
    }
    fclose(f);

    setlocale(LC_ALL, "C.UTF-8");
    char lines[16], columns[16];
    snprintf(lines, sizeof lines, "%u", (unsigned)ROWS);
    snprintf(columns, sizeof columns, "%u", (unsigned)COLS_);
    setenv("LINES", lines, 1);
    setenv("COLUMNS", columns, 1);
    out = tmpfile();
    FILE* in = fopen("/dev/null", "r");
    /* Screens are given one at a time: no waiting for type-ahead. */
    SCREEN* sc = newterm("xterm-256color", out, in);
    if (!sc) {
        fprintf(stderr, "ncurses_peer: no xterm-256color terminal description\n");
        return 1;
    }
    set_term(sc);
    typeahead(-1);
    start_color();
    for (int a = 0; a < 128; ++a) init_pair((short)(1 + a), ansi[a & 15], ansi[(a >> 4) & 7]);
    size_t* bytes = calloc(n ? n : 1, sizeof *bytes);
    long long best = -1;
    for (int run = 0; run < 5; ++run) {
        long long spent = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const size_t before = written();
            const long long t0 = cpu_ns();
            draw(&screens[i], i == 0 ? NULL : &screens[i - 1]);
            refresh();
            if (i > 0) spent += cpu_ns() - t0;
            if (run == 0) bytes[i] = written() - before;
        }
        if (best < 0 || spent < best) best = spent;
    }
    endwin();
    for (uint32_t i = 0; i < n; ++i) printf("bytes %zu\n", bytes[i]);
    printf("cpu_ns %lld\n", best);
    return 0;
}
