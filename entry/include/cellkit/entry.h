/* The data-entry library: forms (templates) of masked fields over buffers
 * that the application owns, run on the top window. Usable from C and C++.
 *
 * A field shows its display mask at window row frow from window column fcol
 * ((1, 1) is the top window's top-left frame corner). Every underscore of the
 * mask is an input position: the n-th underscore shows, and is edited as, the
 * n-th character of the field's buffer. Every other mask character is a
 * literal, shown as it stands, never stored, never under the cursor.
 *
 * A template is an array of FIELD ended by a record whose frow is 0. The
 * limits a template keeps:
 *   - every mask holds at least one input position and at most 79 characters
 *     (a screen row less one on a screen of another size, see console_set_size);
 *   - each field's cells lie inside the top window;
 *   - each buffer holds exactly one character per input position, then a
 *     zero byte (clear_template makes it so).
 *
 * Templates outside those limits never make the library read or write
 * outside a buffer, a mask or its own line buffers, and never draw outside
 * the top window:
 *   - a mask longer than 79 characters (that limit) is used as its first 79: nothing after
 *     them is shown or edited (clear_template still blanks every underscore's
 *     buffer character, since the buffer has room for them all);
 *   - a buffer's zero byte ends it: input positions from there on show as
 *     blanks and take no characters (the cursor leaves the field there as it
 *     does past the last input position), so a buffer shorter than its mask,
 *     or an all-zero buffer never blanked, is not read or written past its
 *     zero byte; only clear_template writes there, as it must;
 *   - a field without any input position (no underscore, an empty or null
 *     mask, an empty or null buffer) shows its literals; editing it stores
 *     nothing and moves nothing: it waits for a key that would leave a field
 *     (a terminating key other than Home, or Right) and returns it, with Ins
 *     still switching the mode; other keys are ignored;
 *   - cells of a field that lie outside the top window (or past its 79th mask
 *     character) are not drawn, neither when the field is shown nor when a
 *     character is typed; with no window open nothing is drawn;
 *   - a buffer longer than its input positions keeps the characters behind
 *     them: insertion, deletion and End work on the field's positions only.
 * Within the limits the library behaves exactly as described below. */
#ifndef CELLKIT_ENTRY_H
#define CELLKIT_ENTRY_H

#include <cellkit/window.h>
#include <stddef.h>
#include <stdint.h>

/* The shared libraries export what is declared here and nothing else. */
#pragma GCC visibility push(default)

#ifdef __cplusplus
extern "C" {
#endif

/* One data-entry field. */
typedef struct field {
    int16_t frow; /* window row; 0 ends a template */
    int16_t fcol; /* window column of the first mask character */
    int16_t fx;   /* cursor position in the mask, from 1; 1 whenever the field is shown whole */
    char* fbuff;  /* the buffer: one character per input position, then a zero byte */
    const char* fmask; /* the display mask, only read: fields may share one string */
    const char* fhelp; /* help text for the application; never read by the library */
    int16_t fhide;     /* non-zero: buffer characters other than blanks show as '*' */
} FIELD;

/* The field being edited or highlighted; null when no template runs. */
extern FIELD* fld CELLKIT_LINK(fld);

/* The buffer character and the mask character under the cursor of fld. The
 * mask character is an underscore while the cursor stands on the field, the
 * mask's zero byte once it has moved past the last input position (with buff
 * on the buffer's zero byte). */
extern char* buff CELLKIT_LINK(buff);
extern const char* mask CELLKIT_LINK(mask);

/* Shows every field of the template that data_entry last started, first to
 * last, in the current attribute; each field's fx becomes 1 and the cursor
 * ends on the first cell of the last field. Before any data_entry: nothing. */
void field_tally(void) CELLKIT_LINK(field_tally);

/* Fills every buffer of the template that data_entry last started with one
 * blank per underscore of its mask and a zero byte behind them, then shows
 * all fields (field_tally). Before any data_entry: nothing. */
void clear_template(void) CELLKIT_LINK(clear_template);

/* Keys inside a field: characters go into the input position under the
 * cursor (inserted, pushing the rest right and dropping the last character,
 * or overwriting); Left and Right move by one input position, Home to the
 * first, End behind the last non-blank; Ctrl+Left and Ctrl+Right by words;
 * Backspace deletes left of the cursor, Del under it, Ctrl+D a word and the
 * blank after it or a run of blanks; Ins switches the mode. Deletions pull
 * the rest of the text left and put a blank in the last input position.
 * A typed or pasted character (key_origin KEY_ORIGIN_TEXT) always goes in
 * as its glyph, whatever key shares its code: a typed ─ is not F10, a typed
 * ♪ not Enter, a typed • shows and does not ring. Any other key that is
 * none of the keys here goes in as its code: Ctrl+G (7) typed into a plain
 * field rings and is stored, and an extended key goes in as its folded code
 * (Shift+Tab as character 143, Å; F11 as 133, à), unless field_guards is
 * in force. */

/* Insert mode: non-zero (the start value, 1) inserts typed characters, 0
 * overwrites. Ins flips its lowest bit; it holds from field to field and from
 * one template to the next. */
extern int16_t inserting CELLKIT_LINK(inserting);

/* Gives the cursor the shape of the mode: a tall block (0x0106) in insert
 * mode, the underline (0x0607) in overwrite mode. */
void insert_line(void) CELLKIT_LINK(insert_line);

/* Guards against keys that would damage a field's text by accident, for
 * programs that want them (off at program start, where each key does what
 * the description above says). With on non-zero, from the next key on:
 *   - Shift+Tab goes to the previous field, as Up does (and ends the
 *     editing of a field as Up does, leave checks included);
 *   - an extended key that the field has no use for (F11, F12, Alt+letters,
 *     Ctrl+Up) types nothing instead of its folded code's character;
 *   - in insert mode, a character whose insertion would push a character
 *     other than a blank off the end of the field (out of its last input
 *     position, or from under the cursor there) is refused: the bell rings
 *     and nothing changes; overwrite mode, or deleting first, makes room.
 *     A paste keeps what fits and rings once.
 * Typed text is text either way (a typed Å goes in as Å). 0 switches the
 * guards off again. Holds for every template until changed; may be called
 * at any time, a help routine included. Returns the setting before the
 * call, 1 on or 0 off. */
int field_guards(int on) CELLKIT_LINK(field_guards);

/* For a program that runs each field of its own form as a template of one
 * field and moves among them itself: with on non-zero, from the next key
 * on, a template of one field also ends on the keys that go to the
 * previous, the first or the last field (Up, Ctrl+Left on its first input
 * position, Shift+Tab under field_guards, Ctrl+Home, Ctrl+End), returning
 * that key, as it ends on the next-field keys (see data_entry); the field's
 * leave check is asked first, as for any key that leaves it. Templates of
 * more fields are not affected. 0, the state at program start, puts back
 * what data_entry describes. Holds for every template until changed.
 * Returns the setting before the call, 1 on or 0 off. */
int field_moves_end(int on) CELLKIT_LINK(field_moves_end);

/* Runs the template fldin on the top window and returns the key that ended
 * the form.
 *   init:     non-zero blanks every buffer first (clear_template); 0 shows and
 *             edits them as they are.
 *   firstfld: the field to start on, from 1 in template order; numbers past
 *             the last field and negative numbers start on the last field; 0
 *             starts on the first field.
 * All fields are shown in the colours in force, then fields are visited: the
 * visited field is drawn black on light grey (0x70) while it is edited and
 * bright white on black (0x0F) afterwards. Tab, Enter, Right (past the last
 * input position), Down and Ctrl+Right (past the last word) go to the next
 * field, after the last the first; Up and Ctrl+Left (on the first input
 * position) to the previous, before the first the last (Shift+Tab too
 * under field_guards);
 * Ctrl+Home to the first, Ctrl+End to the last. Filling the last input
 * position goes to the next field. The form ends on Ctrl+Enter, Esc, F1..F10, PgUp, PgDn, and End
 * in a field whose last input position is filled; in a template of one field
 * the next-field keys end it too. KEY_RESIZE (window.h: only to a program
 * that follows the terminal's size) ends it at once, whatever the field's
 * checks say, the buffers as they are, so that the program can lay the
 * form out again and run it again (last_field says where it was).
 * The mouse: a press of the left button on a cell that a field shows (its
 * mask's cells inside the top window) makes that field the one edited, left
 * and entered as a key move would leave and enter it, with the cursor on
 * the input position clicked; on a literal, on the next input position;
 * on a literal behind the last one, on the last one. A click into the field
 * being edited moves its cursor so. Clicks anywhere else (unless
 * field_clicks_end says otherwise), releases, the wheel and the other
 * buttons do nothing. The first field in template
 * order wins where fields overlap.
 * The help routine (helpfunc in cellkit/window.h), called by the key reader
 * while a field waits for a key, sees that field as fld and may open and
 * close windows: as soon as it returns, before the next key is awaited,
 * the field is edited in its highlight with its cursor shown again.
 * Afterwards fld is null, every field's fx is 1, the current attribute is
 * 0x0F, the cursor stands on the first cell of the field edited last with the
 * shape of the mode in force; field_tally and clear_template act on this
 * template until the next one starts.
 * Returns 0 at once, drawing nothing and reading no key, for a null fldin,
 * for a template without a field (its first record has frow 0; it becomes
 * the last template started, an empty one), and when a template is already
 * running (a help routine called from the key reader must not start one).
 * Not re-entrant; one template at a time. */
int16_t data_entry(FIELD* fldin, int init, int firstfld) CELLKIT_LINK(data_entry);

/* ---- Field values --------------------------------------------------------
 * A field's length is the number of underscores in its whole mask. */

/* Sets the buffer of field f to text: its characters cut to the field's
 * length, then blanks up to that length, then a zero byte, as
 * clear_template leaves a buffer (so the buffer's array needs the room
 * every template's buffer has: the length plus one). A null text gives all
 * blanks. Draws nothing: field_tally, or data_entry with init 0, shows the
 * value. Returns how many characters of text did not fit (0 when all of it
 * is in the field); -1, changing nothing, for a null f or a null buffer.
 * A result above 0 means the field does not hold the whole value, and
 * field_get gives it back cut: a program keeps the value it gave, tells
 * the user the field does not show it whole, and writes the field back only
 * when the user changed it (field_get differs from what it gave right after
 * field_set) and chose to store what it shows in place of the value. The
 * same holds for a '?' that console_from_utf8 put for a character the code
 * page lacks. */
int field_set(FIELD* f, const char* text) CELLKIT_LINK(field_set);

/* Copies the value of field f into out: the characters of its buffer (at
 * most the field's length, ending at its zero byte) without the blanks at
 * its end, then a zero byte. Blanks at its start are kept, so a value set
 * with field_set comes back as given, unless it ended in blanks or was cut.
 * Like snprintf, at most size - 1 characters are copied and out is always
 * terminated; with size 0 nothing is written (out may then be null).
 * Returns the length of the whole value: a result of size or more says that
 * out was too short and holds only the value's first size - 1 characters.
 * A null buffer is an empty value; a null f returns -1, writing nothing. */
int field_get(const FIELD* f, char* out, size_t size) CELLKIT_LINK(field_get);

/* The field in which the last form ended: the record of the template that
 * data_entry last ran whose editing gave the key that ended the form. Null
 * before any form has ended; a data_entry that returns 0 at once (see
 * above) leaves it as it was. While a form runs, fld is the field being
 * edited and this still names where the one before ended. */
FIELD* last_field(void) CELLKIT_LINK(last_field);

/* Validation, beside the masks: a template's fields may be given a class for
 * each input position, an accept routine and a leave check, in FIELD_CHECK
 * records that the application owns (the FIELD records and the masks stay as
 * they are; an underscore still takes any character). A field without a
 * record is edited exactly as described above.
 *
 * Position classes, one character per input position in order (a class
 * string shorter than the field leaves its last positions FIELD_ANY):
 *   FIELD_DIGIT '9'   the digits 0 to 9, a blank only in the field's empty
 *                     end: an edit that would leave a blank of such a
 *                     position before a character ("1 2", or typing past
 *                     a blank) is refused
 *   FIELD_DIGIT_OR_BLANK '#'  the digits, and blanks anywhere
 *   FIELD_FIXED '-'   nothing: the position keeps what it holds (an edit
 *                     that would change it, a deletion pulling another
 *                     character there included, is refused)
 *   FIELD_ALPHA 'a'   letters: A..Z, a..z and the code page's accented ones
 *   FIELD_ALNUM 'x'   letters or digits
 *   FIELD_ANY   '_'   any character
 * and their upper-case forms, which raise a typed lower-case letter (the
 * code page's accented ones too, where it has an upper-case form) before
 * the class judges it, and refuse a lower-case letter with an upper-case
 * form that was not typed there (one moved there by an insertion or a
 * deletion):
 *   FIELD_UPPER_ALPHA 'A', FIELD_UPPER_ALNUM 'X', FIELD_UPPER 'U' (any).
 * Apart from FIELD_DIGIT and FIELD_FIXED, a blank always fits: it is an
 * empty position. */
enum {
    FIELD_DIGIT = '9',
    FIELD_ALPHA = 'a',
    FIELD_ALNUM = 'x',
    FIELD_ANY = '_',
    FIELD_UPPER_ALPHA = 'A',
    FIELD_UPPER_ALNUM = 'X',
    FIELD_UPPER = 'U',
    FIELD_DIGIT_OR_BLANK = '#',
    FIELD_FIXED = '-'
};

/* The checks of one field.
 *   field:   the FIELD record they belong to (a record of the template that
 *            runs); null ends an array of checks.
 *   classes: the position classes above, or null for FIELD_ANY everywhere.
 *   accept:  null, or called for a non-blank character c that the class of
 *            input position `position` (from 1) takes: non-zero lets it
 *            stand there. It only judges: it is also asked about characters
 *            that an insertion or a deletion would move, before anything
 *            moves, so it must not change the buffer or the screen.
 *   leave:   null, or called with the key when the user tries to leave the
 *            field by any key that ends its editing (next and previous
 *            field, Ctrl+Home, Ctrl+End, the keys that end the form, moves
 *            past its ends, typing into its last position, which comes as
 *            KEY_RIGHT; a click into another field, which comes as
 *            KEY_MOUSE). 0 lets the key leave.
 *            A position n from 1 keeps the field: the key is dropped, the
 *            cursor goes to input position n (the last one for a larger n)
 *            and the bell rings; -n does the same without the bell, for a
 *            routine that has told the user itself (with error_message, say).
 *            It decides per key, so it can always let Esc through. It may
 *            read the buffer, open and close windows and read keys; it must
 *            not change the buffer or run a template. */
typedef struct field_check {
    FIELD* field;
    const char* classes;
    int (*accept)(FIELD* field, int position, int c);
    int (*leave)(FIELD* field, int key);
} FIELD_CHECK;

/* Puts the array of checks in force, up to its record whose field is null,
 * for the fields it names in whatever template runs (one array may name
 * fields of several templates); null takes all checks away. The array and
 * the class strings belong to the application and are only read; they must
 * stay in place while the array is in force. A field named twice takes its
 * first record. Returns 0, or -1 (changing nothing) when a class string
 * holds a character that is no class.
 *
 * With checks in force, in a field that has them:
 *   - a typed character that its position's class or the accept routine
 *     refuses rings the bell and changes nothing: the buffer, the screen and
 *     the cursor stay; an upper-case class raises it first;
 *   - in insert mode, a character whose insertion would push another into a
 *     position that refuses it is refused as a whole, the same way;
 *   - Del, Backspace and Ctrl+D are refused the same way when they would
 *     pull a character into a position that refuses it;
 *   - characters of a paste are offered one by one: the refused ones are
 *     dropped, and the bell rings once for the paste, not once for each; a
 *     paste that fills the field's last position and whose leave check then
 *     refuses is stopped: the rest of it is dropped, not typed where the
 *     check put the cursor;
 *   - the leave check is asked before any key takes the cursor out of the
 *     field, as described above.
 * Characters that stood in the buffer before the form started are not
 * judged until something moves them. */
int field_checks(const FIELD_CHECK* checks) CELLKIT_LINK(field_checks);

/* The checks of one field, as FIELD_CHECK's, with routines that also get
 * the record's user pointer, as it was given: a program keeps what its
 * checks need (a table to look values up in, a date's limits) there
 * instead of in static variables. field, classes, accept and leave mean
 * what they mean in FIELD_CHECK; user may be anything, null included. */
typedef struct field_check_user {
    FIELD* field;
    const char* classes;
    int (*accept)(FIELD* field, int position, int c, void* user);
    int (*leave)(FIELD* field, int key, void* user);
    void* user;
} FIELD_CHECK_USER;

/* Puts an array of FIELD_CHECK_USER in force, exactly as field_checks puts
 * an array of FIELD_CHECK: the same rules, the same refusal (-1, changing
 * nothing, for a character that is no class), the same ownership. One
 * array is in force at a time, of either kind: each call takes away the
 * array the other put in force (null takes all checks away). */
int field_checks_user(const FIELD_CHECK_USER* checks) CELLKIT_LINK(field_checks_user);

/* Clicks outside the fields, for a program that shows buttons of its own
 * beside a form: with on non-zero, a press of the left button on any cell
 * that no field of the running template shows (inside the top window or
 * not) ends the form with KEY_MOUSE, once the field being edited lets it
 * go (its leave check is asked with KEY_MOUSE, as for a click into another
 * field); field_last_click then gives the event. 0 puts back what the
 * description of data_entry says (such clicks do nothing), the state at
 * program start. Holds for every template until changed. Returns the
 * setting before the call, 1 on or 0 off. */
int field_clicks_end(int on) CELLKIT_LINK(field_clicks_end);

/* The mouse event that the field editor read last: stores it in *ev and
 * returns 1; returns 0, storing nothing, before any (or for a null ev). */
int field_last_click(struct mouse_event* ev) CELLKIT_LINK(field_last_click);

/* ---- Per-field styles ----------------------------------------------------
 * A field may be given its own colours, its own insert mode and routines
 * that run as it is entered and left, in FIELD_STYLE records that the
 * application owns, beside the FIELD records (which stay as they are). A
 * field without a record is shown and edited exactly as described above. */

/* The insert mode of a field with a style. */
enum {
    FIELD_INSERT_GLOBAL = 0, /* the program-wide `inserting`, as without a style */
    FIELD_INSERT_ON = 1,     /* always starts inserting */
    FIELD_INSERT_OFF = 2     /* always starts overwriting */
};

/* The style of one field.
 *   field:   the FIELD record it belongs to; null ends an array of styles.
 *   editing: the attribute of the field while it is edited (foreground in
 *            bits 0-3, background in bits 4-6); 0 keeps 0x70.
 *   after:   its attribute once it has been left; 0 keeps 0x0F.
 *   insert:  FIELD_INSERT_GLOBAL, FIELD_INSERT_ON or FIELD_INSERT_OFF. With
 *            ON or OFF, `inserting` is set so as the field is entered (Ins
 *            still flips it inside the field) and put back to what it was
 *            as the field is left, so the mode of the other fields holds.
 *   enter:   null, or called with the field and user each time the field is
 *            entered, after it is drawn in its editing colours and before
 *            its first key is read (fld is the field). It may read and
 *            change the buffer (the field is drawn again afterwards), show
 *            text elsewhere, open and close windows; it must not run a
 *            template.
 *   leave:   null, or called with the field and user each time the field
 *            is left, once the key that leaves it has passed the field's
 *            leave check, before the field is drawn in its after colours.
 *            The same freedom as enter: a routine that tidies the value
 *            (pads a number, writes a date out whole) changes the buffer
 *            here and the field shows the result.
 *   user:    handed to enter and leave as it is; anything, null included. */
typedef struct field_style {
    FIELD* field;
    int16_t editing;
    int16_t after;
    int16_t insert;
    void (*enter)(FIELD* field, void* user);
    void (*leave)(FIELD* field, void* user);
    void* user;
} FIELD_STYLE;

/* Puts the array of styles in force, up to its record whose field is null,
 * for the fields it names in whatever template runs; null takes all styles
 * away. The array belongs to the application and is only read; it must stay
 * in place while it is in force. A field named twice takes its first
 * record. With styles in force, the current attribute after data_entry is
 * the after colour of the field edited last (0x0F for a field without
 * one). Returns 0, or -1 (changing nothing) for an insert mode that is none
 * of the three. Independent of field_checks: either may be in force
 * without the other. */
int field_styles(const FIELD_STYLE* styles) CELLKIT_LINK(field_styles);

/* The array of styles in force (null for none), for a routine that puts
 * its own in force for a while and then puts back what it found. */
const FIELD_STYLE* field_styles_in_force(void) CELLKIT_LINK(field_styles_in_force);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
