// Running a template: the start field, the visit of each field in the
// highlight colours, and the choice of the next field from the key that
// ended its editing.
#include "fields.hpp"
#include "styles.hpp"

using namespace cellkit::entry;

namespace {

enum : int { highlight_fg = 0, highlight_bg = 15, normal_fg = 15, normal_bg = 0 };
// The same as attributes, for a field with a style of its own.
constexpr int16_t highlight = 0x70, normal = 0x0F;

// The ending record of template t: one past its last field.
FIELD* ending_of(FIELD* t) {
    while (t->frow != 0) ++t;
    return t;
}

// The field of the running template to start on: number firstfld from 1;
// numbers past the last field and negative ones name the last.
FIELD* start_field(int firstfld) {
    if (firstfld == 0) firstfld = 1;  // 0 names no field: the first is what a caller means
    if (firstfld < 0) firstfld = -1;  // any negative number means the last field; no underflow
    FIELD* f = fhead;
    while (firstfld-- != 0 && f != ftail) ++f;
    return f - 1;
}

// One visit of fld: drawn in the highlight while the editor edits it (with
// first_key, when not 0, as its first key), then in the normal colours; a
// field with a style in its own colours and insert mode, with its enter
// and leave routines around the editing. Returns the key that ended the
// editing.
int16_t visit(int first_key) {
    const FIELD_STYLE* const style = style_of(fld);
    if (style == nullptr) {
        textcolor(highlight_fg);
        textbackground(highlight_bg);
        data_value(fld);  // also puts the cursor on the field and fx at 1
        const int16_t key = read_field(first_key);
        textcolor(normal_fg);
        textbackground(normal_bg);
        data_value(fld);
        return key;
    }
    FIELD* const f = fld;
    const auto editing =
        static_cast<unsigned char>(style->editing != 0 ? style->editing : highlight);
    const auto after = static_cast<unsigned char>(style->after != 0 ? style->after : normal);
    const int16_t mode = inserting;
    if (style->insert != FIELD_INSERT_GLOBAL) {
        inserting = style->insert == FIELD_INSERT_ON ? 1 : 0;
        insert_line();
    }
    _video.attribute = editing;
    data_value(f);
    if (style->enter != nullptr) {
        style->enter(f, style->user);
        fld = f;
        _video.attribute = editing;
        insert_line();
        data_value(f);  // the routine may have changed the value
    }
    const int16_t key = read_field(first_key);
    if (style->leave != nullptr) {
        style->leave(f, style->user);
        fld = f;
    }
    if (style->insert != FIELD_INSERT_GLOBAL) {
        inserting = mode;
        insert_line();
    }
    _video.attribute = after;
    data_value(f);
    return key;
}

// Where the form goes after the editing of fld ended with key: fld moves to
// the field to visit next, first_key becomes the key that visit starts
// with. Says whether the form ends.
bool next_field(int16_t key, int& first_key) {
    first_key = 0;
    switch (key) {
        case KEY_TAB:
        case KEY_ENTER:
        case KEY_RIGHT:
        case KEY_DOWN:
        case KEY_CTRL_RIGHT:
            if (++fld == ftail) fld = fhead;
            return fhead + 1 == ftail;  // a form of one field ends on them
        case KEY_UP:
        case KEY_SHIFT_TAB:  // the editor returns it only for the key
        case KEY_CTRL_LEFT:
            if (fld == fhead) fld = ftail;
            --fld;
            return moves_end && fhead + 1 == ftail;
        case KEY_CTRL_HOME:
            fld = fhead;
            return moves_end && fhead + 1 == ftail;
        case KEY_CTRL_END:
            fld = ftail - 1;
            return moves_end && fhead + 1 == ftail;
        case KEY_MOUSE: {
            // A click into another field: it is entered as a key would
            // enter it, and the click then puts the cursor where it landed.
            int x = 0;
            if (FIELD* const target = clicked_field(click, &x)) {
                fld = target;
                first_key = KEY_MOUSE;
                return false;
            }
            return click_ends_form(click);
        }
        case KEY_RESIZE:
            return true;
        default:
            return endstroke(key) != 0;
    }
}

}  // namespace

extern "C" int16_t data_entry(FIELD* fldin, int init, int firstfld) {
    // One template at a time: a help routine that started another would
    // leave the running editor without its field.
    if (fldin == nullptr || fld != nullptr) return 0;
    FIELD* const end = ending_of(fldin);
    if (end == fldin) {
        // No field: nothing to show or edit, and stepping back from the
        // ending record would leave the template. It still becomes the
        // template that field_tally and clear_template act on.
        fhead = ftail = fldin;
        return 0;
    }
    insert_line();
    fhead = fldin;
    ftail = end;
    fld = start_field(firstfld);
    if (init != 0) clear_template();
    field_tally();
    int16_t exitcode = 0;
    int first_key = 0;  // KEY_MOUSE: the field was entered by the click read last
    FIELD* edited = nullptr;
    for (bool done = false; !done;) {
        exitcode = visit(first_key);
        edited = fld;
        done = next_field(exitcode, first_key);
    }
    fld = nullptr;
    last_edited = edited;
    return exitcode;
}
