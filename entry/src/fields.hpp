// The data-entry library's own operations and state, shared by its sources
// and reachable from its tests; applications use <cellkit/entry.h> only.
#pragma once

#include <cellkit/constants.h>
#include <cellkit/entry.h>

#include "mask_walk.hpp"

namespace cellkit::entry {

// The first record of the template that data_entry last started, and its
// ending record (one past its last field). Null until a template starts.
// They live with the API's current-field state in state.cpp.
extern FIELD* fhead;
extern FIELD* ftail;

// The field whose editing ended the last form that ran (last_field); null
// until one has run.
extern FIELD* last_edited;

// Whether field_guards is in force: Shift+Tab leaves a field backwards, an
// extended key without an action types nothing, and an insertion that
// would push a character other than a blank off a full field is refused.
// Off at program start.
extern bool guarded;

// Whether field_moves_end is in force: in a template of one field the keys
// that go to the previous, the first or the last field end the form too.
// Off at program start.
extern bool moves_end;

// Puts the library back to its state at program start: no current field
// (fld, buff, mask null), no template started or ended, no click read,
// insert mode on, no field checks, styles, guards or ending moves in force,
// clicks beside the fields doing nothing. The window manager and the
// console are left alone.
void reset();

// Shows field f from its mask character msk (the fx-th) to the end of the
// mask, the input positions taking their characters from bf on, at window
// column fcol + fx - 1 of row frow, in the current attribute. The cursor does
// not move.
void disp_field(FIELD* f, const char* bf, const char* msk);
// The same from place `from` of f's mask, whatever f's fx holds.
void disp_from(const FIELD* f, const Place& from);

// Shows the whole field f, sets its fx to 1 and puts the cursor on its first
// cell.
void data_value(FIELD* f);

// Whether window column col, row row of the top window is a cell that the
// library may draw on: a window is open and the cell lies inside it.
bool cell_visible(int col, int row);

// 1 for the 24 terminating keys (Tab, Ctrl+Enter, Enter, Esc, F1..F10, Home,
// Up, PgUp, End, Down, PgDn, Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+Home).
int endstroke(int c);

// Edits fld from its first input position and returns the key that ended
// the editing; c, when not 0, is acted on as the first key (KEY_MOUSE: the
// click, which then puts the cursor where it landed). A click into another
// field of the template ends the editing with KEY_MOUSE.
int16_t read_field(int c);

// The field being edited and its cursor: the editor's state, which its
// helpers take by reference. The API's fld, buff, mask and the field's fx
// show it to the application; publish() writes them, just before each key
// read and each call of an application's routine (help, accept, leave),
// and when the editing ends, so that every routine sees the cursor as it
// stands.
struct Edit {
    FIELD* f;
    MaskWalk walk;  // over f as it is shown and edited
    Place at;       // the cursor: fx, mask and buff

    explicit Edit(FIELD* field) : f(field), walk(field, Reach::line), at(walk.start()) {}
    void publish() const {
        fld = f;
        buff = at.b;
        mask = at.m;
        f->fx = static_cast<int16_t>(at.x);
    }
};

// Cursor moves and deletions.
void home_cursor(Edit& e);  // to the first input position
void end_cursor(Edit& e);   // behind the last non-blank character
void forward(Edit& e);      // to the next input position, or past the last one
int backspace(Edit& e);     // to the previous input position; 0 on the first
int fore_word(Edit& e);     // to the start of the next word; 0 when none follows
int back_word(Edit& e);     // to the start of this or the previous word; 0 on the first position
void delete_char(Edit& e);  // removes the character under the cursor, a blank fills the end
void delete_word(Edit& e);  // removes a word and the blank after it, or a run of blanks; redraws
int word_length(const Edit& e);  // the number of characters that delete_word removes

// Moves the cursor to the next input position and says true; on the
// field's last input position leaves it there and says false.
bool step_forward(Edit& e);

// Whether the cursor has moved past the field's last input position.
bool past_end(const Edit& e);

// The mouse event that the field editor read last.
extern mouse_event click;

// The field of the running template with a cell shown under ev, when ev is
// a press of the left button in the top window, and in *x the position of
// that cell in the field's mask (from 1); null for anything else. Fields
// are looked at in template order.
FIELD* clicked_field(const mouse_event& ev, int* x);

// Whether field_clicks_end is in force; off at program start.
extern bool clicks_end;

// Whether ev ends the form: clicks_end is in force and ev is a press of the
// left button on no field of the running template.
bool click_ends_form(const mouse_event& ev);

// Puts the cursor on the input position for mask position x: that position
// when it is one, else the next one (the first one for a literal before it);
// the last one for a literal behind the last, since a cursor behind the last
// position leaves the field. Positions behind the buffer's zero byte count
// as behind the last.
void cursor_to(Edit& e, int x);

}  // namespace cellkit::entry
