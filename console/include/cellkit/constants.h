/* The toolkit's names for the PC's numbers: the screen's size and line
 * lengths, the code page 437 glyphs of a window frame, and the second codes
 * that the keyboard reports after a 0 for keys without a character. The
 * layers, the tests and the examples use these instead of the bare numbers.
 * SCREEN_COLS and SCREEN_ROWS come from console.h, part of its API; the
 * rest are the toolkit's own, seen only by code that includes this header
 * (programs read keys with window.h's KEY_ codes, which are these second
 * codes | 128), so a program's own names cannot collide with them. C and C++. */
#ifndef CELLKIT_CONSTANTS_H
#define CELLKIT_CONSTANTS_H

#include <cellkit/console.h>

/* Line lengths, from the screen's width. */
enum {
    /* The longest direct line write: one screen row. */
    WRITELINE_MAX = SCREEN_COLS,
    /* The most mask characters a field line shows; the blanks of `spaces`. */
    FIELD_LINE_MAX = SCREEN_COLS - 1,
    /* The widest window interior: a screen row less the two frame sides. */
    INTERIOR_COLS_MAX = SCREEN_COLS - 2
};

/* The most windows open at once: the length of the window stack wdo. */
enum { WINDOWS_MAX = 10 };

/* The attribute byte: foreground colour in bits 0-3, background in bits
 * 4-6, blink in bit 7. */
enum {
    ATTR_FOREGROUND = 0x0F,
    ATTR_BACKGROUND = 0x70,
    ATTR_BACKGROUND_SHIFT = 4,
    ATTR_BLINK = 0x80,
    ATTR_NORMAL = 0x07 /* light grey on black: the PC's normal text */
};

/* Cursor shapes for set_cursor_type: the first scan line in the high byte,
 * the last in the low byte. */
enum {
    CURSOR_UNDERLINE = 0x0607, /* the usual cursor; overwrite mode's */
    CURSOR_BLOCK = 0x0106,     /* a tall block: insert mode's */
    CURSOR_HIDDEN_BIT = 0x2000 /* in a shape, no cursor shows */
};

/* The control characters that putch acts on instead of showing them. */
enum { CHAR_BELL = 7, CHAR_BACKSPACE = 8, CHAR_LINE_FEED = 10, CHAR_CARRIAGE_RETURN = 13 };

/* The single-line box of a window frame. */
enum {
    FRAME_HORIZONTAL = 196,
    FRAME_VERTICAL = 179,
    FRAME_TOP_LEFT = 218,
    FRAME_TOP_RIGHT = 191,
    FRAME_BOTTOM_LEFT = 192,
    FRAME_BOTTOM_RIGHT = 217
};

/* Second codes: getch gives 0, then one of these. */
enum {
    SECOND_ALT_ESC = 1,
    SECOND_CTRL_AT = 3, /* Ctrl+@ and Ctrl+Space */
    SECOND_ALT_BACKSPACE = 14,
    SECOND_SHIFT_TAB = 15,
    SECOND_ALT_ENTER = 28,
    SECOND_F1 = 59, /* F1..F10 are 59..68 */
    SECOND_F2,
    SECOND_F3,
    SECOND_F4,
    SECOND_F5,
    SECOND_F6,
    SECOND_F7,
    SECOND_F8,
    SECOND_F9,
    SECOND_F10,
    SECOND_HOME = 71,
    SECOND_UP = 72,
    SECOND_PGUP = 73,
    SECOND_LEFT = 75,
    SECOND_CENTER = 76, /* keypad 5 */
    SECOND_RIGHT = 77,
    SECOND_END = 79,
    SECOND_DOWN = 80,
    SECOND_PGDN = 81,
    SECOND_INS = 82,
    SECOND_DEL = 83,
    SECOND_SHIFT_F1 = 84, /* Shift+F1..F10: 84..93 */
    SECOND_CTRL_F1 = 94,  /* Ctrl+F1..F10: 94..103 */
    SECOND_ALT_F1 = 104,  /* Alt+F1..F10: 104..113 */
    SECOND_CTRL_LEFT = 115,
    SECOND_CTRL_RIGHT = 116,
    SECOND_CTRL_END = 117,
    SECOND_CTRL_PGDN = 118,
    SECOND_CTRL_HOME = 119,
    SECOND_ALT_1 = 120, /* Alt+1..0, Alt+-, Alt+=: 120..131 */
    SECOND_CTRL_PGUP = 132,
    SECOND_F11 = 133,
    SECOND_F12 = 134,
    SECOND_SHIFT_F11 = 135,
    SECOND_SHIFT_F12 = 136,
    SECOND_CTRL_F11 = 137,
    SECOND_CTRL_F12 = 138,
    SECOND_ALT_F11 = 139,
    SECOND_ALT_F12 = 140,
    SECOND_CTRL_UP = 141,
    SECOND_CTRL_CENTER = 143,
    SECOND_CTRL_DOWN = 145,
    SECOND_CTRL_INS = 146,
    SECOND_CTRL_DEL = 147,
    SECOND_CTRL_TAB = 148,
    SECOND_ALT_HOME = 151,
    SECOND_ALT_UP = 152,
    SECOND_ALT_PGUP = 153,
    SECOND_ALT_LEFT = 155,
    SECOND_ALT_RIGHT = 157,
    SECOND_ALT_END = 159,
    SECOND_ALT_DOWN = 160,
    SECOND_ALT_PGDN = 161,
    SECOND_ALT_INS = 162,
    SECOND_ALT_DEL = 163,
    SECOND_ALT_TAB = 165
};

#endif
