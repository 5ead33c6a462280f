// Clicks into a form: which field, and which place in its mask, a click lands on.
#include <cstring>

#include "fields.hpp"

namespace cellkit::entry {

FIELD* clicked_field(const mouse_event& ev, int* x) {
    if (fhead == nullptr || ev.released != 0 || ev.button != MOUSE_LEFT) return nullptr;
    int16_t col = 0, row = 0;
    // Inside the top window, where alone fields are drawn: a click on another
    // window or the rest of the screen does nothing.
    if (mouse_window_cell(&ev, &col, &row) == 0) return nullptr;
    for (FIELD* f = fhead; f != ftail; ++f) {
        if (f->frow != row) continue;
        const int i = col - f->fcol;  // from 0
        if (i < 0 || i >= static_cast<int>(strnlen(mask_of(f), line_max))) continue;
        *x = i + 1;
        return f;
    }
    return nullptr;
}

}  // namespace cellkit::entry
