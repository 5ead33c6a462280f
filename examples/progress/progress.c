/* A long job in a window: counts its records for about three seconds
 * without reading a key, showing how far it has got, then waits for a key.
 * Nothing here asks for the screen to be shown: every write to video memory
 * reaches the terminal by itself within a few hundredths of a second, as on
 * a PC, whether the program computes, waits for a disk or sleeps. */
#define _POSIX_C_SOURCE 200809L
#include <cellkit/window.h>
#include <stdio.h>
#include <time.h>

enum {
    RECORDS = 2500,
    NANOSECONDS_PER_RECORD = 1200000, /* 2500 records in three seconds */
    LEFT = 15,
    TOP = 9,
    RIGHT = 66,
    BOTTOM = 15,
    BAR_WIDTH = RIGHT - LEFT - 5 /* columns of the bar, inside the frame and a margin */
};

/* The work on one record: a checksum over its bytes, standing for whatever
 * a real program would do with it. */
static unsigned checksum(unsigned record) {
    unsigned sum = record;
    for (unsigned i = 0; i < 2000; ++i) sum = sum * 31u + (record ^ i);
    return sum;
}

/* Waits until `start` plus `ns` nanoseconds, as a program waits for a disk. */
static void wait_until(const struct timespec* start, long long ns) {
    struct timespec at = *start;
    at.tv_sec += (time_t)(ns / 1000000000);
    at.tv_nsec += (long)(ns % 1000000000);
    if (at.tv_nsec >= 1000000000) {
        at.tv_sec += 1;
        at.tv_nsec -= 1000000000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL) != 0) {
    }
}

/* The bar: full blocks for the part done, light shade for the rest,
 * written straight into video memory through _VPTR. */
static void draw_bar(int done) {
    const int filled = done * BAR_WIDTH / RECORDS;
    const uint16_t attr = (uint16_t)(0x1E << 8); /* yellow on blue */
    for (int i = 0; i < BAR_WIDTH; ++i)
        *_VPTR(LEFT + 3 + i, TOP + 4) = (uint16_t)(attr | (i < filled ? 0xDB : 0xB0));
}

int main(void) {
    char line[64];
    struct timespec start;
    unsigned total = 0;

    establish_window(LEFT, TOP, RIGHT, BOTTOM, 14, 1, 1);
    window_title(" Progress ");
    hidecursor();
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int record = 1; record <= RECORDS; ++record) {
        total += checksum((unsigned)record);
        snprintf(line, sizeof line, "Processing record %d of %d", record, RECORDS);
        writeline(4, 3, line);
        draw_bar(record);
        wait_until(&start, (long long)record * NANOSECONDS_PER_RECORD);
    }
    snprintf(line, sizeof line, "%d records, checksum %08X", RECORDS, total);
    writeline(4, 3, "                                            ");
    writeline(4, 3, line);
    writeline(4, 6, "Press a key");
    getkey();
    delete_window();
    return 0;
}
