// The field editor's side of validation: what the key loop asks before it
// stores, moves or deletes a character and before it lets the cursor leave
// a field. Every question is answered yes at once for a field without checks;
// each publishes the editor's state (Edit) before it calls an application's
// accept routine or leave check.
#pragma once

#include <cellkit/entry.h>

#include "fields.hpp"

namespace cellkit::entry {

// Whether the typed character c may go in at the cursor of e: its
// position's class and the accept routine take it (an upper-case class
// raises it first, so c may change) and, in insert mode, every character
// that it would push along fits the position it would land on. A refused
// character rings the bell, once for a whole paste; nothing else changes.
// Under the guards, in any field, an insertion that would push a character
// other than a blank off the field's last position is refused the same way.
// The rest of a paste that a leave check has refused is refused quietly, in
// any field: it would go in where the check put the cursor, over what the
// user is to correct.
bool typed_allowed(const Edit& e, int& c);

// Whether deleting count characters of e's buffer, starting at offset
// input positions from the cursor (-1: the one before it), would pull only
// characters that fit the positions they land on. A refusal rings the bell;
// nothing else changes.
bool deletion_allowed(const Edit& e, int offset, int count);

// The leave check of e's field for key, the key that would end the editing
// of the field (or, for a mouse click elsewhere, the key that the click
// stands for). True lets the cursor leave. False keeps the field: e's cursor
// stands on the input position that the check named (the screen cursor goes
// there at the key loop's next read) and the bell rang unless the check
// asked for quiet. Any path that takes the user out of the field being
// edited asks this first. A refused key that a paste brought (filling the
// last position) stops that paste.
bool leave_allowed(Edit& e, int key);

// The checks in force (one array of either kind) and what a paste has rung; part of the library's
// state (state.cpp), put back by reset.
struct Checks {
    const FIELD_CHECK* in_force = nullptr;            // field_checks' array, or
    const FIELD_CHECK_USER* in_force_user = nullptr;  // field_checks_user's: one at most
    unsigned paste_rang = 0;     // the paste (console::last_key_paste) that has had its one bell
    unsigned paste_stopped = 0;  // a paste whose rest is dropped: a leave check refused it
};
extern Checks checks;

}  // namespace cellkit::entry
