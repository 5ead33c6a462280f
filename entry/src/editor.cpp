// The field editor: the key loop of one field, cursor moves over the input
// positions, insert and overwrite, deletions, and the insert mode's cursor.
#include <cellkit/constants.h>

#include <array>
#include <cstring>

#include "fields.hpp"
#include "help_in_read.hpp"
#include "validation.hpp"

namespace cellkit::entry {

namespace {

constexpr char blank = ' ';

constexpr std::array<bool, 256> terminating = [] {
    std::array<bool, 256> t{};
    for (int c : {KEY_TAB, KEY_LF, KEY_ENTER, KEY_ESC, KEY_HOME, KEY_UP, KEY_PGUP, KEY_END,
                  KEY_DOWN, KEY_PGDN, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_END, KEY_CTRL_HOME})
        t[static_cast<std::size_t>(c)] = true;
    for (int c = KEY_F1; c <= KEY_F10; ++c) t[static_cast<std::size_t>(c)] = true;
    return t;
}();

void cursor_to_field(const Edit& e) { gotoxy(e.f->fcol + e.at.x - 1, e.f->frow); }

// The next key for the field being edited, with the field's state published
// for the help routine. As soon as the routine returns, before the key
// reader waits for the next key, the field is published again and its
// cursor and highlight come back (a routine that opens and closes a window
// parks the cursor and puts the window's colours in force), so that the
// user reads the screen with the cursor where typing goes.
int next_key(Edit& e) {
    e.publish();
    const window::HelpInRead help(
        [](void* edit) {
            const Edit& back = *static_cast<const Edit*>(edit);
            back.publish();
            cursor_to_field(back);
        },
        &e);
    return getkey_mouse(&click);
}

// Writes the typed character c at the cursor. The cell is the one that the
// field's line shows for this position, so a cell outside the window is not
// written; the window's bottom-right cell goes through writeline, because
// putch would scroll the whole window up after writing the last cell of the
// viewport. The bell code of a key still goes to putch there: it rings and
// writes nothing, wherever the cursor is. A character that came as text
// (glyph) is always written as its glyph: a typed • shows, never rings.
void show_typed(const Edit& e, int c, bool glyph) {
    const int col = e.f->fcol + e.at.x - 1, row = e.f->frow;
    if (!cell_visible(col, row)) return;
    const int shown = (e.f->fhide != 0 && c != blank) ? '*' : c;
    if (glyph || (col == wkw.wd && row == wkw.ht + 2 && (shown & 0xFF) != CHAR_BELL)) {
        const char one[2] = {static_cast<char>(shown), '\0'};
        writeline(static_cast<int16_t>(col), static_cast<int16_t>(row), one);
        return;
    }
    putch(shown);
}

void enter(Edit& e, int c, bool glyph) {
    if (inserting != 0) {
        const int n = e.walk.positions_from(e.at);
        if (n > 1) std::memmove(e.at.b + 1, e.at.b, static_cast<std::size_t>(n - 1));
        disp_from(e.f, e.at);
        cursor_to_field(e);
    }
    *e.at.b = static_cast<char>(c & 0xFF);
    show_typed(e, c, glyph);
    forward(e);
}

// The keys of one field's editing: first the code the caller handed in,
// when not 0, then what the user presses; each with where it came from.
class FieldKeys {
public:
    explicit FieldKeys(int handed_in) : handed_in_(handed_in) {}

    // Puts the cursor on the field and takes the next key.
    int next(Edit& e) {
        cursor_to_field(e);
        if (handed_in_ == 0) {
            const int c = next_key(e);
            origin_ = key_origin();
            return c;
        }
        // A handed-in code is a key as the keyboard reports it (128 and
        // above folded from a two-code key), or the click read last.
        const int c = handed_in_;
        handed_in_ = 0;
        origin_ = c == KEY_MOUSE ? KEY_ORIGIN_MOUSE
                  : c >= 128     ? KEY_ORIGIN_EXTENDED
                                 : KEY_ORIGIN_KEY;
        return c;
    }
    // Where the key that next() took last came from (KEY_ORIGIN_...).
    int origin() const { return origin_; }

private:
    int handed_in_;
    int origin_ = KEY_ORIGIN_KEY;
};

// Types the character c at the cursor if the field's checks take it (an
// upper-case class may raise c); c becomes KEY_RIGHT when that filled the
// last input position, which ends the field as the key would.
void type(Edit& e, int& c, bool glyph) {
    if (!typed_allowed(e, c)) return;
    enter(e, c, glyph);
    if (past_end(e)) c = KEY_RIGHT;
}

// Under the guards Shift+Tab leaves the field backwards, as in most forms
// today; otherwise it is a code like any other and enters character 143.
bool shift_tab(int c, int origin) {
    return guarded && c == KEY_SHIFT_TAB && origin == KEY_ORIGIN_EXTENDED;
}

// Whether the key loop of a field goes on after the key c: it neither ended
// the editing nor took the cursor past the end, or the field's leave check
// kept the cursor in the field.
bool goes_on(Edit& e, bool done, int c) {
    if (c == KEY_RESIZE) return false;  // the program lays its form out again
    if (!done && !past_end(e)) return true;
    return !leave_allowed(e, c);
}

// Ins: the other mode, and the cursor shape that shows it.
void toggle_insert() {
    inserting = static_cast<int16_t>(inserting ^ 1);
    insert_line();
}

// A click read last: into this field it moves the cursor where it landed;
// into another field of the template it ends the editing (the form enters
// the other), and so does one beside every field under field_clicks_end.
// Says whether it ends the editing.
bool clicked(Edit& e) {
    int x = 0;
    const FIELD* const target = clicked_field(click, &x);
    if (target == e.f) cursor_to(e, x);
    return (target != nullptr && target != e.f) || click_ends_form(click);
}

// Backspace: the character before the cursor goes, the cursor with it.
void delete_left(Edit& e) {
    if (!deletion_allowed(e, -1, 1) || backspace(e) == 0) return;
    cursor_to_field(e);
    delete_char(e);
    disp_from(e.f, e.at);
}

// Del: the character under the cursor goes.
void delete_here(Edit& e) {
    if (!deletion_allowed(e, 0, 1)) return;
    delete_char(e);
    disp_from(e.f, e.at);
}

// A key without an action of its own: a terminating key (or Shift+Tab under
// the guards) ends the editing; any other code is typed. Says whether it
// ends the editing.
bool other_key(Edit& e, int& c, int origin) {
    if (endstroke(c) != 0 || shift_tab(c, origin)) return true;
    // An extended key the field has no use for enters its folded code (F11
    // an à); under the guards it types nothing.
    if (guarded && origin == KEY_ORIGIN_EXTENDED) return false;
    type(e, c, false);
    return false;
}

// Acts on key c from `origin`; says whether it ends the editing. c becomes
// KEY_RIGHT when typing filled the last input position.
bool act_on(Edit& e, int& c, int origin) {
    if (origin == KEY_ORIGIN_TEXT) {
        // Typed or pasted text is a character, whatever key shares its
        // code: ─ goes in as ─ (not F10), ♪ as ♪ (not Enter).
        type(e, c, true);
        return false;
    }
    switch (c) {
        case KEY_MOUSE:
            return clicked(e);
        case KEY_RESIZE:
            return true;
        case KEY_CTRL_D:
            if (deletion_allowed(e, 0, word_length(e))) delete_word(e);
            return false;
        case KEY_CTRL_RIGHT:
            return fore_word(e) == 0;
        case KEY_CTRL_LEFT:
            return back_word(e) == 0;
        case KEY_HOME:
            home_cursor(e);
            return false;
        case KEY_END:
            end_cursor(e);
            return false;
        case KEY_RIGHT:
            forward(e);
            return false;
        case KEY_LEFT:
            backspace(e);
            return false;
        case KEY_BS:
            delete_left(e);
            return false;
        case KEY_DEL:
            delete_here(e);
            return false;
        case KEY_INS:
            toggle_insert();
            return false;
        default:
            return other_key(e, c, origin);
    }
}

// The key loop of a field with input positions, from the first: the key
// that ended it.
int edit_keys(Edit& e, int handed_in) {
    FieldKeys keys(handed_in);
    int c = 0;
    bool done = false;
    do {
        c = keys.next(e);
        done = act_on(e, c, keys.origin());
    } while (goes_on(e, done, c));
    return c;
}

// Whether the click read last lands on another field of the template (the
// editing of this one ends, and the form goes there) or ends the form.
bool clicked_elsewhere(const Edit& e) {
    int x = 0;
    const FIELD* const target = clicked_field(click, &x);
    return (target != nullptr && target != e.f) || click_ends_form(click);
}

// A field without an input position stores nothing and has nowhere to move:
// it waits for a key that would take the cursor out of a field, or a click
// into another field.
int read_empty_field(Edit& e, int handed_in) {
    FieldKeys keys(handed_in);
    for (;;) {
        const int c = keys.next(e);
        const int origin = keys.origin();
        if (origin == KEY_ORIGIN_TEXT) continue;  // nowhere to type it
        if (c == KEY_INS) {
            toggle_insert();
        } else if ((c == KEY_RIGHT || shift_tab(c, origin) ||
                    (endstroke(c) != 0 && c != KEY_HOME) ||
                    (c == KEY_MOUSE && clicked_elsewhere(e))) &&
                   leave_allowed(e, c)) {
            return c;
        }
    }
}

}  // namespace

bool past_end(const Edit& e) { return e.walk.past_end(e.at); }

int endstroke(int c) {
    return c >= 0 && c < 256 && terminating[static_cast<std::size_t>(c)] ? 1 : 0;
}

void home_cursor(Edit& e) { e.at = e.walk.first_input(); }

void forward(Edit& e) { e.walk.forward(e.at); }

int backspace(Edit& e) { return e.walk.back(e.at) ? 1 : 0; }

bool step_forward(Edit& e) {
    // The triple moves together or not at all: a mask that ends with
    // literals, or a buffer longer than the field, would otherwise leave mask
    // and buff on different positions past the end.
    const Place was = e.at;
    forward(e);
    if (!past_end(e)) return true;
    e.at = was;
    return false;
}

void end_cursor(Edit& e) {
    while (step_forward(e)) {
    }
    while (*e.at.b == blank)
        if (backspace(e) == 0) break;
    forward(e);
}

void cursor_to(Edit& e, int x) {
    home_cursor(e);
    while (e.at.x < x && step_forward(e)) {
    }
}

int fore_word(Edit& e) {
    int test = *e.at.b == blank ? 1 : 0;
    for (int ct = 2; ct != 0; --ct) {
        while (!past_end(e) && (*e.at.b == blank) == (test == 1)) forward(e);
        if (past_end(e)) return 0;
        if (test == 1) break;
        test = 1 - test;
    }
    return 1;
}

int back_word(Edit& e) {
    const char* const start = e.walk.buffer();
    if (e.at.b == start) return 0;
    if (e.at.b[-1] == blank) backspace(e);
    const int test = *e.at.b == blank ? 1 : 0;
    while ((*e.at.b == blank) == (test == 1) && e.at.b != start) backspace(e);
    if (test == 1)
        while (*e.at.b != blank && e.at.b != start) backspace(e);
    if (*e.at.b == blank) forward(e);
    return 1;
}

void delete_char(Edit& e) {
    const int n = e.walk.positions_from(e.at);
    if (n == 0) return;
    char* const b = e.at.b;
    std::memmove(b, b + 1, static_cast<std::size_t>(n - 1));
    b[n - 1] = blank;
}

int word_length(const Edit& e) {
    // After k deletions the character under the cursor is the k-th from it,
    // or a blank once the field's text has run out.
    const int n = e.walk.positions_from(e.at);
    const char* const b = e.at.b;
    const bool on_blank = *b == blank;
    int k = 0;
    while (k < n && (b[k] == blank) == on_blank) ++k;
    return on_blank ? k : k + 1;
}

void delete_word(Edit& e) {
    for (int k = word_length(e); k > 0; --k) delete_char(e);
    disp_from(e.f, e.at);
}

int16_t read_field(int c) {
    if (fld == nullptr) return 0;
    Edit e(fld);
    home_cursor(e);
    const int key = past_end(e) ? read_empty_field(e, c) : edit_keys(e, c);
    e.publish();
    // The line selection shows its cursor at wx: fx + 1 is the field's cursor
    // column for a field that starts just inside the frame.
    wkw.wx = static_cast<int16_t>(e.at.x + 1);
    return static_cast<int16_t>(key);
}

}  // namespace cellkit::entry

extern "C" int field_guards(int on) {
    const int was = cellkit::entry::guarded ? 1 : 0;
    cellkit::entry::guarded = on != 0;
    return was;
}

extern "C" int field_moves_end(int on) {
    const int was = cellkit::entry::moves_end ? 1 : 0;
    cellkit::entry::moves_end = on != 0;
    return was;
}

extern "C" void insert_line(void) {
    set_cursor_type(inserting != 0 ? CURSOR_BLOCK : CURSOR_UNDERLINE);
}
