// Clicks into a form: which field, and which place in its mask, a click
// lands on, and the clicks beside the fields that end a form.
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
        if (i < 0 ||
            i >= static_cast<int>(strnlen(mask_of(f), static_cast<std::size_t>(line_max()))))
            continue;
        *x = i + 1;
        return f;
    }
    return nullptr;
}

bool click_ends_form(const mouse_event& ev) {
    if (!clicks_end || ev.released != 0 || ev.button != MOUSE_LEFT) return false;
    int x = 0;
    return clicked_field(ev, &x) == nullptr;
}

}  // namespace cellkit::entry

extern "C" int field_clicks_end(int on) {
    const int before = cellkit::entry::clicks_end ? 1 : 0;
    cellkit::entry::clicks_end = on != 0;
    return before;
}

extern "C" int field_last_click(struct mouse_event* ev) {
    using cellkit::entry::click;
    if (ev == nullptr || click.button == 0) return 0;  // every event has a button
    *ev = click;
    return 1;
}
