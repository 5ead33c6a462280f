/* The dialogs: ready-made boxes on the window stack (a message with
 * buttons, a yes/no question, an input box over one masked field, a
 * password box, a form of labelled fields, a menu, check and radio lists,
 * a progress gauge, an info box and a text viewer), and typed field checks
 * for the data-entry library's forms. Usable from C and C++.
 *
 * Every box is a window (or two, with a back title) opened on the stack over
 * what the program shows, centred on the screen; the modal ones read keys
 * until the user chooses, close every window they opened, so the screen and
 * the window beneath come back as they were, and return what was chosen.
 * Texts are in the screen's code page (console_from_utf8 converts UTF-8).
 *
 * Keys, in every box with buttons: Tab, Shift+Tab, Left and Right move among
 * the buttons; Enter or Space chooses the selected one; the first letter of
 * a button's label, typed, chooses that button (the first button with it,
 * either case; in a menu or a list typed characters search instead, in a
 * field they are typed); a left click on a button chooses it; Esc leaves
 * the box and is told apart from every choice (DIALOG_ESC). A help routine
 * (helpfunc in cellkit/window.h) may be called at any key read and may open
 * and close windows of its own. A box keeps the place and size it opened
 * with when the screen is resized under it (KEY_RESIZE is read on).
 *
 * Results: DIALOG_OK (0) and DIALOG_CANCEL (1) in boxes with OK and Cancel
 * (a menu, a list, an input box), the number of the button chosen in a
 * message box (from 0, left to right: DIALOG_YES 0 and DIALOG_NO 1 in a
 * yes/no question), DIALOG_ESC (255) for Esc, and DIALOG_ERROR (-1), with
 * nothing drawn and no key read, when the box cannot be had (ten windows
 * already open, no memory, a text that leaves the screen no room for the
 * rest of the box, an argument refused).
 * These are the exit statuses a shell script expects of a dialog command.
 *
 * A help routine may open a box of its own while one waits (it nests on the
 * stack), except a box with fields (an input box, a form) while a template
 * runs; the gauge and the info box are one at a time. */
#ifndef CELLKIT_DIALOGS_H
#define CELLKIT_DIALOGS_H

#include <cellkit/entry.h>
#include <stddef.h>
#include <stdint.h>

/* The shared libraries export what is declared here and nothing else. */
#pragma GCC visibility push(default)

#ifdef __cplusplus
extern "C" {
#endif

/* What a box returns. */
enum {
    DIALOG_OK = 0,
    DIALOG_YES = 0,
    DIALOG_CANCEL = 1,
    DIALOG_NO = 1,
    DIALOG_ESC = 255,
    DIALOG_ERROR = -1
};

/* The buttons of a message box. */
enum {
    DIALOG_BUTTONS_OK = 0,           /* OK: returns 0 */
    DIALOG_BUTTONS_YES_NO = 1,       /* Yes, No: 0, 1 */
    DIALOG_BUTTONS_YES_NO_CANCEL = 2 /* Yes, No, Cancel: 0, 1, 2 */
};

/* How a box looks and what it starts on. Every member's zero (or null) is
 * its default, so `DIALOG_OPTIONS o = {0};` (or a null pointer in place of
 * the options) gives the plain box; a program sets only what it wants.
 *   title:        on the top frame line, centred, cut to the frame;
 *   backtitle:    on the screen's first row, over a blank screen behind the
 *                 box (a window of its own, given back with the box);
 *   height,
 *   width:        the box's size in rows and columns, frame included; 0
 *                 fits the box to what it shows (at most the screen less a
 *                 margin of 2 columns each side and 1 row above and below),
 *                 a negative size takes that whole room; a size larger than
 *                 the screen is cut to it, one too small for what the box
 *                 must show (a row of text, a list's row, the buttons) is
 *                 raised to the least that shows it. Text too long for a
 *                 message box's rows scrolls (Up, Down, PgUp, PgDn, the
 *                 wheel);
 *   ok_label, cancel_label, yes_label, no_label:
 *                 the buttons' labels in place of "OK", "Cancel", "Yes",
 *                 "No" (a message box of DIALOG_BUTTONS_YES_NO_CANCEL takes
 *                 cancel_label for its third), cut to 20 characters;
 *   default_button: the button selected at the start, from 0 (a number
 *                 past the last button selects the last);
 *   defaultno:    non-zero selects No (or Cancel) at the start, whatever
 *                 default_button says;
 *   no_cancel:    non-zero leaves out the Cancel button of a menu, a list,
 *                 an input box or a password box (Esc still leaves);
 *   default_item: the tag of the menu or list item selected at the start
 *                 (the first one when no item has it);
 *   list_height:  the rows of a menu's or a list's items; 0 fits them
 *                 (as many as the box's rows allow);
 *   column_header: a line shown above a menu's or a list's items, in the
 *                 items' columns (their tags' column first), not selectable;
 *   insecure:     unused: a password box always shows one '*' for each
 *                 character typed (see dialog_password). */
typedef struct dialog_options {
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
} DIALOG_OPTIONS;

/* ---- Message boxes ------------------------------------------------------ */

/* Shows text in a box with the buttons of `buttons` (DIALOG_BUTTONS_...)
 * and waits for a choice. The text is broken where it says (a line feed
 * '\n'; a carriage return, a tab or another control code shows as a blank)
 * and wrapped at blanks to the box's width (a word longer than a line is
 * broken where the line ends); any number of lines. With width 0 the box is
 * as wide as the longest line needs, at most the screen's room. The buttons
 * stand centred on the box's last interior row. Returns the number of the
 * button chosen (0 the leftmost), DIALOG_ESC or DIALOG_ERROR (also for a
 * `buttons` that is none of the sets). A null text is an empty one. */
int dialog_message(const DIALOG_OPTIONS* options, const char* text, int buttons)
    CELLKIT_LINK(dialog_message);

/* dialog_message with an OK button: DIALOG_OK, DIALOG_ESC or DIALOG_ERROR. */
int dialog_msgbox(const DIALOG_OPTIONS* options, const char* text) CELLKIT_LINK(dialog_msgbox);

/* dialog_message with Yes and No: DIALOG_YES, DIALOG_NO, DIALOG_ESC or
 * DIALOG_ERROR. */
int dialog_yesno(const DIALOG_OPTIONS* options, const char* text) CELLKIT_LINK(dialog_yesno);

/* ---- Menus and lists ----------------------------------------------------
 * A text (wrapped as in a message box, possibly empty) above a framed list
 * of items, each shown as its tag, two blanks and its text, the tags in one
 * column; the column_header option above them; OK and Cancel below (OK
 * alone with no_cancel). The list scrolls within list_height rows (0: as
 * many rows as the items need and the screen allows), with an arrow on its
 * frame where more items lie above or below.
 * Keys: Up, Down, PgUp, PgDn, Home, End (and Ctrl+Home, Ctrl+End) move the
 * selection bar; the wheel moves it three items (stopping at the ends);
 * Tab, Shift+Tab, Left and Right move among the buttons; Enter presses the
 * selected button; Esc leaves. A typed character (other than a blank)
 * searches: the bar jumps to the first item whose tag starts with what has
 * been typed since the last other key, either case (an item without a tag
 * is searched by its text); when nothing starts so, the search starts again
 * from the character just typed, and the same letter typed again goes on
 * to the next item that starts with it, round to the first; the bell rings
 * when no item starts with it. A left click on an item selects it; a second
 * click on the same item within 500 ms presses OK in a menu. */

/* One item of a menu or a list. */
typedef struct dialog_item {
    const char* tag;  /* the first column, searched by typing; null: none */
    const char* text; /* beside it; null: none */
    int on;           /* check and radio lists: chosen (read, and written on OK) */
} DIALOG_ITEM;

/* One choice from count items: on DIALOG_OK stores the number of the item
 * chosen (from 0) in *chosen; otherwise *chosen is left as it was. Starts
 * on the item whose tag is default_item (or the first). Returns DIALOG_OK,
 * DIALOG_CANCEL, DIALOG_ESC, or DIALOG_ERROR for a box that cannot open, a
 * null items or chosen, or a count below 1. */
int dialog_menu(const DIALOG_OPTIONS* options, const char* text, const DIALOG_ITEM* items,
                int count, int* chosen) CELLKIT_LINK(dialog_menu);

/* Any number of choices: each item shows "[X]" when on, "[ ]" when off,
 * and Space (or a click on the item) turns the selected one on or off. On
 * DIALOG_OK every item's `on` is set to 1 or 0 as the list showed it; on
 * Cancel or Esc no item changes. Returns as dialog_menu. */
int dialog_checklist(const DIALOG_OPTIONS* options, const char* text, DIALOG_ITEM* items, int count)
    CELLKIT_LINK(dialog_checklist);

/* One choice shown as "(*)" among "( )": Space (or a click) makes the
 * selected item the one on. At the start the first item whose `on` is
 * non-zero is on (none, when none is). On DIALOG_OK the item on gets 1 and
 * every other 0 (all 0 when the user turned none on); on Cancel or Esc no
 * item changes. Returns as dialog_menu. */
int dialog_radiolist(const DIALOG_OPTIONS* options, const char* text, DIALOG_ITEM* items, int count)
    CELLKIT_LINK(dialog_radiolist);

/* ---- Input boxes --------------------------------------------------------
 * A text above one field (the data-entry library's field editor: insert
 * and overwrite, word moves and deletions, the mouse), OK and Cancel below
 * (OK alone with no_cancel). Enter in the field presses the default button
 * (OK, Cancel with defaultno); Tab and Down go from the field to the
 * buttons (Shift+Tab and Up stay in it); among the buttons Tab,
 * Shift+Tab, Left and Right move (Tab from the last button, Shift+Tab from
 * the first, back into the field), Enter or Space or a typed first letter
 * chooses; a click on a button chooses it, a click on the field goes back
 * into it; Esc leaves. The field is edited under field_guards (Shift+Tab
 * and keys like F11 type nothing; a full field refuses an insertion that
 * would lose a character), whatever the program has set, which is put
 * back afterwards. The field starts from
 * value's text (cut to the field). The field is the library's own: it runs as the last template
 * started, and once the box has closed no template is the last started
 * (field_tally and clear_template do nothing until the next data_entry).
 * A box cannot open while a template runs (from a form's help routine, say):
 * DIALOG_ERROR. */

/* An input box over one field of field_mask (its underscores the input
 * positions, the rest literals shown as they stand, at most 79 characters);
 * a null field_mask gives a plain field as wide as the box allows, of at most
 * size - 1 characters. On DIALOG_OK value holds the field's characters (the
 * typed ones, not the mask's literals) without the blanks at their end,
 * zero-terminated; on any other result it is left as it was. Returns
 * DIALOG_OK, DIALOG_CANCEL, DIALOG_ESC, or DIALOG_ERROR for a null value, a
 * field_mask without an input position or with more than size - 1 of them, a
 * mask wider than the screen's room, or a box that cannot open. */
int dialog_input(const DIALOG_OPTIONS* options, const char* text, const char* field_mask,
                 char* value, size_t size) CELLKIT_LINK(dialog_input);

/* An input box for a password: a plain field that shows a '*' for each
 * character and never the character itself. The field's own buffer is
 * wiped before the call returns, so nothing of what was typed stays in the
 * library (value, the caller's, holds it on DIALOG_OK). Returns as
 * dialog_input. */
int dialog_password(const DIALOG_OPTIONS* options, const char* text, char* value, size_t size)
    CELLKIT_LINK(dialog_password);

/* ---- Forms ---------------------------------------------------------------
 * A text (wrapped as in a message box, possibly empty) above a form's area
 * of labels and fields placed where the program says, OK and Cancel below
 * (OK alone with no_cancel). The area is as wide and as tall as its labels
 * and fields need (at least list_height rows), one blank column in from the
 * frame; the box fits it (width and height 0) or takes the size given, and
 * a form that does not fit the screen's room is refused.
 * Keys: each field is edited by the field editor (insert and overwrite,
 * word moves and deletions, under field_guards); Down, Right past the last
 * input position and Ctrl+Right past the last word go to the next field
 * that may change, after the last the first; Up, Ctrl+Left and Shift+Tab to
 * the previous, before the first the last; Ctrl+Home and Ctrl+End to the
 * first and the last; Enter presses the default button (OK, Cancel with
 * defaultno); Tab goes to the buttons, where Tab, Shift+Tab, Left and Right
 * move (Tab from the last button, Shift+Tab from the first and Up go back
 * into the field), Enter, Space or a typed first letter chooses, and a
 * left click on a button chooses it; Esc leaves. A read-only field is
 * shown in the box's colours and never entered.
 * A left click on a field that may change goes into it, on a button
 * chooses it. While the box runs its own field checks and styles are in
 * force; the program's styles, field_guards, field_clicks_end and
 * field_moves_end are put back afterwards, its checks are taken away (none
 * are in force after the box returns). No template
 * is the last started once the box has closed (field_tally and
 * clear_template do nothing until the next data_entry); last_field names a
 * record of the box's own (its text wiped) until the next form runs. A box
 * cannot open while a template runs: DIALOG_ERROR. */

/* How a form field is edited. */
enum {
    DIALOG_FIELD_HIDDEN = 1,   /* shows a '*' for each character typed */
    DIALOG_FIELD_READ_ONLY = 2 /* shown, never entered */
};

/* One label and field of a form.
 *   label:     shown from label_row, label_col (from 1, the area's top-left
 *              cell); null or empty: none;
 *   row, col:  the field's first cell, from 1 in the area;
 *   mask:      the field's display mask (its underscores the input
 *              positions, the rest literals shown as they stand, at most 79
 *              characters); null: a plain field of `length` positions;
 *   length:    a plain field's input positions, 1 to 79; ignored with a mask;
 *   value:     the field's characters at the start (cut to the field), and
 *              on DIALOG_OK the field's characters (the typed ones, not the
 *              mask's literals) without the blanks at their end,
 *              zero-terminated, as field_get gives them; on any other result
 *              it is left as it was;
 *   size:      value's array: at least the input positions plus one;
 *   flags:     0, or DIALOG_FIELD_HIDDEN and DIALOG_FIELD_READ_ONLY or'ed;
 *   check:     null, or the position classes, accept routine and leave
 *              check of the field (see field_checks in cellkit/entry.h); its
 *              `field` member is not read: the box checks its own record;
 *   type:      null, or the field's type (see field_typed below): the box
 *              checks the field as the type says, with check's classes, when
 *              given, in place of the type's own (for a required text of
 *              digits, say) and check's routines unused. */
struct field_type;
typedef struct dialog_field {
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
    const FIELD_CHECK* check;
    const struct field_type* type;
} DIALOG_FIELD;

/* A form of count fields. Returns DIALOG_OK, DIALOG_CANCEL, DIALOG_ESC, or
 * DIALOG_ERROR (nothing drawn, no key read, no value changed) for a null
 * fields, a count below 1, a field without an input position, with a null
 * value, a size too small, a place before the area's first row or column
 * or a type that field_typed refuses, a form wider or taller than the
 * screen's room, or a box that cannot open. A form whose fields may none of them change runs on its
 * buttons alone. Every field's characters are wiped from the library's
 * memory before the call returns. */
int dialog_form(const DIALOG_OPTIONS* options, const char* text, DIALOG_FIELD* fields, int count)
    CELLKIT_LINK(dialog_form);
/* ---- Boxes that stay open ------------------------------------------------
 * An info box and a gauge are drawn and left on the window stack while the
 * program goes on (they read no key); the screen shows them while the
 * program computes. One such box is open at a time; dialog_close closes
 * it. The program must close the windows it opened over the box first:
 * while the box is not the top window, updates and dialog_close do nothing
 * and return DIALOG_ERROR. */

/* Draws text in a box without buttons and returns at once, leaving it
 * open. Sizes as in a message box (a text longer than the box is cut).
 * Returns DIALOG_OK, or DIALOG_ERROR (nothing drawn) when the box cannot
 * open or another info box or gauge is open. */
int dialog_info(const DIALOG_OPTIONS* options, const char* text) CELLKIT_LINK(dialog_info);

/* Opens a gauge: text above a bar filled to percent (0..100, clamped),
 * with the percentage in its middle. With width 0 the box is 60 columns
 * (less on a narrow screen); the text's rows are those it has when opened.
 * Returns DIALOG_OK, or DIALOG_ERROR as dialog_info. */
int dialog_gauge_open(const DIALOG_OPTIONS* options, const char* text, int percent)
    CELLKIT_LINK(dialog_gauge_open);

/* Fills the open gauge's bar to percent (clamped to 0..100) and, with a
 * non-null text, shows that text in place of the one before (wrapped to
 * the box, cut to its rows). Returns DIALOG_OK; DIALOG_ERROR, drawing
 * nothing, with no gauge open (an info box is not one) or one that is not
 * the top window. */
int dialog_gauge_update(int percent, const char* text) CELLKIT_LINK(dialog_gauge_update);

/* Closes the open info box or gauge, giving back the screen beneath.
 * Returns DIALOG_OK; DIALOG_ERROR, closing nothing, when none is open or
 * it is not the top window. */
int dialog_close(void) CELLKIT_LINK(dialog_close);

/* ---- Text viewer ----------------------------------------------------------
 * A text shown a page at a time in a box with one button (ok_label, or
 * "Exit"), for reading: Up, Down, PgUp, PgDn, Home, End (Ctrl+Home and
 * Ctrl+End too) and the wheel scroll it; Left and Right scroll a text wider
 * than the box by 8 columns; '/' asks for a text to search for (in an input
 * box; either case) and shows the first line after the top one that holds
 * it at the top, its first match highlighted, and 'n' finds the next one;
 * the bell rings when no line after it holds it. Enter, Space, a typed first
 * letter of the button or a click on it leave with DIALOG_OK, Esc with
 * DIALOG_ESC. Lines break at line feeds; a tab moves to the next column
 * that is a multiple of 8, a carriage return before a line feed is
 * dropped, other control codes show as blanks. With a width or height of
 * 0 the box fits the text, at most the screen's room. */

/* The text of the file at path, read whole, as UTF-8 (converted into the
 * screen's code page; what it cannot show becomes '?'). Returns DIALOG_OK,
 * DIALOG_ESC, or DIALOG_ERROR (nothing drawn, no key read, errno saying
 * why) for a null path or a file that cannot be read. */
int dialog_text_file(const DIALOG_OPTIONS* options, const char* path)
    CELLKIT_LINK(dialog_text_file);

/* The length characters of text, in the screen's code page (zero bytes
 * included, shown as blanks). Returns as dialog_text_file (DIALOG_ERROR for
 * a null text with a length above 0, or a box that cannot open). */
int dialog_text_buffer(const DIALOG_OPTIONS* options, const char* text, size_t length)
    CELLKIT_LINK(dialog_text_buffer);

/* ---- Typed fields ---------------------------------------------------------
 * Ready-made checks for the fields of a form (cellkit/entry.h): a record
 * of field_checks_user filled by field_typed refuses, as the user types,
 * what the type can never take, and before the cursor leaves the field
 * (Esc always may) refuses a value that is not one of the type, with a
 * message box that says why (the cursor then goes back into the field).
 * The value is the field's characters (not its mask's literals), without
 * the blanks at their start and end; an all-blank field is empty, which
 * every type takes unless FIELD_REQUIRED says otherwise. */

/* The kinds of field. */
enum {
    FIELD_TYPE_TEXT = 0,    /* anything: with FIELD_REQUIRED, not empty */
    FIELD_TYPE_DATE = 1,    /* a day, a month and a year that exist */
    FIELD_TYPE_INTEGER = 2, /* a whole number, optionally within min..max */
    FIELD_TYPE_DECIMAL = 3, /* a number with at most `places` digits after '.' */
    FIELD_TYPE_CHOICE = 4   /* one of `choices`, also chosen from a menu */
};

/* Flags, or'ed. */
enum {
    FIELD_REQUIRED = 1, /* an empty value is refused */
    FIELD_READ_ONLY = 2 /* shown, never changed: every edit rings */
};

/* The order of a date's parts. */
enum {
    FIELD_DATE_LOCALE = 0, /* as the C library's LC_TIME says (nl_langinfo's D_FMT) */
    FIELD_DATE_DMY = 1,
    FIELD_DATE_MDY = 2,
    FIELD_DATE_YMD = 3
};

/* A field's type. Every member's zero is its default.
 *   kind:       FIELD_TYPE_...
 *   flags:      FIELD_REQUIRED, FIELD_READ_ONLY
 *   date_order: FIELD_DATE_...; the parts are the mask's groups of
 *               underscores ("__/__/____": two, two and four positions),
 *               or, in a mask of eight underscores, 2, 2 and 4 (4, 2 and 2
 *               for YMD). A year of two digits is 2000 plus them. Every
 *               position takes digits only.
 *   min, max:   integers and decimals: the range, both ends included; both
 *               0 for none. A negative min lets a '-' stand first.
 *   places:     decimals: the most digits after the point ('.').
 *   choices:    FIELD_TYPE_CHOICE: the values, ended by a null pointer;
 *               the value must be one of them (in either case).
 *   choice_key: FIELD_TYPE_CHOICE: the key that opens a menu of the
 *               choices and puts the one chosen into the field; a key that
 *               ends a form's field (an F key, PgDn, Ctrl+Enter). 0: F4.
 *   message:    the message shown when the value is refused, in place of
 *               the library's own (which says what is wrong and what the
 *               field takes: "31/02/2024: February 2024 has 29 days."). */
typedef struct field_type {
    int kind;
    int flags;
    int date_order;
    long min;
    long max;
    int places;
    const char* const* choices;
    int choice_key;
    const char* message;
} FIELD_TYPE;

/* Fills *check so that, put in force with field_checks_user among the
 * program's other records, it checks field as type says: its classes, its
 * accept routine, its leave check and type as its user pointer. The type
 * record and its strings stay the program's and must stay in place while
 * the checks are in force. Returns 0; -1, changing nothing, for a null
 * check, field or type, an unknown kind or date order, a date whose mask
 * has no day, month and year, a decimal with places below 1, or a choice
 * field without choices. */
int field_typed(FIELD_CHECK_USER* check, FIELD* field, const FIELD_TYPE* type)
    CELLKIT_LINK(field_typed);

/* Whether the value of field is one that type takes (as the leave check
 * judges it, without a message): 1 yes, 0 no (-1 for a null argument or a
 * type field_typed refuses). For checking a form's values before saving
 * them, whichever way the form ended. */
int field_type_valid(const FIELD* field, const FIELD_TYPE* type) CELLKIT_LINK(field_type_valid);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
