/* A window that hands the terminal to other programs and comes back: F2
 * edits a file with the user's editor, F3 starts a shell; each time the
 * terminal is given back as the program's exit gives it back, and taken
 * again with the window as it was. Esc quits.
 *
 *     shell-out [FILE]        (FILE: notes.txt without one) */
#include <cellkit/window.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

/* Runs command on the terminal given back; its exit status, or -1 when it
 * could not be run. */
static int run(const char* command) {
    console_suspend();
    const int status = system(command);
    console_resume();
    return status;
}

/* What the last command did, on the window's last row. */
static void report(const char* what, int status) {
    char line[48];
    if (status == -1)
        snprintf(line, sizeof line, "%s could not be run", what);
    else if (WIFEXITED(status))
        snprintf(line, sizeof line, "%s ended with status %d", what, WEXITSTATUS(status));
    else
        snprintf(line, sizeof line, "%s ended by signal %d", what, WTERMSIG(status));
    writeline(3, 7, "                                          ");
    writeline(3, 7, line);
}

int main(int argc, char** argv) {
    const char* file = argc > 1 ? argv[1] : "notes.txt";
    char command[512];
    /* The name goes to the shell in single quotes, so it must hold none. */
    if (strchr(file, '\'') != NULL || strlen(file) > 400) {
        fprintf(stderr, "shell-out: a file name without quotes, please\n");
        return 2;
    }
    snprintf(command, sizeof command, "${EDITOR:-vi} '%s'", file);

    establish_window(15, 8, 64, 15, 15, 1, 1);
    window_title(" Shell out ");
    writeline(3, 3, "F2   edit the file with $EDITOR (vi if unset)");
    writeline(3, 4, "F3   a shell (exit comes back here)");
    writeline(3, 5, "Esc  quit");
    for (;;) {
        const int key = getkey();
        if (key == KEY_ESC) break;
        if (key == KEY_F2) report("the editor", run(command));
        if (key == KEY_F3) report("the shell", run("${SHELL:-/bin/sh}"));
    }
    delete_window();
    return 0;
}
