/* A list of a million lines (or as many as the first argument says) in a
 * window, attached by its count, and a selection over it; the line chosen
 * is printed once the terminal is given back ("chose line N", or "chose
 * none" on Esc). */
#include <cellkit/window.h>
#include <stdio.h>
#include <stdlib.h>

enum { WIDTH = 16 };

int main(int argc, char** argv) {
    const int count = argc > 1 ? atoi(argv[1]) : 1000000;
    char* text = (char*)malloc((size_t)(count > 0 ? count : 1) * WIDTH);
    char** lines = (char**)malloc((size_t)(count > 0 ? count : 1) * sizeof *lines);
    char title[32];
    int i, chosen;
    if (text == NULL || lines == NULL) return 1;
    for (i = 0; i < count; ++i) {
        lines[i] = text + (size_t)i * WIDTH;
        snprintf(lines[i], WIDTH, "Line %d", i + 1);
    }
    establish_window(20, 3, 60, 22, 15, 1, 1);
    snprintf(title, sizeof title, " %d lines ", count);
    window_title(title);
    if (text_window_lines(lines, count, 1) != 0) return 1;
    chosen = select_window(1, 1, 7, NULL);
    delete_window();
    console_end();
    if (chosen != 0)
        printf("chose line %d\n", chosen);
    else
        printf("chose none\n");
    free(lines);
    free(text);
    return 0;
}
