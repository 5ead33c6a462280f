// Code page 437 alone, for programs written against it: the table of every
// code page's glyphs has it too.
#include <cellkit/codepage.hpp>
#include <cellkit/cp437.hpp>

#include "codepage_glyphs.hpp"
#include "codepage_tables.hpp"

namespace cellkit::cp437 {

constinit const std::array<char32_t, 256> to_unicode =
    codepage::glyphs::of(codepage::tables::cp437);

std::optional<uint8_t> from_unicode(char32_t u) { return codepage::from_unicode(437, u); }

void append_utf8(std::string& out, uint8_t c) { codepage::append_utf8(out, to_unicode[c]); }

}  // namespace cellkit::cp437
