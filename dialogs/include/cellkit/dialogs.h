/* The dialogs: ready-made boxes on the window stack (a message with
 * buttons, a yes/no question, an input box over one masked field, a
 * password box, a menu, check and radio lists, a progress gauge and a text
 * viewer). Usable from C and C++.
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
 * either case); a left click on a button chooses it; Esc leaves the box and
 * is told apart from every choice (DIALOG_ESC). A help routine (helpfunc in
 * cellkit/window.h) may be called at any key read and may open and close
 * windows of its own.
 *
 * Results: DIALOG_OK (0) and DIALOG_CANCEL (1) in boxes with OK and Cancel
 * (a menu, a list, an input box), the number of the button chosen in a
 * message box (from 0, left to right: DIALOG_YES 0 and DIALOG_NO 1 in a
 * yes/no question), DIALOG_ESC (255) for Esc, and DIALOG_ERROR (-1), with
 * nothing drawn and no key read, when the box cannot be had (ten windows
 * already open, no memory, a screen too small for it, an argument refused).
 * These are the exit statuses a shell script expects of a dialog command.
 *
 * The boxes are not re-entrant in themselves: a help routine may open a box
 * of its own while one waits (it nests on the stack), but the gauge and the
 * info box are one at a time. */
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
 *                 the screen is cut to it. Text too long for the box's rows
 *                 scrolls (Up, Down, PgUp, PgDn, the wheel);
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
 *   insecure:     reserved for a password box that shows one '*' for each
 *                 character typed (a password box always does: see
 *                 dialog_password). */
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

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
