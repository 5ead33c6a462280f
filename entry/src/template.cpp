// Field display and the current-field state: showing fields through their
// masks, blanking a template's buffers.
#include <algorithm>
#include <array>

#include "fields.hpp"

namespace cellkit::entry {

namespace {
char empty_text[1] = "";
}  // namespace

const char* mask_of(const FIELD* f) { return f->fmask != nullptr ? f->fmask : empty_text; }

char* buffer_of(FIELD* f) {
    // A null buffer is read as an empty one; it is never written, since an
    // empty buffer has no position that takes a character.
    return f->fbuff != nullptr ? f->fbuff : empty_text;
}

bool cell_visible(int col, int row) {
    return curr_wnd > 0 && col >= 1 && col <= wkw.wd && row >= 1 && row <= wkw.ht + 2;
}

void disp_field(FIELD* f, const char* bf, const char* msk) {
    const int start = f->fx;  // msk is the fx-th mask character
    std::array<char, line_max + 1> line{};
    int n = 0;
    for (const char* m = msk; *m != '\0' && start + n <= line_max; ++m) {
        char c = *m;
        if (c == '_') {
            // The buffer's zero byte ends it: positions behind it show blanks
            // and the walk never reads past it.
            char b = ' ';
            if (*bf != '\0') b = *bf++;
            c = (f->fhide != 0 && b != ' ') ? '*' : b;
        }
        line[static_cast<std::size_t>(n++)] = c;
    }
    // Only the cells inside the top window are drawn: what writeline would
    // put past the window's sides lands on other windows or the screen.
    const int row = f->frow;
    int col = f->fcol + start - 1;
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
        char* b = f->fbuff;
        for (const char* m = mask_of(f); *m != '\0'; ++m)
            if (*m == '_') *b++ = ' ';
        *b = '\0';
    }
    field_tally();
}

}  // extern "C"
