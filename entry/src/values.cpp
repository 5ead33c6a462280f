// Field values for the program around a form: a buffer set from a C
// string, read back without its trailing blanks, and the field a form
// ended in.
#include <climits>
#include <cstring>

#include "fields.hpp"

namespace {

// The field's length: one character per underscore of its whole mask, as
// clear_template counts them.
std::size_t length_of(const FIELD* f) {
    using cellkit::entry::mask_of;
    using cellkit::entry::MaskWalk;
    return static_cast<std::size_t>(MaskWalk(mask_of(f)).positions());
}

}  // namespace

extern "C" {

int field_set(FIELD* f, const char* text) {
    if (f == nullptr || f->fbuff == nullptr) return -1;
    const std::size_t n = length_of(f);
    const std::size_t given = text != nullptr ? std::strlen(text) : 0;
    const std::size_t kept = given < n ? given : n;
    if (text != nullptr && kept != 0) std::memcpy(f->fbuff, text, kept);
    std::memset(f->fbuff + kept, ' ', n - kept);
    f->fbuff[n] = '\0';
    const std::size_t cut = given - kept;
    return cut > INT_MAX ? INT_MAX : static_cast<int>(cut);
}

int field_get(const FIELD* f, char* out, size_t size) {
    if (f == nullptr) return -1;
    const char* const b = f->fbuff != nullptr ? f->fbuff : "";
    std::size_t len = strnlen(b, length_of(f));
    while (len > 0 && b[len - 1] == ' ') --len;
    if (size != 0 && out != nullptr) {
        const std::size_t copied = len < size ? len : size - 1;
        std::memcpy(out, b, copied);
        out[copied] = '\0';
    }
    return static_cast<int>(len);
}

FIELD* last_field(void) { return cellkit::entry::last_edited; }

}  // extern "C"
