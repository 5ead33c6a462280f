// The code pages' glyph tables, built at compile time from their data, and
// their inverses.
#include <algorithm>
#include <cellkit/codepage.hpp>
#include <utility>

#include "codepage_glyphs.hpp"
#include "codepage_tables.hpp"

namespace cellkit::codepage {

namespace {

// Look-alikes typed for a glyph a code page has: (typed, glyph).
constexpr std::pair<char32_t, char32_t> aliases[] = {
    {0x03B2, 0x00DF},  // Greek beta: ß
    {0x03BC, 0x00B5},  // Greek mu: the micro sign
    {0x2126, 0x03A9},  // the ohm sign: Greek capital omega
    {0x25B6, 0x25BA},  // ▶: ►
    {0x25C0, 0x25C4},  // ◀: ◄
};

using Glyphs = std::array<char32_t, 256>;

// (code point, code) sorted by code point, one code a code point; past the
// used entries, code points no character has.
using Pair = std::pair<char32_t, uint8_t>;
using Inverse = std::array<Pair, 255 + std::size(aliases)>;
constexpr char32_t none = 0xFFFFFFFF;

constexpr Inverse inverse_of(const Glyphs& g) {
    Inverse t{};
    std::size_t n = 0;
    for (int c = 1; c < 256; ++c) t[n++] = {g[static_cast<std::size_t>(c)], uint8_t(c)};
    // Of a character there twice, the higher code comes first and is kept:
    // the one from 0x80 on.
    std::sort(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Pair& a, const Pair& b) {
                  return a.first < b.first || (a.first == b.first && a.second > b.second);
              });
    n = static_cast<std::size_t>(
        std::unique(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n),
                    [](const Pair& a, const Pair& b) { return a.first == b.first; }) -
        t.begin());
    const auto end = t.begin() + static_cast<std::ptrdiff_t>(n);
    const auto code_of = [&](char32_t u) {
        const auto it =
            std::lower_bound(t.begin(), end, Pair{u, 0},
                             [](const Pair& a, const Pair& b) { return a.first < b.first; });
        return it != end && it->first == u ? it->second : uint8_t{0};
    };
    for (const auto& [typed, glyph] : aliases)
        if (code_of(typed) == 0 && code_of(glyph) != 0) t[n++] = {typed, code_of(glyph)};
    for (std::size_t i = n; i < t.size(); ++i) t[i] = {none, 0};
    std::sort(t.begin(), t.end());
    return t;
}

// The UTF-8 of a character: one to four bytes.
struct Encoded {
    std::array<char, 4> bytes{};
    uint8_t size = 0;
};

constexpr Encoded encode(char32_t u) {
    Encoded e;
    const auto put = [&](uint32_t b) { e.bytes[e.size++] = static_cast<char>(b); };
    if (u < 0x80) {
        put(u);
    } else if (u < 0x800) {
        put(0xC0 | (u >> 6));
        put(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        put(0xE0 | (u >> 12));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    } else {
        put(0xF0 | (u >> 18));
        put(0x80 | ((u >> 12) & 0x3F));
        put(0x80 | ((u >> 6) & 0x3F));
        put(0x80 | (u & 0x3F));
    }
    return e;
}

// Code points below this have their code (or 0, none) in a table: Latin,
// Greek and Cyrillic, the letters text is made of, without a search.
constexpr char32_t direct_limit = 0x500;

struct Page {
    int number;
    Glyphs glyphs;
    Inverse inverse;
    std::array<uint8_t, direct_limit> direct;
    std::array<Encoded, 256> text;  // each code as text: ASCII as itself, the rest its glyph
};

constexpr Page page_of(int number, const std::array<char32_t, 128>& high) {
    Page p{number, glyphs::of(high), {}, {}, {}};
    p.inverse = inverse_of(p.glyphs);
    for (const auto& [u, code] : p.inverse)
        if (u < direct_limit) p.direct[u] = code;
    for (std::size_t c = 0; c < 256; ++c)
        p.text[c] = encode(c < 0x80 ? static_cast<char32_t>(c) : p.glyphs[c]);
    return p;
}

constexpr std::array<Page, supported.size()> pages = {
    page_of(437, tables::cp437),
    page_of(850, tables::cp850),
    page_of(852, tables::cp852),
    page_of(866, tables::cp866),
};

const Page& find(int number) {
    for (const Page& p : pages)
        if (p.number == number) return p;
    return pages[0];
}

}  // namespace

bool is_supported(int page) {
    return std::find(supported.begin(), supported.end(), page) != supported.end();
}

std::optional<int> parse(const char* s) {
    if (s == nullptr || *s == '\0') return std::nullopt;
    int n = 0;
    for (const char* p = s; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || p - s >= 4) return std::nullopt;
        n = n * 10 + (*p - '0');
    }
    if (!is_supported(n)) return std::nullopt;
    return n;
}

const std::array<char32_t, 256>& to_unicode(int page) { return find(page).glyphs; }

namespace {

std::optional<uint8_t> code_of(const Page& p, char32_t u) {
    if (u < direct_limit) {
        if (p.direct[u] == 0) return std::nullopt;
        return p.direct[u];
    }
    const auto it = std::lower_bound(p.inverse.begin(), p.inverse.end(), Pair{u, 0});
    if (it == p.inverse.end() || it->first != u) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<uint8_t> from_unicode(int page, char32_t u) { return code_of(find(page), u); }

std::size_t from_utf8(int page, std::string_view utf8, char* out, std::size_t size,
                      std::size_t* unconverted) {
    const Page& p = find(page);
    const std::size_t room = size == 0 ? 0 : size - 1;
    std::size_t n = 0, missing = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) {
        auto code = static_cast<uint8_t>(utf8[i]);
        if (code < 0x80) {
            ++i;
        } else {
            // A character cut by the end is as invalid as one cut by a byte.
            const Utf8 d = decode_utf8(utf8.substr(i));
            i += d.length;
            const auto c = d.status == Utf8::Status::character ? code_of(p, d.u) : std::nullopt;
            if (!c) ++missing;
            code = c.value_or('?');
        }
        if (n < room) out[n] = static_cast<char>(code);
    }
    if (size > 0) out[std::min(n, room)] = '\0';
    if (unconverted != nullptr) *unconverted = missing;
    return n;
}

std::size_t to_utf8(int page, std::string_view text, char* out, std::size_t size) {
    const Page& p = find(page);
    const std::size_t room = size == 0 ? 0 : size - 1;
    std::size_t n = 0, written = 0;
    for (const char c : text) {
        const Encoded& e = p.text[static_cast<uint8_t>(c)];
        if (written == n && n + e.size <= room) {
            // Byte by byte: a call of memcpy costs more than these few.
            for (uint8_t k = 0; k < e.size; ++k) out[n + k] = e.bytes[k];
            written = n + e.size;
        }
        n += e.size;
    }
    if (size > 0) out[written] = '\0';
    return n;
}

void append_utf8(std::string& out, char32_t u) {
    const Encoded e = encode(u);
    out.append(e.bytes.data(), e.size);
}

Utf8 decode_utf8(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b = byte(0);
    std::size_t n = 1;
    uint8_t lo = 0x80, hi = 0xBF;  // the valid range of the second byte
    char32_t u = b;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, u = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, u = b & 0x0Fu;
        if (b == 0xE0) lo = 0xA0;  // overlong
        if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, u = b & 0x07u;
        if (b == 0xF0) lo = 0x90;  // overlong
        if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else if (b >= 0x80) {
        return {Utf8::Status::invalid, 1, 0};
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (k >= s.size()) return {Utf8::Status::cut, k, 0};
        if (byte(k) < (k == 1 ? lo : 0x80) || byte(k) > (k == 1 ? hi : 0xBF))
            return {Utf8::Status::invalid, k, 0};
        u = (u << 6) | (byte(k) & 0x3Fu);
    }
    return {Utf8::Status::character, n, u};
}

}  // namespace cellkit::codepage
