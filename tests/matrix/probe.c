/* The program the terminal matrix runs inside each terminal: it logs, one
 * line each, what a program built on the toolkit receives, so that the
 * matrix can compare it with what the key pressed stands for.
 *   matrix-probe keys LOG    every getkey_mouse result: "CODE" for a key,
 *                            "wheel-up"/"wheel-down" for a step of the wheel
 *                            (clicks and releases as "mouse BUTTON [release]")
 *   matrix-probe form LOG    the demo's personal-data form; at its end the
 *                            four buffers, as "name=[...]" and so on
 *   matrix-probe list LOG    a text window of 300 lines with a selection bar
 *                            from line 1; at its end "selected N"
 *   matrix-probe colours LOG fifteen windows in the background colours 1..7
 *                            (and 0), then waits for any key and logs "end"
 * Each writes "ready" once the screen is drawn and the first read is due. */
#include <cellkit/console.h>
#include <cellkit/window.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "personal_data.h"

static FILE* log_file;

static void log_line(const char* s) {
    fputs(s, log_file);
    fputc('\n', log_file);
    fflush(log_file);
}

static int probe_keys(void) {
    clear_screen();
    gotoxy(1, 1);
    cputs("matrix probe: keys");
    log_line("ready");
    /* Until the matrix ends the terminal: getkey_mouse never returns 0. */
    struct mouse_event ev;
    int key;
    while ((key = getkey_mouse(&ev)) != 0) {
        char line[64];
        if (key == KEY_MOUSE) {
            if (ev.button == MOUSE_WHEEL_UP || ev.button == MOUSE_WHEEL_DOWN) {
                if (ev.released) continue;
                snprintf(line, sizeof line, "%s",
                         ev.button == MOUSE_WHEEL_UP ? "wheel-up" : "wheel-down");
            } else {
                snprintf(line, sizeof line, "mouse %d%s", ev.button, ev.released ? " release" : "");
            }
        } else {
            snprintf(line, sizeof line, "%d", key);
        }
        log_line(line);
    }
    return 0;
}

/* A buffer as the log shows it: trailing blanks dropped, bytes outside
 * printable ASCII (a code page 437 character typed, a control) as \xNN. */
static void log_field(const char* name, const char* value) {
    char line[16 + 4 * 80];
    size_t n = strlen(value), at = 0;
    while (n > 0 && value[n - 1] == ' ') --n;
    at += (size_t)snprintf(line, sizeof line, "%s=[", name);
    for (size_t i = 0; i < n && at + 6 < sizeof line; ++i) {
        const unsigned char c = (unsigned char)value[i];
        if (c >= 0x20 && c < 0x7f && c != '\\')
            line[at++] = (char)c;
        else
            at += (size_t)snprintf(line + at, sizeof line - at, "\\x%02x", c);
    }
    snprintf(line + at, sizeof line - at, "]");
    log_line(line);
}

static int probe_form(void) {
    log_line("ready");
    const int status = personal_data_main();
    log_field("name", cfg.name);
    log_field("acctno", cfg.acctno);
    log_field("password", cfg.password);
    log_field("phone", cfg.phone);
    log_line("end");
    return status;
}

static int probe_list(void) {
    enum { lines = 300 };
    static char text[lines][16];
    static char* list[lines + 1];
    for (int i = 0; i < lines; ++i) {
        snprintf(text[i], sizeof text[i], "line %d", i + 1);
        list[i] = text[i];
    }
    list[lines] = NULL;
    establish_window(10, 3, 70, 22, 15, 1, 1);
    text_window(list, 1);
    log_line("ready");
    const int selected = select_window(1, 0, 7, NULL);
    delete_window();
    char line[32];
    snprintf(line, sizeof line, "selected %d", selected);
    log_line(line);
    return 0;
}

static int probe_colours(void) {
    clear_screen();
    for (int c = 1; c < 16; ++c) {
        const int16_t left = (int16_t)(1 + (c - 1) % 5 * 16), top = (int16_t)(1 + (c - 1) / 5 * 8);
        establish_window(left, top, (int16_t)(left + 15), (int16_t)(top + 7), 15, (int16_t)(c & 7),
                         0);
    }
    log_line("ready");
    getkey();
    log_line("end");
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: matrix-probe keys|form|list|colours LOG\n");
        return 2;
    }
    log_file = fopen(argv[2], "w");
    if (log_file == NULL) {
        perror(argv[2]);
        return 1;
    }
    if (strcmp(argv[1], "keys") == 0) return probe_keys();
    if (strcmp(argv[1], "form") == 0) return probe_form();
    if (strcmp(argv[1], "list") == 0) return probe_list();
    if (strcmp(argv[1], "colours") == 0) return probe_colours();
    fprintf(stderr, "matrix-probe: unknown mode %s\n", argv[1]);
    return 2;
}
