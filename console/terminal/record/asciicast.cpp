// asciicast lines: the header and the events, JSON written by hand so that
// an event needs no heap.
#include "terminal/record/asciicast.hpp"

#include <cstring>

namespace cellkit::console::terminal::asciicast {
namespace {

// Appends the decimal digits of v at out; their count.
std::size_t digits(char* out, uint64_t v) {
    char rev[20];
    std::size_t n = 0;
    do {
        rev[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (std::size_t i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
    return n;
}

constexpr char hex[] = "0123456789abcdef";

// \u00XX or \udcXX for the byte b.
std::size_t escaped(char* out, const char* high, unsigned char b) {
    out[0] = '\\';
    out[1] = 'u';
    out[2] = high[0];
    out[3] = high[1];
    out[4] = hex[b >> 4];
    out[5] = hex[b & 15];
    return 6;
}

// The length of the valid UTF-8 character at p (at most n bytes there),
// or 0 when the bytes there begin no valid character.
std::size_t valid_length(const unsigned char* p, std::size_t n) {
    const unsigned char b = p[0];
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;  // overlong below
        if (b == 0xED) hi = 0x9F;  // surrogates above
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;  // overlong below
        if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (n < len || p[1] < lo || p[1] > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return len;
}

// The JSON string body for the bytes at p: at most max_text of them, cut
// before a character that would not fit whole; *used says how many went.
std::size_t text(char* out, const char* p, std::size_t n, std::size_t* used) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const std::size_t limit = n < max_text ? n : max_text;
    std::size_t at = 0, i = 0;
    while (i < limit) {
        const std::size_t len = valid_length(b + i, n - i);
        if (len == 0) {
            at += escaped(out + at, "dc", b[i]);
            ++i;
            continue;
        }
        if (i + len > limit) break;  // whole at the start of the next line
        const unsigned char c = b[i];
        if (c == '"' || c == '\\') {
            out[at++] = '\\';
            out[at++] = static_cast<char>(c);
        } else if (c == '\n') {
            out[at++] = '\\';
            out[at++] = 'n';
        } else if (c == '\r') {
            out[at++] = '\\';
            out[at++] = 'r';
        } else if (c < 0x20) {
            at += escaped(out + at, "00", c);
        } else {
            for (std::size_t k = 0; k < len; ++k) out[at++] = static_cast<char>(b[i + k]);
        }
        i += len;
    }
    *used = i;
    return at;
}

}  // namespace

std::string header(Size size, std::time_t start, const char* term) {
    char buf[line_room];
    std::string h = "{\"version\": 2, \"width\": ";
    h.append(buf, digits(buf, static_cast<uint64_t>(size.cols)));
    h += ", \"height\": ";
    h.append(buf, digits(buf, static_cast<uint64_t>(size.rows)));
    h += ", \"timestamp\": ";
    h.append(buf, digits(buf, static_cast<uint64_t>(start < 0 ? 0 : start)));
    if (term != nullptr) {
        h += ", \"env\": {\"TERM\": \"";
        for (std::size_t at = 0, n = std::strlen(term); at < n;) {
            std::size_t used = 0;
            h.append(buf, text(buf, term + at, n - at, &used));
            at += used;
        }
        h += "\"}";
    }
    h += "}\n";
    return h;
}

std::size_t event(char* out, int64_t microseconds, char kind, const char* p, std::size_t n,
                  std::size_t* used) {
    std::size_t at = 0;
    out[at++] = '[';
    const auto us = static_cast<uint64_t>(microseconds < 0 ? 0 : microseconds);
    at += digits(out + at, us / 1000000);
    out[at++] = '.';
    char frac[8];
    const std::size_t fn = digits(frac, us % 1000000);
    for (std::size_t i = fn; i < 6; ++i) out[at++] = '0';
    for (std::size_t i = 0; i < fn; ++i) out[at++] = frac[i];
    for (const char c : {',', ' ', '"', kind, '"', ',', ' ', '"'}) out[at++] = c;
    at += text(out + at, p, n, used);
    for (const char c : {'"', ']', '\n'}) out[at++] = c;
    return at;
}

std::size_t size_text(char* out, Size size) {
    std::size_t at = digits(out, static_cast<uint64_t>(size.cols < 0 ? 0 : size.cols));
    out[at++] = 'x';
    at += digits(out + at, static_cast<uint64_t>(size.rows < 0 ? 0 : size.rows));
    return at;
}

}  // namespace cellkit::console::terminal::asciicast
