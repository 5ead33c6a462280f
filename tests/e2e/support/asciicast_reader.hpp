// A reader of the asciicast files the toolkit records, for the tests: the
// header's fields and each event's time, kind and bytes (JSON strings
// decoded, U+DC80..U+DCFF back into the bytes they carry).
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/vterm_screen.hpp"

namespace cellkit::e2e {

struct CastEvent {
    double time = 0;
    char kind = 0;
    std::string bytes;
};

struct Cast {
    std::string header;  // the first line as written
    std::vector<CastEvent> events;
    int bad_lines = 0;  // lines after the header that are no whole event
    // Every byte of the events of this kind, in order.
    std::string all(char kind) const {
        std::string s;
        for (const auto& e : events)
            if (e.kind == kind) s += e.bytes;
        return s;
    }
};

namespace cast_detail {

// The JSON string starting at s[at] (its opening quote), decoded; at moves
// past its closing quote. False when it is not a whole string.
inline bool string_at(std::string_view s, std::size_t& at, std::string& out) {
    if (at >= s.size() || s[at] != '"') return false;
    for (++at; at < s.size(); ++at) {
        const char c = s[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++at >= s.size()) return false;
        switch (s[at]) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case '"':
            case '\\':
            case '/':
                out += s[at];
                break;
            case 'u': {
                if (at + 4 >= s.size()) return false;
                const uint32_t u = static_cast<uint32_t>(
                    std::stoul(std::string(s.substr(at + 1, 4)), nullptr, 16));
                at += 4;
                if (u >= 0xDC80 && u <= 0xDCFF)
                    out += static_cast<char>(u - 0xDC00);  // a byte that was no UTF-8
                else
                    out += utf8(static_cast<char32_t>(u));
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

}  // namespace cast_detail

// The file at path as far as it goes (a file cut short keeps its whole lines).
inline Cast read_cast(const std::string& path) {
    Cast cast;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, cast.header)) return cast;
    while (std::getline(in, line)) {
        // [seconds, "kind", "text"]
        std::istringstream time(line.substr(line.empty() ? 0 : 1));
        CastEvent e;
        std::string kind;
        std::size_t at = line.find(", \"");
        if (line.empty() || line[0] != '[' || !(time >> e.time) || at == std::string::npos) {
            ++cast.bad_lines;
            continue;
        }
        at += 2;
        if (!cast_detail::string_at(line, at, kind) || kind.size() != 1 ||
            line.compare(at, 2, ", ") != 0) {
            ++cast.bad_lines;
            continue;
        }
        at += 2;
        if (!cast_detail::string_at(line, at, e.bytes) || line.substr(at) != "]") {
            ++cast.bad_lines;
            continue;
        }
        e.kind = kind[0];
        cast.events.push_back(std::move(e));
    }
    return cast;
}

}  // namespace cellkit::e2e
