/* The window manager: a stack of up to ten framed, titled pop-up windows
 * over a saved screen, direct line writes into the top window, cursor shape
 * and visibility, the key reader with its help hook (and, for a program that
 * asks, mouse events), the error-message pop-up, and scrollable text windows
 * with a selection bar. Usable from C and C++.
 *
 * Window-relative coordinates count from the top window's top-left frame
 * corner as (1, 1); its interior runs from (2, 2) to (wd - 1, ht + 1).
 *
 * The numbers below are those of the 80x25 screen. On a screen of another
 * size (console_set_size in console.h) each limit is that screen's: its
 * columns for 80, its rows for 25. Windows open when the screen shrinks
 * keep their rectangles: what they would write outside the screen is
 * dropped (a frame is cut at the screen's edge), and delete_window puts
 * back the part of the saved screen that lies on the screen and frees the
 * buffer once, so the stack still closes in order. The window on top is
 * what a terminal smaller than the screen keeps in view. */
#ifndef CELLKIT_WINDOW_H
#define CELLKIT_WINDOW_H

#include <cellkit/console.h>
#include <stdint.h>

/* The shared libraries export what is declared here and nothing else. */
#pragma GCC visibility push(default)

#ifdef __cplusplus
extern "C" {
#endif

/* One window. */
struct wn {
    int16_t lf;           /* left column, absolute (1..80): the left frame side */
    int16_t tp;           /* top row, absolute (1..25): the top frame line and title */
    int16_t rt;           /* right column: the right frame side */
    int16_t bt;           /* bottom row: the bottom frame line */
    int16_t ht;           /* interior height, bt - tp - 1 */
    int16_t wd;           /* full width, rt - lf + 1, both frame columns included */
    int16_t wx;           /* cursor column of the line selection; 0 hides the cursor */
    int16_t wy;           /* row of the selection bar within the interior, from 1 */
    int16_t wtop;         /* number of the text line in the first interior row (at most
                             32767: see text_window_lines) */
    int16_t wlines;       /* number of text lines attached (at most 32767, likewise) */
    int16_t fg;           /* foreground colour given at opening */
    int16_t bg;           /* background colour given at opening */
    unsigned char* wsave; /* the screen beneath, (ht + 2) * wd * 2 bytes; null if not saved */
    char** wtext;         /* the text lines, ended by a null pointer (or counted, see
                             text_window_lines); null until attached */
};

/* The window stack (slot 0 the first window opened, slots from curr_wnd on
 * all zero), the working record of the top window, and the number of open
 * windows (0..10). All zero at program start. */
extern struct wn wdo[10] CELLKIT_LINK(wdo);
extern struct wn wkw CELLKIT_LINK(wkw);
extern int16_t curr_wnd CELLKIT_LINK(curr_wnd);

/* ---- Cursor and screen utilities ---------------------------------------
 * Each calls video services through one register block shared by the
 * window manager; none touches the window stack. */

/* Parks the cursor just below the screen (row 26, column 1), out of sight.
 * The viewport and the attribute do not change; the next window or gotoxy
 * brings it back. */
void hidecursor(void) CELLKIT_LINK(hidecursor);

/* Gives the cursor the shape of scan lines (t >> 8) to (t & 0xFF): 0x0106 a
 * tall block, 0x0607 the underline. The position does not change. */
void set_cursor_type(uint16_t t) CELLKIT_LINK(set_cursor_type);

/* Blanks the whole screen light grey on black and makes the viewport the
 * whole screen, with the cursor on its top-left cell. _video.attribute, the
 * window stack and the working record are left alone. */
void clear_screen(void) CELLKIT_LINK(clear_screen);

/* ---- Window stack and frames ------------------------------------------- */

/* Opens a window on the absolute rectangle left..right, top..bottom (frame
 * included) in colours foreg on backg, saving the screen beneath when save
 * is non-zero, and makes it the current, framed, blank top window.
 * Refused, with nothing changed and nothing reported, when:
 *   - ten windows are already open;
 *   - the save buffer cannot be had;
 *   - the rectangle is not a window on the screen: it needs
 *     1 <= left <= right <= 80 and 1 <= top < bottom <= 25.
 * A caller that needs to know calls establish_window_status instead. errno
 * is left as it was, whatever happens. */
void establish_window(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreg,
                      int16_t backg, int16_t save) CELLKIT_LINK(establish_window);

/* Why establish_window_status refused a window; 0 when it opened. */
enum {
    WINDOW_OPENED = 0,
    WINDOW_STACK_FULL = 1, /* ten windows are open already; errno is left alone */
    WINDOW_NO_MEMORY = 2,  /* the save buffer could not be had; errno is ENOMEM */
    WINDOW_OFF_SCREEN = 3  /* not a window on the screen (see above); errno is EINVAL */
};

/* establish_window, saying what became of the window: opens it exactly as
 * establish_window does, and returns WINDOW_OPENED, or the reason it was
 * refused, with nothing changed. The arguments are ints, checked before
 * anything narrows them: a column of 65537 is off the screen, not 1. The
 * checks come in the order of the reasons above: with ten windows open,
 * WINDOW_STACK_FULL whatever the rectangle. errno is set only as the
 * reasons say, and untouched when the window opens. */
int establish_window_status(int left, int top, int right, int bottom, int foreg, int backg,
                            int save) CELLKIT_LINK(establish_window_status);

/* Makes the working record the console's current window: the viewport its
 * whole rectangle, the cursor hidden, and its colours in force unless both
 * are 0 (then the colours in force stay). */
void current_window(void) CELLKIT_LINK(current_window);

/* Writes ttl on the top frame line of the top window from window column
 * (wd - length) / 2 (remainder dropped), in the current attribute. A title
 * longer than wd - 2 characters, the longest the frame takes, is cut to
 * wd - 2, so it never runs past the window. Does nothing when no window is
 * open. */
void window_title(const char* ttl) CELLKIT_LINK(window_title);

/* Closes the top window: the saved screen goes back and its buffer is
 * released, and the window beneath (if any) becomes current with the list
 * state and cursor column it had. A window opened without saving leaves its
 * image. Nothing happens when no window is open. When the last window
 * closes, the viewport and the colours stay as it left them. */
void delete_window(void) CELLKIT_LINK(delete_window);

/* Draws the top window's frame and blanks its interior, in the current
 * attribute. Does nothing when no window is open. */
void clear_window(void) CELLKIT_LINK(clear_window);

/* Writes str straight into video memory from window column x, row y of the
 * top window (absolute column x + lf - 1, row y + tp - 1), in the current
 * attribute, without moving the cursor. Nothing is clipped at the window's
 * sides: text past its right side goes on over what lies beyond, and past
 * screen column 80 on the next screen row. What would fall outside the
 * screen is dropped, and at most 80 characters are written; a start off the
 * screen writes nothing. Does nothing before the first window has opened
 * (wkw all zero); after the last one closed it still writes relative to
 * that window's rectangle, which wkw keeps. */
void writeline(int16_t x, int16_t y, const char* str) CELLKIT_LINK(writeline);

/* ---- Keyboard reader and key codes ------------------------------------- */

/* Key codes: a character key gives its code; a key reported as 0 and a
 * second code gives the second code | 128. These are the keys the
 * toolkit's own loops act on; KEY_SHIFT_TAB (0, then 15) is the previous
 * field in a form that guards its keys (field_guards in cellkit/entry.h)
 * and otherwise character 143 there. */
enum {
    KEY_CTRL_D = 4,
    KEY_BS = 8,
    KEY_TAB = 9,
    KEY_LF = 10,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SHIFT_TAB = 143,
    KEY_F1 = 187,
    KEY_F2 = 188,
    KEY_F3 = 189,
    KEY_F4 = 190,
    KEY_F5 = 191,
    KEY_F6 = 192,
    KEY_F7 = 193,
    KEY_F8 = 194,
    KEY_F9 = 195,
    KEY_F10 = 196,
    KEY_HOME = 199,
    KEY_UP = 200,
    KEY_PGUP = 201,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_END = 207,
    KEY_DOWN = 208,
    KEY_PGDN = 209,
    KEY_INS = 210,
    KEY_DEL = 211,
    KEY_CTRL_LEFT = 243,
    KEY_CTRL_RIGHT = 244,
    KEY_CTRL_END = 245,
    KEY_CTRL_HOME = 247
};

/* What getkey and getkey_mouse return when the terminal's size has changed
 * and the screen has taken the new size, to a program that follows the
 * terminal's size (console_fit_terminal in console.h), so that it can lay
 * its windows out again (console_size tells the new size); key_origin then
 * says KEY_ORIGIN_KEY. No key code is this large, and a program that does
 * not follow the terminal never gets it. The toolkit's own loops hand it
 * on as a key they do not know: select_window to its routine, data_entry as
 * other keys it does not handle. */
enum { KEY_RESIZE = 257 };

/* Waits for the next key and returns its key code (1..255, never 0; or
 * KEY_RESIZE, see above). When
 * the code equals helpkey and helpfunc is set, calls helpfunc and reads on;
 * the help key is then never returned. Both are read afresh at every key.
 * A typed character calls helpfunc only when it is printable ASCII (a typed
 * 'h' and the key h are one thing); a typed ╗ (187) is returned, not taken
 * for F1. */
int getkey(void) CELLKIT_LINK(getkey);

/* The help hook, set only by the application: the routine, and the key code
 * that calls it (0, no key, at start). */
extern void (*helpfunc)(void) CELLKIT_LINK(helpfunc);
extern int helpkey CELLKIT_LINK(helpkey);

/* The help hook with a user pointer: makes func(user) the help routine,
 * called as helpfunc is (same key, same rules), so that a program keeps
 * its help's state without a static variable. It puts a routine of the
 * toolkit's own in helpfunc, which calls func with user; a null func sets
 * helpfunc to null (no help). A program that later sets helpfunc itself
 * replaces the hook. helpkey is not changed. May be called at any time,
 * a help routine included (the routine then in force goes on with the new
 * hook from its next call). */
void set_help_hook(void (*func)(void* user), void* user) CELLKIT_LINK(set_help_hook);

/* The hook that set_help_hook put in force: while helpfunc is still the
 * routine that calls it, stores its func in *func and its user in *user and
 * returns 1; otherwise (no help routine, or one that a program set in
 * helpfunc itself) stores null in both and returns 0. Either pointer may be
 * null. With helpfunc, this is all a program needs to put back the help it
 * found (set_help_hook with what this returned, then helpfunc as it was). */
int get_help_hook(void (**func)(void* user), void** user) CELLKIT_LINK(get_help_hook);

/* Where the key code that getkey or getkey_mouse returned last came from
 * (more exactly: the key read last, by them or by getch, whose two halves
 * of an extended key both count as it), for telling apart what getkey
 * gives the same number: Enter and a typed ♪ are both 13, F10 and a typed
 * ─ both 196.
 *   KEY_ORIGIN_KEY:      a key with a character code: Enter, Tab, Esc,
 *                        Backspace, Ctrl+D and the other Ctrl+letters
 *                        (a terminal sends letters, digits and every other
 *                        printable character as text);
 *   KEY_ORIGIN_TEXT:     a character the user typed or pasted, as its code
 *                        in the screen's code page (console_codepage):
 *                        meant as that glyph, never as the control or the
 *                        key that shares the code;
 *   KEY_ORIGIN_EXTENDED: a key reported as 0 and a second code (F10, Home,
 *                        Shift+Tab, the arrows), folded to 128 and above;
 *   KEY_ORIGIN_MOUSE:    a mouse event, which getkey_mouse returned as
 *                        KEY_MOUSE (getkey never does).
 * KEY_ORIGIN_KEY before the first key. The toolkit's own loops (forms, the
 * line selection, the error window) act only on keys and take text as
 * text; a program's own getkey loop that never asks sees no change. */
enum { KEY_ORIGIN_KEY = 0, KEY_ORIGIN_TEXT = 1, KEY_ORIGIN_EXTENDED = 2, KEY_ORIGIN_MOUSE = 3 };
int key_origin(void) CELLKIT_LINK(key_origin);

/* ---- Mouse ---------------------------------------------------------------
 * The toolkit's own loops take the mouse by themselves: data_entry (a click
 * into a field), select_window (clicks, double clicks and the wheel) and
 * error_message (any click closes it). getkey never hands on a mouse event,
 * so a program's own key loops behave as without a mouse; a program that
 * wants mouse events reads with getkey_mouse instead. The terminal reports
 * the mouse only while a read that wants it waits (and until the program
 * has computed a quarter of a second after it), so that the terminal's own
 * text selection works the rest of the time; with CELLKIT_MOUSE=off in the
 * environment it never does. Events on cells outside the 80x25 screen
 * never arrive. */

/* What getkey_mouse returns for a mouse event: no key code is this large. */
enum { KEY_MOUSE = 256 };

/* The buttons of a mouse event. */
enum {
    MOUSE_LEFT = 1,
    MOUSE_MIDDLE = 2,
    MOUSE_RIGHT = 3,
    MOUSE_WHEEL_UP = 4,
    MOUSE_WHEEL_DOWN = 5
};

/* One mouse event. */
struct mouse_event {
    int16_t button;   /* MOUSE_LEFT .. MOUSE_WHEEL_DOWN */
    int16_t released; /* 0 a press (each step of the wheel is one), 1 a release */
    int16_t col;      /* screen column, 1..80, absolute */
    int16_t row;      /* screen row, 1..25, absolute */
    uint32_t ms;      /* when it came, in milliseconds on a clock that only goes
                         forward; it wraps round, so compare differences */
};

/* Waits for the next key or mouse event. A key is handled as getkey handles
 * it (the help key calls helpfunc, whose own getkey calls see no mouse) and
 * its key code returned; a mouse event is stored in *ev and KEY_MOUSE
 * returned (key_origin then says KEY_ORIGIN_MOUSE). With a null ev it is
 * getkey. */
int getkey_mouse(struct mouse_event* ev) CELLKIT_LINK(getkey_mouse);

/* The cell of the top window under a mouse event: stores its window column
 * in *x and row in *y ((1, 1) the top-left frame corner) and returns 1 when
 * the event lies in the top window's rectangle, frame included; returns 0,
 * storing nothing, when it lies outside or no window is open. Either of x,
 * y may be null. */
int mouse_window_cell(const struct mouse_event* ev, int16_t* x, int16_t* y)
    CELLKIT_LINK(mouse_window_cell);

/* ---- Error message window ---------------------------------------------- */

/* Pops up ermsg with "(Press [Esc])" below it in a saving window at rows
 * 11..14, black on light grey, columns lf = (80 - len + 2) / 2 to
 * lf + max(len + 2, 15), the message from the first interior column (on
 * a screen of another size: centred on it, rows (rows - 4) / 2 + 1 on,
 * at most columns - 5 characters, lf moved left as far as the window
 * needs to end on the last column). The
 * cursor is hidden and the bell sounds before every key read until Esc (a
 * typed ←, which shares its code, is not Esc) or a click of any mouse
 * button anywhere on the screen (the help key calls
 * helpfunc inside the key reader, without a bell; other mouse events, a
 * release or the wheel, are read on without a bell); then the window
 * closes, the screen beneath comes back and the window beneath, if any, is
 * current again.
 *   - Only the first 75 characters are shown, so the window always ends on
 *     column 80 or before. A null ermsg is an empty message.
 *   - Codes 7, 8, 10 and 13 in the message are shown as blanks: the message
 *     neither beeps nor moves off its row.
 *   - When the window is refused (ten windows open, or no memory for the
 *     save buffer), nothing is written and nothing is closed: the bell still
 *     sounds before every key read until Esc or a click, and the caller's
 *     window, the viewport and the cursor stay as they were. */
void error_message(const char* ermsg) CELLKIT_LINK(error_message);

/* ---- Text windows and line selection ----------------------------------- */

/* A text window is the top window with a list attached: an array of
 * strings ended by a null pointer, owned by the caller and kept in place and
 * unchanged while shown. Line n (from 1) is entry n - 1 and is drawn in
 * window row n - wtop + 2, in the window's colours, blank up to the right
 * frame. Its state lives in wkw (wtext, wlines, wtop, wy, wx), so it
 * survives windows opened over it. Limits, kept by these operations rather
 * than trusted:
 *   - With no window open nothing is drawn and select_window returns 0.
 *   - A list of text_window's holds at most 32767 lines (wtop and wlines
 *     are 16-bit); text_window_lines attaches one of any length. A
 *     longer one is refused, never shown in part: text_window attaches no
 *     list (wtext null, wlines 0, so select_window returns 0 at once),
 *     writes "Too many lines: over 32767" in the first interior
 *     row (as far as it fits) and sets errno to EOVERFLOW. Counting reads
 *     at most the 32768th entry (the null pointer of a list of 32767).
 *   - Line numbers handed in are clamped to 1..wlines.
 *   - A line longer than the interior (wd - 2 columns) is cut at the right
 *     frame; a window without interior columns shows no text.
 *   - Rows below the last line of a short page keep what they showed. */

/* Non-zero: Home and End go to the application's routine in select_window
 * instead of jumping to the first or last line. 0 at start. */
extern int editing CELLKIT_LINK(editing);

/* 79 blanks, for blanking the rest of a row. */
extern char spaces[80] CELLKIT_LINK(spaces);

/* Attaches the list txt to the top window (a null txt is an empty list),
 * counts its lines into wlines, shows it from line ln in the first interior
 * row (ht lines at most) and puts the selection on that row (wy = 1)
 * without a bar. Counting reads the whole list once; nothing else here
 * walks it. The list is only read: C++ takes it as const char* const* (an
 * array of string literals goes in as it is), C as char** (the one type
 * that both a char** and an array of char* convert to in C); wkw.wtext
 * keeps it as char**, to be read only. */
#ifdef __cplusplus
void text_window(const char* const* txt, int ln) CELLKIT_LINK(text_window);
#else
void text_window(char** txt, int ln) CELLKIT_LINK(text_window);
#endif

/* Attaches a list of any length, count lines (entries 0 to count - 1 of
 * txt), to the top window and shows it from line ln as text_window does,
 * selection on the first interior row. Nothing walks the list: no entry is
 * read before it is drawn, so a list of a million lines opens, and goes to
 * its last line, in the time of a page. The array needs no null pointer at
 * its end; a null entry within the count shows as an empty line. The list
 * is only read, and taken as text_window takes it.
 * The selection loops (select_window, select_list) then run over the whole
 * list: every key and the mouse as over any list, and the line numbers
 * they take and return count up to count. While such a list is attached
 * the record holds what its 16-bit members can: wtext is txt, wlines is
 * count and wtop the line in the first interior row, each held as 32767
 * when it is greater (text_window_top tells the line itself). A program
 * that writes wtop with another value moves the view there, as in any
 * list. The list stays attached until text_window or this call attaches
 * another, or the window closes; a selection that leaves its line off the
 * page redraws it from that line as this call does, never counting it.
 * Returns 0, or -1 with errno EINVAL and nothing changed when no window is
 * open, count is negative, or txt is null with a count above 0 (a null txt
 * with count 0 is an empty list). */
#ifdef __cplusplus
int text_window_lines(const char* const* txt, int count, int ln) CELLKIT_LINK(text_window_lines);
#else
int text_window_lines(char** txt, int count, int ln) CELLKIT_LINK(text_window_lines);
#endif

/* The number of the line in the first interior row of the top window's
 * list, whichever call attached it: wtop, beyond 32767 too. 0 when no
 * window is open or it shows no list, or an empty one. */
int text_window_top(void) CELLKIT_LINK(text_window_top);

/* Runs the selection loop on the top window's list, with the bar in foreg
 * on backg (0 and 0: no bar, the colours in force stay) from line ln. If ln
 * is not on the rows shown, the view is redrawn from ln (text_window);
 * otherwise nothing is redrawn. Keys: Up/Down move one line (scrolling the
 * interior by a row at its top or bottom; wrapping round only when the whole
 * list fits in the window), PgUp/PgDn a page with the bar keeping its row,
 * Ctrl+Home/Ctrl+End the first/last line, and Home/End the same when editing
 * is 0 and the whole list fits. A move within the page redraws two lines,
 * only jumps that change the first line shown redraw the page. So does the
 * one wrap that changes it, Down from the last line of a fitting list shown
 * from a later line: redrawing two lines there would leave the old rows,
 * bar included, beside the new ones.
 * The mouse: a press of the left button on a line of the interior selects
 * it as a move within the page does; a second press on the same line within
 * 500 ms of the first (a double click) chooses it as Enter does. A step of
 * the wheel over the window moves the selection three lines, a line at a
 * time as Up and Down do (scrolling at the page's edge), but stops at the
 * first and last lines instead of wrapping round. Presses on the frame, on
 * rows below the last line or outside the window, releases and the other
 * buttons do nothing; no mouse event reaches func.
 * A typed character is never one of these keys, whatever its code (a typed
 * ♪ is not Enter, ╚ not Up): it goes to func as it stands.
 * Other keys go to func(key, selected line) when func is set: -1 sounds the
 * bell and goes on, 0 goes on, any other result r ends the loop with wy = r
 * and is returned. The routine, and the help routine that getkey calls
 * while the loop waits, may open and close windows over this one and run
 * selections in them (the list state and the selection survive); the routine
 * may also attach another list with text_window. Each must close every
 * window it opens.
 * Returns the selected line on Enter, 0 on Esc; the bar stays drawn, the
 * highlight colours stay in force. With wx 0 the cursor is hidden, else it
 * stands at window column wx of the selected row.
 * Returns 0 at once, without reading a key, when there is nothing to select:
 * no window, no list or an empty one, or a window without interior rows.
 * A routine's result and a line are one int here (F2 returning 2, Enter on
 * line 2); select_list below tells them apart, gives the routine a user
 * pointer and reads keys on an empty list. Sets no errno. */
int select_window(int ln, int foreg, int backg, int (*func)(int, int)) CELLKIT_LINK(select_window);

/* How a selection ended, returned by select_list. */
enum {
    SELECT_NONE = 0,    /* nothing to select: no window, or one without interior rows */
    SELECT_CHOSEN = 1,  /* Enter, or a double click, chose a line */
    SELECT_ESCAPED = 2, /* Esc */
    SELECT_ROUTINE = 3  /* the application's routine ended it */
};

/* What select_list stores of how it ended. */
struct selection {
    int how;   /* SELECT_NONE .. SELECT_ROUTINE, as returned */
    int line;  /* the selected line when it ended, from 1; 0 for an empty list */
    int key;   /* the key that ended it (0 under SELECT_NONE) */
    int value; /* the routine's result under SELECT_ROUTINE, else 0 */
};

/* The selection loop of select_window, for a program that needs more than
 * its int: its routine gets the pointer user as it was given (for the
 * program's own state, so that no static variable is needed), and the
 * result says how the loop ended, so a routine's result is never taken for
 * a line. Keys, the mouse, the bar, the help routine and what the routine
 * may do are as for select_window, with these differences:
 *   - an empty list (text_window with a null or empty array, or no list
 *     attached) still reads keys, so a program can offer Ins on an empty
 *     table: nothing is drawn, Esc ends the loop, and every other key,
 *     Enter included, goes to func(key, 0, user). A routine that attaches
 *     lines with text_window makes the loop go on over them; one that
 *     empties the list makes it go on over the empty list. Without a
 *     routine only Esc ends it;
 *   - a result r of the routine other than 0 and -1 ends the loop as
 *     SELECT_ROUTINE with r in result->value: wy is left as it was (the
 *     selected line stays selected), where select_window puts r in wy.
 * Returns SELECT_NONE at once, without reading a key, when no window is
 * open or the top window has no interior rows, and also when the routine
 * closed every window or left the top window without interior rows.
 * When result is not null it receives how the loop ended, the line, the
 * key and the routine's value. Sets no errno. */
int select_list(int ln, int foreg, int backg, int (*func)(int key, int line, void* user),
                void* user, struct selection* result) CELLKIT_LINK(select_list);

/* Scrolls the top window's interior by one row, the frame untouched: d = 0
 * down (the top row freed), any other d up (the bottom row freed). With
 * _video.snow 0 the rows are moved in video memory and the freed row keeps
 * what it showed; otherwise the video service scrolls and blanks the freed
 * row in _video.attribute. The caller redraws the freed row. Does nothing
 * with no window open or without interior rows or columns. */
void scroll_window(int d) CELLKIT_LINK(scroll_window);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
