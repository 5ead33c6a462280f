/* The whole toolkit's C API under prefixed names, for a program that also
 * includes <curses.h>, <libintl.h> or anything else with short names of
 * its own. Usable from C and C++.
 *
 * Every function, global, type and constant of the layers' headers
 * (<cellkit/console.h>, <cellkit/window.h>, <cellkit/entry.h>,
 * <cellkit/dialogs.h>) is here under its prefixed name, and this header
 * defines no other name, not even a macro:
 *   - functions and globals: ck_ and the name (ck_establish_window,
 *     ck_getkey, ck_wkw, ck__video, ck__VPTR). They are the library's own
 *     functions and objects, under the names the linker knows them by: no
 *     wrapper, no copy. The layers' headers bind their short names to them.
 *   - types, struct and union tags, constants: CK_ and the name where the
 *     name is in capitals (CK_FIELD, CK_KEY_F1, union CK_REGS), ck_ where
 *     it is not (struct ck_wn, struct ck_mouse_event). Members keep their
 *     names (ck_wkw.wd, f.fmask).
 *   - the console's rectangle copy is ck_gettext: gettext stays the one
 *     of <libintl.h>, so `#define _(s) gettext(s)` works beside this header.
 * Each ck_ name does exactly what its short name's contract, in the layer's
 * header and on its manual page (establish_window(3cellkit) for
 * ck_establish_window), says; ck(3cellkit) lists them all.
 *
 * A source file includes either this header or the layers' headers, not
 * both (the second one stops the build with a message): one object under
 * two declarations would let the compiler assume they are two. Files of one
 * program may choose differently.
 *
 * Types: key codes are int, except data_entry's result (int16_t, as the
 * window records are: both hold the codes 1..255); the calls added beside
 * the original ones (ck_establish_window_status, ck_select_list...) take
 * and return int. Whether a call sets errno, and to what, is said on its
 * page (ck_establish_window_status, ck_text_window and
 * ck_text_window_lines are among those that do). */
#ifndef CK_CELLKIT_H
#define CK_CELLKIT_H

#ifdef CELLKIT_CONSOLE_H
#error \
    "the layers' headers are included already: a source file uses either the ck_ names of <cellkit/cellkit.h> or the names of the layers' headers, not both"
#endif

#include <stddef.h>
#include <stdint.h>

/* The shared libraries export what is declared here and nothing else. */
#pragma GCC visibility push(default)

#ifdef __cplusplus
extern "C" {
#endif

/* ==== The console (console.h) ========================================= */

enum { CK_SCREEN_COLS = 80, CK_SCREEN_ROWS = 25 };
enum {
    CK_SCREEN_COLS_MIN = 20,
    CK_SCREEN_ROWS_MIN = 5,
    CK_SCREEN_COLS_MAX = 255,
    CK_SCREEN_ROWS_MAX = 255
};

struct ck_video_state {
    unsigned char attribute;
    unsigned char snow;
};
extern struct ck_video_state ck__video;

struct CK_WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct CK_BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union CK_REGS {
    struct CK_WORDREGS x;
    struct CK_BYTEREGS h;
};

void ck_window(int left, int top, int right, int bottom);
void ck_gotoxy(int x, int y);
void ck_putch(int c);
void ck_cputs(const char* s);
void ck_textcolor(int c);
void ck_textbackground(int c);
int ck_gettext(int left, int top, int right, int bottom, void* buf);
int ck_puttext(int left, int top, int right, int bottom, const void* buf);
int ck_movetext(int left, int top, int right, int bottom, int destleft, int desttop);
int ck_getch(void);
int ck_int86(int intno, union CK_REGS* in, union CK_REGS* out);
uint16_t* ck__VPTR(int x, int y);
void ck__VRAM(uint16_t* dst, const uint16_t* src, int n);
void ck_console_suspend(void);
void ck_console_resume(void);
void ck_console_end(void);
/* The screen's size (the parameters are not called columns: <term.h> has
 * a macro of that name). */
int ck_console_set_size(int cols, int rows);
enum { CK_CONSOLE_FIT = 1, CK_CONSOLE_FIT_AT_LEAST_80X25 = 2 };
int ck_console_fit_terminal(int on);
void ck_console_size(int* cols, int* rows);
/* Recording the session. */
enum { CK_CONSOLE_RECORD_REPLACE = 1 };
int ck_console_record(const char* path, int flags);
int ck_console_record_input(int on);
void* ck_console_malloc(size_t n);
void ck_console_free(void* p);
int ck_console_set_codepage(int codepage);
int ck_console_codepage(void);
size_t ck_console_from_utf8(char* out, size_t size, const char* utf8, size_t* unconverted);
size_t ck_console_to_utf8(char* out, size_t size, const char* text);

/* ==== The window manager (window.h) ==================================== */

struct ck_wn {
    int16_t lf;
    int16_t tp;
    int16_t rt;
    int16_t bt;
    int16_t ht;
    int16_t wd;
    int16_t wx;
    int16_t wy;
    int16_t wtop;
    int16_t wlines;
    int16_t fg;
    int16_t bg;
    unsigned char* wsave;
    char** wtext;
};
extern struct ck_wn ck_wdo[10];
extern struct ck_wn ck_wkw;
extern int16_t ck_curr_wnd;

/* Cursor and screen. */
void ck_hidecursor(void);
void ck_set_cursor_type(uint16_t t);
void ck_clear_screen(void);

/* The window stack. */
void ck_establish_window(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreg,
                         int16_t backg, int16_t save);
enum {
    CK_WINDOW_OPENED = 0,
    CK_WINDOW_STACK_FULL = 1,
    CK_WINDOW_NO_MEMORY = 2,
    CK_WINDOW_OFF_SCREEN = 3
};
int ck_establish_window_status(int left, int top, int right, int bottom, int foreg, int backg,
                               int save);
void ck_current_window(void);
void ck_window_title(const char* ttl);
void ck_delete_window(void);
void ck_clear_window(void);
void ck_writeline(int16_t x, int16_t y, const char* str);

/* Keys. */
enum {
    CK_KEY_CTRL_D = 4,
    CK_KEY_BS = 8,
    CK_KEY_TAB = 9,
    CK_KEY_LF = 10,
    CK_KEY_ENTER = 13,
    CK_KEY_ESC = 27,
    CK_KEY_SHIFT_TAB = 143,
    CK_KEY_F1 = 187,
    CK_KEY_F2 = 188,
    CK_KEY_F3 = 189,
    CK_KEY_F4 = 190,
    CK_KEY_F5 = 191,
    CK_KEY_F6 = 192,
    CK_KEY_F7 = 193,
    CK_KEY_F8 = 194,
    CK_KEY_F9 = 195,
    CK_KEY_F10 = 196,
    CK_KEY_HOME = 199,
    CK_KEY_UP = 200,
    CK_KEY_PGUP = 201,
    CK_KEY_LEFT = 203,
    CK_KEY_RIGHT = 205,
    CK_KEY_END = 207,
    CK_KEY_DOWN = 208,
    CK_KEY_PGDN = 209,
    CK_KEY_INS = 210,
    CK_KEY_DEL = 211,
    CK_KEY_CTRL_LEFT = 243,
    CK_KEY_CTRL_RIGHT = 244,
    CK_KEY_CTRL_END = 245,
    CK_KEY_CTRL_HOME = 247
};
enum { CK_KEY_RESIZE = 257 };
int ck_getkey(void);
extern void (*ck_helpfunc)(void);
extern int ck_helpkey;
void ck_set_help_hook(void (*func)(void* user), void* user);
int ck_get_help_hook(void (**func)(void* user), void** user);
enum {
    CK_KEY_ORIGIN_KEY = 0,
    CK_KEY_ORIGIN_TEXT = 1,
    CK_KEY_ORIGIN_EXTENDED = 2,
    CK_KEY_ORIGIN_MOUSE = 3
};
int ck_key_origin(void);

/* The mouse. */
enum { CK_KEY_MOUSE = 256 };
enum {
    CK_MOUSE_LEFT = 1,
    CK_MOUSE_MIDDLE = 2,
    CK_MOUSE_RIGHT = 3,
    CK_MOUSE_WHEEL_UP = 4,
    CK_MOUSE_WHEEL_DOWN = 5
};
struct ck_mouse_event {
    int16_t button;
    int16_t released;
    int16_t col;
    int16_t row;
    uint32_t ms;
};
int ck_getkey_mouse(struct ck_mouse_event* ev);
int ck_mouse_window_cell(const struct ck_mouse_event* ev, int16_t* x, int16_t* y);

/* The error message window. */
void ck_error_message(const char* ermsg);

/* Text windows and line selection. */
extern int ck_editing;
extern char ck_spaces[80];
#ifdef __cplusplus
void ck_text_window(const char* const* txt, int ln);
#else
void ck_text_window(char** txt, int ln);
#endif
#ifdef __cplusplus
int ck_text_window_lines(const char* const* txt, int count, int ln);
#else
int ck_text_window_lines(char** txt, int count, int ln);
#endif
int ck_text_window_top(void);
int ck_select_window(int ln, int foreg, int backg, int (*func)(int, int));
enum { CK_SELECT_NONE = 0, CK_SELECT_CHOSEN = 1, CK_SELECT_ESCAPED = 2, CK_SELECT_ROUTINE = 3 };
struct ck_selection {
    int how;
    int line;
    int key;
    int value;
};
int ck_select_list(int ln, int foreg, int backg, int (*func)(int key, int line, void* user),
                   void* user, struct ck_selection* result);
void ck_scroll_window(int d);

/* ==== The data-entry library (entry.h) ================================= */

typedef struct ck_field {
    int16_t frow;
    int16_t fcol;
    int16_t fx;
    char* fbuff;
    const char* fmask;
    const char* fhelp;
    int16_t fhide;
} CK_FIELD;

extern CK_FIELD* ck_fld;
extern char* ck_buff;
extern const char* ck_mask;
void ck_field_tally(void);
void ck_clear_template(void);
extern int16_t ck_inserting;
void ck_insert_line(void);
int ck_field_guards(int on);
int ck_field_moves_end(int on);
int16_t ck_data_entry(CK_FIELD* fldin, int init, int firstfld);
int ck_field_set(CK_FIELD* f, const char* text);
int ck_field_get(const CK_FIELD* f, char* out, size_t size);
CK_FIELD* ck_last_field(void);
int ck_field_clicks_end(int on);
int ck_field_last_click(struct ck_mouse_event* ev);

/* Field checks. */
enum {
    CK_FIELD_DIGIT = '9',
    CK_FIELD_ALPHA = 'a',
    CK_FIELD_ALNUM = 'x',
    CK_FIELD_ANY = '_',
    CK_FIELD_UPPER_ALPHA = 'A',
    CK_FIELD_UPPER_ALNUM = 'X',
    CK_FIELD_UPPER = 'U',
    CK_FIELD_DIGIT_OR_BLANK = '#',
    CK_FIELD_FIXED = '-'
};
typedef struct ck_field_check {
    CK_FIELD* field;
    const char* classes;
    int (*accept)(CK_FIELD* field, int position, int c);
    int (*leave)(CK_FIELD* field, int key);
} CK_FIELD_CHECK;
int ck_field_checks(const CK_FIELD_CHECK* checks);
typedef struct ck_field_check_user {
    CK_FIELD* field;
    const char* classes;
    int (*accept)(CK_FIELD* field, int position, int c, void* user);
    int (*leave)(CK_FIELD* field, int key, void* user);
    void* user;
} CK_FIELD_CHECK_USER;
int ck_field_checks_user(const CK_FIELD_CHECK_USER* checks);

/* Per-field styles. */
enum { CK_FIELD_INSERT_GLOBAL = 0, CK_FIELD_INSERT_ON = 1, CK_FIELD_INSERT_OFF = 2 };
typedef struct ck_field_style {
    CK_FIELD* field;
    int16_t editing;
    int16_t after;
    int16_t insert;
    void (*enter)(CK_FIELD* field, void* user);
    void (*leave)(CK_FIELD* field, void* user);
    void* user;
} CK_FIELD_STYLE;
int ck_field_styles(const CK_FIELD_STYLE* styles);
const CK_FIELD_STYLE* ck_field_styles_in_force(void);

/* ==== The dialogs (dialogs.h) ========================================== */

enum {
    CK_DIALOG_OK = 0,
    CK_DIALOG_YES = 0,
    CK_DIALOG_CANCEL = 1,
    CK_DIALOG_NO = 1,
    CK_DIALOG_ESC = 255,
    CK_DIALOG_ERROR = -1
};
enum {
    CK_DIALOG_BUTTONS_OK = 0,
    CK_DIALOG_BUTTONS_YES_NO = 1,
    CK_DIALOG_BUTTONS_YES_NO_CANCEL = 2
};
typedef struct ck_dialog_options {
    const char* title;
    const char* backtitle;
    int height;
    int width;
    const char* ok_label;
    const char* cancel_label;
    const char* yes_label;
    const char* no_label;
    int default_button;
    int defaultno;
    int no_cancel;
    const char* default_item;
    int list_height;
    const char* column_header;
    int insecure;
} CK_DIALOG_OPTIONS;
int ck_dialog_message(const CK_DIALOG_OPTIONS* options, const char* text, int button_set);
int ck_dialog_msgbox(const CK_DIALOG_OPTIONS* options, const char* text);
int ck_dialog_yesno(const CK_DIALOG_OPTIONS* options, const char* text);

/* Menus and lists. */
typedef struct ck_dialog_item {
    const char* tag;
    const char* text;
    int on;
} CK_DIALOG_ITEM;
int ck_dialog_menu(const CK_DIALOG_OPTIONS* options, const char* text, const CK_DIALOG_ITEM* items,
                   int count, int* chosen);
int ck_dialog_checklist(const CK_DIALOG_OPTIONS* options, const char* text, CK_DIALOG_ITEM* items,
                        int count);
int ck_dialog_radiolist(const CK_DIALOG_OPTIONS* options, const char* text, CK_DIALOG_ITEM* items,
                        int count);

/* Input and password boxes. */
int ck_dialog_input(const CK_DIALOG_OPTIONS* options, const char* text, const char* field_mask,
                    char* value, size_t size);
int ck_dialog_password(const CK_DIALOG_OPTIONS* options, const char* text, char* value,
                       size_t size);

/* Forms of several fields. */
enum { CK_DIALOG_FIELD_HIDDEN = 1, CK_DIALOG_FIELD_READ_ONLY = 2 };
typedef struct ck_dialog_field {
    const char* label;
    int label_row;
    int label_col;
    int row;
    int col;
    const char* mask;
    int length;
    char* value;
    size_t size;
    int flags;
    const CK_FIELD_CHECK* check;
    const struct ck_field_type* type;
} CK_DIALOG_FIELD;
int ck_dialog_form(const CK_DIALOG_OPTIONS* options, const char* text, CK_DIALOG_FIELD* fields,
                   int count);

/* The info box and the gauge. */
int ck_dialog_info(const CK_DIALOG_OPTIONS* options, const char* text);
int ck_dialog_gauge_open(const CK_DIALOG_OPTIONS* options, const char* text, int percent);
int ck_dialog_gauge_update(int percent, const char* text);
int ck_dialog_close(void);

/* The text viewer. */
int ck_dialog_text_file(const CK_DIALOG_OPTIONS* options, const char* path);
int ck_dialog_text_buffer(const CK_DIALOG_OPTIONS* options, const char* text, size_t length);

/* Typed fields. */
enum {
    CK_FIELD_TYPE_TEXT = 0,
    CK_FIELD_TYPE_DATE = 1,
    CK_FIELD_TYPE_INTEGER = 2,
    CK_FIELD_TYPE_DECIMAL = 3,
    CK_FIELD_TYPE_CHOICE = 4
};
enum { CK_FIELD_REQUIRED = 1, CK_FIELD_READ_ONLY = 2 };
enum {
    CK_FIELD_DATE_LOCALE = 0,
    CK_FIELD_DATE_DMY = 1,
    CK_FIELD_DATE_MDY = 2,
    CK_FIELD_DATE_YMD = 3
};
typedef struct ck_field_type {
    int kind;
    int flags;
    int date_order;
    long min;
    long max;
    int places;
    const char* const* choices;
    int choice_key;
    const char* message;
} CK_FIELD_TYPE;
int ck_field_typed(CK_FIELD_CHECK_USER* check, CK_FIELD* field, const CK_FIELD_TYPE* type);
int ck_field_type_valid(const CK_FIELD* field, const CK_FIELD_TYPE* type);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
