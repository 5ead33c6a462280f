// Field display and the current-field state: showing fields through their
// masks, blanking a template's buffers.
#include <algorithm>
#include <array>

#include "fields.hpp"

namespace cellkit::entry {

namespace {
char empty_text[1] = "";
}  // namespace

int line_max() {
    int cols = SCREEN_COLS;
    console_size(&cols, nullptr);
    return cols - 1;
}

const char* mask_of(const FIELD* f) { return f->fmask != nullptr ? f->fmask : empty_text; }

char* buffer_of(FIELD* f) {
    // A null buffer is read as an empty one; it is never written, since an
    // empty buffer has no position that takes a character.
    return f->fbuff != nullptr ? f->fbuff : empty_text;
}

bool cell_visible(int col, int row) {
    return curr_wnd > 0 && col >= 1 && col <= wkw.wd && row >= 1 && row <= wkw.ht + 2;
}

void disp_from(const FIELD* f, const Place& from) {
    const MaskWalk walk(f, Reach::line);
    std::array<char, line_cap + 1> line{};
    int n = 0;
    for (Place p = from; !walk.past_mask(p); walk.next(p)) {
        char c = *p.m;
        if (MaskWalk::input(p)) {
            // The buffer's zero byte ends it: positions behind it show blanks
            // and the walk never reads past it.
            const char b = walk.holds(p) ? *p.b : ' ';
            c = (f->fhide != 0 && b != ' ') ? '*' : b;
        }
        line[static_cast<std::size_t>(n++)] = c;
    }
    // Only the cells inside the top window are drawn: what writeline would
    // put past the window's sides lands on other windows or the screen.
    const int row = f->frow;
    int col = f->fcol + from.x - 1;
    int first = 0;
    if (col < 1) {
        first = 1 - col;
        col = 1;
    }
    if (!cell_visible(col, row)) return;
    const int last = std::min(n, first + wkw.wd - col + 1);
    if (last <= first) return;
    line[static_cast<std::size_t>(last)] = '\0';
    writeline(static_cast<int16_t>(col), static_cast<int16_t>(row), line.data() + first);
}

void disp_field(FIELD* f, const char* bf, const char* msk) {
    // msk is the fx-th mask character; the display only reads the buffer.
    disp_from(f, {f->fx, msk, const_cast<char*>(bf)});
}

void data_value(FIELD* f) {
    gotoxy(f->fcol, f->frow);
    f->fx = 1;
    disp_field(f, buffer_of(f), mask_of(f));
}

}  // namespace cellkit::entry

using namespace cellkit::entry;

extern "C" {

void field_tally(void) {
    if (fhead == nullptr) return;
    for (FIELD* f = fhead; f != ftail; ++f) data_value(f);
}

void clear_template(void) {
    if (fhead == nullptr) return;
    for (FIELD* f = fhead; f != ftail; ++f) {
        if (f->fbuff == nullptr) continue;
        const MaskWalk walk(f, Reach::whole);
        Place p = walk.start();
        for (; !walk.past_mask(p); walk.next(p))
            if (MaskWalk::input(p)) *p.b = ' ';
        *p.b = '\0';
    }
    field_tally();
}

}  // extern "C"
