// The field editor: the key loop of one field, cursor moves over the input
// positions, insert and overwrite, deletions, and the insert mode's cursor.
#include <cellkit/constants.h>

#include <array>
#include <cstring>

#include "fields.hpp"
#include "validation.hpp"

namespace cellkit::entry {

namespace {

constexpr char input = '_';
constexpr char blank = ' ';

constexpr std::array<bool, 256> terminating = [] {
    std::array<bool, 256> t{};
    for (int c : {KEY_TAB, KEY_LF, KEY_ENTER, KEY_ESC, KEY_HOME, KEY_UP, KEY_PGUP, KEY_END,
                  KEY_DOWN, KEY_PGDN, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_END, KEY_CTRL_HOME})
        t[static_cast<std::size_t>(c)] = true;
    for (int c = KEY_F1; c <= KEY_F10; ++c) t[static_cast<std::size_t>(c)] = true;
    return t;
}();

// The mask character at m ends the field: the mask's zero byte, or the first
// character past the 79 that a field line can show.
bool mask_end(const char* m) { return *m == '\0' || m - mask_of(fld) >= line_max; }

// Number of input positions from the cursor to the end of the field, each
// with a buffer character: the characters that insertion and deletion move.
// Within the limits this is the length of the buffer from the cursor.
int room() {
    int n = 0;
    const char* b = buff;
    for (const char* m = mask; !mask_end(m) && *b != '\0'; ++m)
        if (*m == input) {
            ++n;
            ++b;
        }
    return n;
}

void cursor_to_field() { gotoxy(fld->fcol + fld->fx - 1, fld->frow); }

// The help routine, while the editor waits for a key: the application's
// routine runs inside getkey and may open and close windows; closing one
// makes the form's window current again, which parks the cursor and puts
// the window's colours in force. The field's highlight and its cursor come
// back as soon as the routine returns, before getkey waits for the next key,
// so that the user reads the screen with the cursor where typing goes.
// Valid only during one read of next_key, whose guard puts helpfunc back.
struct HelpInField {
    static inline void (*routine)() = nullptr;  // the application's own
    static inline unsigned char highlight = 0;

    static void run() {
        // Inside, helpfunc is the routine's own value: it may read, change
        // or clear it, and a help key pressed in its own reads calls it
        // directly, nested, with nothing put back in between.
        helpfunc = routine;
        routine();
        routine = helpfunc;  // whatever it left in force
        if (routine != nullptr) helpfunc = run;
        _video.attribute = highlight;
        cursor_to_field();
    }

    HelpInField() {
        if (helpfunc == nullptr) return;
        routine = helpfunc;
        highlight = _video.attribute;
        helpfunc = run;
    }
    ~HelpInField() {
        if (helpfunc == run) helpfunc = routine;
    }
    HelpInField(const HelpInField&) = delete;
    HelpInField& operator=(const HelpInField&) = delete;
};

// The next key for the field being edited.
int next_key() {
    const HelpInField help;
    return getkey_mouse(&click);
}

// Writes the typed character c at the cursor. The cell is the one that the
// field's line shows for this position, so a cell outside the window is not
// written; the window's bottom-right cell goes through writeline, because
// putch would scroll the whole window up after writing the last cell of the
// viewport. The bell code of a key still goes to putch there: it rings and
// writes nothing, wherever the cursor is. A character that came as text
// (glyph) is always written as its glyph: a typed • shows, never rings.
void show_typed(int c, bool glyph) {
    const int col = fld->fcol + fld->fx - 1, row = fld->frow;
    if (!cell_visible(col, row)) return;
    const int shown = (fld->fhide != 0 && c != blank) ? '*' : c;
    if (glyph || (col == wkw.wd && row == wkw.ht + 2 && (shown & 0xFF) != CHAR_BELL)) {
        const char one[2] = {static_cast<char>(shown), '\0'};
        writeline(static_cast<int16_t>(col), static_cast<int16_t>(row), one);
        return;
    }
    putch(shown);
}

void enter(int c, bool glyph = false) {
    if (inserting != 0) {
        const int n = room();
        if (n > 1) std::memmove(buff + 1, buff, static_cast<std::size_t>(n - 1));
        disp_field(fld, buff, mask);
        cursor_to_field();
    }
    *buff = static_cast<char>(c & 0xFF);
    show_typed(c, glyph);
    forward();
}

// The keys of one field's editing: first the code the caller handed in,
// when not 0, then what the user presses; each with where it came from.
class FieldKeys {
public:
    explicit FieldKeys(int handed_in) : handed_in_(handed_in) {}

    // Puts the cursor on the field and takes the next key.
    int next() {
        cursor_to_field();
        if (handed_in_ == 0) {
            const int c = next_key();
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
void type(int& c, bool glyph) {
    if (!typed_allowed(c)) return;
    enter(c, glyph);
    if (past_end()) c = KEY_RIGHT;
}

// Under the guards Shift+Tab leaves the field backwards, as in most forms
// today; otherwise it is a code like any other and enters character 143.
bool shift_tab(int c, int origin) {
    return guarded && c == KEY_SHIFT_TAB && origin == KEY_ORIGIN_EXTENDED;
}

// Whether the key loop of a field goes on after the key c: it neither ended
// the editing nor took the cursor past the end, or the field's leave check
// kept the cursor in the field.
bool goes_on(bool& done, int c) {
    if (!done && !past_end()) return true;
    if (leave_allowed(c)) return false;
    done = false;
    return true;
}

// Ins: the other mode, and the cursor shape that shows it.
void toggle_insert() {
    inserting = static_cast<int16_t>(inserting ^ 1);
    insert_line();
}

// Whether the click read last lands on another field of the template: the
// editing of this one ends, and the form goes there.
bool clicked_elsewhere() {
    int x = 0;
    const FIELD* const target = clicked_field(click, &x);
    return target != nullptr && target != fld;
}

// A field without an input position stores nothing and has nowhere to move:
// it waits for a key that would take the cursor out of a field, or a click
// into another field.
int16_t read_empty_field(int handed_in) {
    FieldKeys keys(handed_in);
    for (;;) {
        const int c = keys.next();
        const int origin = keys.origin();
        if (origin == KEY_ORIGIN_TEXT) continue;  // nowhere to type it
        if (c == KEY_INS) {
            toggle_insert();
        } else if ((c == KEY_RIGHT || shift_tab(c, origin) ||
                    (endstroke(c) != 0 && c != KEY_HOME) ||
                    (c == KEY_MOUSE && clicked_elsewhere())) &&
                   leave_allowed(c)) {
            return static_cast<int16_t>(c);
        }
    }
}

}  // namespace

bool past_end() { return mask_end(mask) || *buff == '\0'; }

int endstroke(int c) {
    return c >= 0 && c < 256 && terminating[static_cast<std::size_t>(c)] ? 1 : 0;
}

void home_cursor() {
    // Every caller wants the first input position; starting from fx = 1
    // here keeps the triple in step whatever fx held.
    fld->fx = 1;
    buff = buffer_of(fld);
    mask = const_cast<char*>(mask_of(fld));
    while (*mask != input && !mask_end(mask)) {
        ++fld->fx;
        ++mask;
    }
}

void forward() {
    if (past_end()) return;
    do {
        ++fld->fx;
        ++mask;
    } while (*mask != input && !mask_end(mask));
    ++buff;
}

int backspace() {
    if (buff == buffer_of(fld)) return 0;
    --buff;
    do {
        --mask;
        --fld->fx;
    } while (*mask != input && mask != mask_of(fld));
    return 1;
}

bool step_forward() {
    // The triple moves together or not at all: a mask that ends with
    // literals, or a buffer longer than the field, would otherwise leave mask
    // and buff on different positions past the end.
    char* const b = buff;
    char* const m = mask;
    const int16_t x = fld->fx;
    forward();
    if (!past_end()) return true;
    buff = b;
    mask = m;
    fld->fx = x;
    return false;
}

void end_cursor() {
    while (step_forward()) {
    }
    while (*buff == blank)
        if (backspace() == 0) break;
    forward();
}

void cursor_to(int x) {
    home_cursor();
    while (fld->fx < x && step_forward()) {
    }
}

int fore_word() {
    int test = *buff == blank ? 1 : 0;
    for (int ct = 2; ct != 0; --ct) {
        while (!past_end() && (*buff == blank) == (test == 1)) forward();
        if (past_end()) return 0;
        if (test == 1) break;
        test = 1 - test;
    }
    return 1;
}

int back_word() {
    char* const start = buffer_of(fld);
    if (buff == start) return 0;
    if (buff[-1] == blank) backspace();
    const int test = *buff == blank ? 1 : 0;
    while ((*buff == blank) == (test == 1) && buff != start) backspace();
    if (test == 1)
        while (*buff != blank && buff != start) backspace();
    if (*buff == blank) forward();
    return 1;
}

void delete_char() {
    const int n = room();
    if (n == 0) return;
    std::memmove(buff, buff + 1, static_cast<std::size_t>(n - 1));
    buff[n - 1] = blank;
}

int word_length() {
    // After k deletions the character under the cursor is the k-th from it,
    // or a blank once the field's text has run out.
    const int n = room();
    const bool on_blank = *buff == blank;
    int k = 0;
    while (k < n && (buff[k] == blank) == on_blank) ++k;
    return on_blank ? k : k + 1;
}

void delete_word() {
    for (int k = word_length(); k > 0; --k) delete_char();
    disp_field(fld, buff, mask);
}

int16_t read_field(int c) {
    if (fld == nullptr) return 0;
    home_cursor();
    if (past_end()) {
        const int16_t key = read_empty_field(c);
        wkw.wx = static_cast<int16_t>(fld->fx + 1);
        return key;
    }
    FieldKeys keys(c);
    bool done = false;
    do {
        c = keys.next();
        const int origin = keys.origin();
        if (origin == KEY_ORIGIN_TEXT) {
            // Typed or pasted text is a character, whatever key shares its
            // code: ─ goes in as ─ (not F10), ♪ as ♪ (not Enter).
            type(c, true);
            continue;
        }
        switch (c) {
            case KEY_MOUSE: {
                int x = 0;
                const FIELD* const target = clicked_field(click, &x);
                if (target == fld)
                    cursor_to(x);
                else if (target != nullptr)
                    done = true;  // leaving this field by a click: the form enters the other
                break;
            }
            case KEY_CTRL_D:
                if (deletion_allowed(0, word_length())) delete_word();
                break;
            case KEY_CTRL_RIGHT:
                if (fore_word() == 0) done = true;
                break;
            case KEY_CTRL_LEFT:
                if (back_word() == 0) done = true;
                break;
            case KEY_HOME:
                home_cursor();
                break;
            case KEY_END:
                end_cursor();
                break;
            case KEY_RIGHT:
                forward();
                break;
            case KEY_LEFT:
                backspace();
                break;
            case KEY_BS:
                if (!deletion_allowed(-1, 1) || backspace() == 0) break;
                cursor_to_field();
                [[fallthrough]];
            case KEY_DEL:
                if (c == KEY_DEL && !deletion_allowed(0, 1)) break;
                delete_char();
                disp_field(fld, buff, mask);
                break;
            case KEY_INS:
                toggle_insert();
                break;
            default:
                if (endstroke(c) != 0 || shift_tab(c, origin)) {
                    done = true;
                    break;
                }
                // An extended key the field has no use for enters its folded
                // code (F11 an à); under the guards it types nothing.
                if (guarded && origin == KEY_ORIGIN_EXTENDED) break;
                type(c, false);
                break;
        }
    } while (goes_on(done, c));
    // The line selection shows its cursor at wx: fx + 1 is the field's cursor
    // column for a field that starts just inside the frame.
    wkw.wx = static_cast<int16_t>(fld->fx + 1);
    return static_cast<int16_t>(c);
}

}  // namespace cellkit::entry

extern "C" int field_guards(int on) {
    const int was = cellkit::entry::guarded ? 1 : 0;
    cellkit::entry::guarded = on != 0;
    return was;
}

extern "C" void insert_line(void) {
    set_cursor_type(inserting != 0 ? CURSOR_BLOCK : CURSOR_UNDERLINE);
}
