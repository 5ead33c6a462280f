// The per-field styles in force (field_styles) and the look-up of a field's
// record; the array lives with the library's state (state.cpp).
#pragma once

#include <cellkit/entry.h>

namespace cellkit::entry {

extern const FIELD_STYLE* styles;

// The first record of the styles in force that names f, or null.
const FIELD_STYLE* style_of(const FIELD* f);

}  // namespace cellkit::entry
