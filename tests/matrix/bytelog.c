/* Logs in hex, one line per read, every byte a terminal sends, after taking
 * the terminal as the toolkit does (alternate screen, bracketed paste, the
 * keyboard protocol its start-up probe picks, SGR mouse reports), and with
 * "app" the keypad and cursor keys in application mode as well. The matrix
 * runs it with --bytes to show what a terminal sends for each key.
 *   matrix-bytelog LOG normal|app
 * The log's first lines are "answers HEX..." (the start-up replies) and
 * "ready MODE PROTOCOL"; then "MS HEX..." per read, MS since ready.
 * SIGTERM or SIGHUP gives the terminal back and ends it. */
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t stop;

static void on_stop(int sig) {
    (void)sig;
    stop = 1;
}

static void put(const char* s) {
    size_t n = strlen(s);
    while (n > 0) {
        const ssize_t w = write(STDOUT_FILENO, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= (size_t)w;
    }
}

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Reads the start-up answers up to the device attributes (bounded), and
 * tells whether the terminal answered the keyboard-protocol query. */
static int read_answers(FILE* log) {
    char ans[512];
    size_t n = 0;
    int kitty = 0, done = 0;
    const long long end = now_ms() + 1500;
    while (!done && n < sizeof ans - 1) {
        const long long left = end - now_ms();
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, (int)left) <= 0) break;
        const ssize_t r = read(STDIN_FILENO, ans + n, sizeof ans - 1 - n);
        if (r <= 0) break;
        n += (size_t)r;
        ans[n] = 0;
        for (const char* q = ans; (q = strstr(q, "\x1b[?")) != NULL; q += 3) {
            const char* e = q + 3;
            while ((*e >= '0' && *e <= '9') || *e == ';') ++e;
            if (*e == 'u') kitty = 1;
            if (*e == 'c') done = 1;
        }
    }
    fprintf(log, "answers");
    for (size_t i = 0; i < n; ++i) fprintf(log, " %02x", (unsigned char)ans[i]);
    fprintf(log, "\n");
    return kitty;
}

int main(int argc, char** argv) {
    if (argc != 3 || (strcmp(argv[2], "normal") != 0 && strcmp(argv[2], "app") != 0)) {
        fprintf(stderr, "usage: matrix-bytelog LOG normal|app\n");
        return 2;
    }
    FILE* log = fopen(argv[1], "w");
    if (log == NULL) {
        perror(argv[1]);
        return 1;
    }
    setvbuf(log, NULL, _IONBF, 0);
    const int app = strcmp(argv[2], "app") == 0;

    struct termios saved, raw;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        perror("matrix-bytelog: standard input is not a terminal");
        return 1;
    }
    raw = saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGHUP, &sa, NULL);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    put("\x1b[?1049h\x1b[?2004h\x1b[?u\x1b[c");
    const int kitty = read_answers(log);
    put(kitty ? "\x1b[>1u" : "\x1b[>4;2m");
    put("\x1b[?1006h\x1b[?1000h");
    if (app) put("\x1b=\x1b[?1h");
    put(app ? "matrix bytelog: application keypad\r\n" : "matrix bytelog: normal keypad\r\n");
    fprintf(log, "ready %s %s\n", app ? "app" : "normal", kitty ? "kitty" : "modify-other-keys");

    const long long start = now_ms();
    while (!stop) {
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        const int k = poll(&p, 1, 500);
        if (k <= 0) continue;
        unsigned char buf[256];
        const ssize_t r = read(STDIN_FILENO, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        fprintf(log, "%lld", now_ms() - start);
        for (ssize_t i = 0; i < r; ++i) fprintf(log, " %02x", buf[i]);
        fprintf(log, "\n");
    }
    if (app) put("\x1b[?1l\x1b>");
    put("\x1b[?1000l\x1b[?1006l");
    put(kitty ? "\x1b[<u" : "\x1b[>4m");
    put("\x1b[?2004l\x1b[?1049l");
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}
