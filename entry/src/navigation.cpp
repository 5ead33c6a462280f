// Running a template: the start field, the visit of each field in the
// highlight colours, and the choice of the next field from the key that
// ended its editing.
#include "fields.hpp"

using namespace cellkit::entry;

namespace {

enum : int { highlight_fg = 0, highlight_bg = 15, normal_fg = 15, normal_bg = 0 };

}  // namespace

extern "C" int16_t data_entry(FIELD* fldin, int init, int firstfld) {
    // One template at a time: a help routine that started another would
    // leave the running editor without its field.
    if (fldin == nullptr || fld != nullptr) return 0;
    FIELD* end = fldin;
    while (end->frow != 0) ++end;
    if (end == fldin) {
        // No field: nothing to show or edit, and stepping back from the
        // ending record would leave the template. It still becomes the
        // template that field_tally and clear_template act on.
        fhead = ftail = fldin;
        return 0;
    }
    int16_t exitcode = 0;
    int done = 0;
    int first_key = 0;  // KEY_MOUSE: the field was entered by the click read last
    FIELD* edited = nullptr;
    insert_line();
    fhead = fld = fldin;
    ftail = end;
    if (firstfld == 0) firstfld = 1;  // 0 names no field: the first is what a caller means
    if (firstfld < 0) firstfld = -1;  // any negative number means the last field; no underflow
    while (firstfld-- != 0 && fld != ftail) ++fld;
    --fld;
    if (init != 0) clear_template();
    field_tally();
    while (done == 0) {
        textcolor(highlight_fg);
        textbackground(highlight_bg);
        data_value(fld);  // also puts the cursor on the field and fx at 1
        exitcode = read_field(first_key);
        edited = fld;
        first_key = 0;
        textcolor(normal_fg);
        textbackground(normal_bg);
        data_value(fld);
        switch (exitcode) {
            case KEY_TAB:
            case KEY_ENTER:
            case KEY_RIGHT:
            case KEY_DOWN:
            case KEY_CTRL_RIGHT:
                done = (fhead + 1 == ftail) ? 1 : 0;
                if (++fld == ftail) fld = fhead;
                break;
            case KEY_UP:
            case KEY_SHIFT_TAB:  // the editor returns it only for the key
            case KEY_CTRL_LEFT:
                if (fld == fhead) fld = ftail;
                --fld;
                break;
            case KEY_CTRL_HOME:
                fld = fhead;
                break;
            case KEY_CTRL_END:
                fld = ftail - 1;
                break;
            case KEY_MOUSE: {
                // A click into another field: it is entered as a key would
                // enter it, and the click then puts the cursor where it landed.
                int x = 0;
                if (FIELD* const target = clicked_field(click, &x)) {
                    fld = target;
                    first_key = KEY_MOUSE;
                }
                break;
            }
            default:
                done = endstroke(exitcode);
                break;
        }
    }
    fld = nullptr;
    last_edited = edited;
    return exitcode;
}
