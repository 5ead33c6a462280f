// The program's calls for the code page: choosing it, and converting text
// between UTF-8 and it.
#include <cellkit/codepage.hpp>
#include <cstring>
#include <string>
#include <string_view>

#include "console_state.hpp"

namespace {

int page() { return cellkit::console::detail::state().frame.codepage; }

// Appends the bytes of one converted character when they fit whole behind
// the `written` bytes of out (size - 1 of them at most); counts them always.
void put(char* out, size_t size, size_t& total, size_t& written, std::string_view bytes) {
    total += bytes.size();
    if (written < total - bytes.size() || size == 0 || total > size - 1) return;
    std::memcpy(out + written, bytes.data(), bytes.size());
    written = total;
}

}  // namespace

extern "C" int console_set_codepage(int codepage) {
    if (!cellkit::codepage::is_supported(codepage)) return 0;
    cellkit::console::detail::state().frame.codepage = static_cast<uint16_t>(codepage);
    return 1;
}

extern "C" int console_codepage(void) { return page(); }

extern "C" size_t console_from_utf8(char* out, size_t size, const char* utf8, size_t* unconverted) {
    size_t total = 0, written = 0, missing = 0;
    std::string_view rest = utf8 == nullptr ? "" : utf8;
    while (!rest.empty()) {
        // A character cut by the end is as invalid as one cut by a byte.
        const auto d = cellkit::codepage::decode_utf8(rest);
        rest.remove_prefix(d.length);
        const bool valid = d.status == cellkit::codepage::Utf8::Status::character;
        const auto code = !valid       ? std::nullopt
                          : d.u < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(d.u))
                                       : cellkit::codepage::from_unicode(page(), d.u);
        if (!code) ++missing;
        const char c = static_cast<char>(code.value_or('?'));
        put(out, size, total, written, {&c, 1});
    }
    if (size > 0) out[written] = '\0';
    if (unconverted != nullptr) *unconverted = missing;
    return total;
}

extern "C" size_t console_to_utf8(char* out, size_t size, const char* text) {
    size_t total = 0, written = 0;
    const auto& glyphs = cellkit::codepage::to_unicode(page());
    std::string bytes;
    for (const char* p = text == nullptr ? "" : text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        bytes.clear();
        cellkit::codepage::append_utf8(bytes, c < 0x80 ? char32_t{c} : glyphs[c]);
        put(out, size, total, written, bytes);
    }
    if (size > 0) out[written] = '\0';
    return total;
}
