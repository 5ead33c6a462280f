// Per-field styles: installing them, and the visit of a field in its own
// colours and insert mode with its enter and leave routines.
#include "styles.hpp"

namespace cellkit::entry {

const FIELD_STYLE* style_of(const FIELD* f) {
    if (f == nullptr) return nullptr;
    for (const FIELD_STYLE* s = styles; s != nullptr && s->field != nullptr; ++s)
        if (s->field == f) return s;
    return nullptr;
}

}  // namespace cellkit::entry

extern "C" int field_styles(const FIELD_STYLE* list) {
    using namespace cellkit::entry;
    for (const FIELD_STYLE* s = list; s != nullptr && s->field != nullptr; ++s)
        if (s->insert != FIELD_INSERT_GLOBAL && s->insert != FIELD_INSERT_ON &&
            s->insert != FIELD_INSERT_OFF)
            return -1;
    styles = list;
    return 0;
}

extern "C" const FIELD_STYLE* field_styles_in_force(void) { return cellkit::entry::styles; }
