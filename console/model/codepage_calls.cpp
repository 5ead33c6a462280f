// The program's calls for the code page: choosing it, and converting text
// between UTF-8 and it.
#include <cellkit/codepage.hpp>

#include "console_state.hpp"

namespace {

int page() { return cellkit::console::detail::state().frame.codepage; }

}  // namespace

extern "C" int console_set_codepage(int codepage) {
    if (!cellkit::codepage::is_supported(codepage)) return 0;
    cellkit::console::detail::state().frame.codepage = static_cast<uint16_t>(codepage);
    return 1;
}

extern "C" int console_codepage(void) { return page(); }

extern "C" size_t console_from_utf8(char* out, size_t size, const char* utf8, size_t* unconverted) {
    return cellkit::codepage::from_utf8(page(), utf8 == nullptr ? "" : utf8, out, size,
                                        unconverted);
}

extern "C" size_t console_to_utf8(char* out, size_t size, const char* text) {
    return cellkit::codepage::to_utf8(page(), text == nullptr ? "" : text, out, size);
}
