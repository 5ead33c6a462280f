// The one parser of the toolkit's environment variables, and the line that
// reports a value it does not know.
#include "terminal/backend/environment.hpp"

#include <unistd.h>

namespace cellkit::console::terminal::environment {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

std::optional<int> spelled(std::string_view text, std::span<const Word> words,
                           std::span<const Word> also) {
    for (const auto list : {words, also})
        for (const Word& w : list)
            if (same_ignoring_case(text, w.spelling)) return w.value;
    return std::nullopt;
}

std::string one_of(std::span<const Word> words, std::span<const Word> also) {
    std::string s = "one of ";
    for (const auto list : {words, also}) {
        for (const Word& w : list) {
            if (s.size() > 7) s += ", ";
            s += w.spelling;
        }
    }
    return s;
}

std::string shown(std::string_view value, std::size_t limit) {
    std::string s;
    for (std::size_t i = 0; i < value.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        s += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (value.size() > limit) s += "...";
    return s;
}

std::string unknown_value_line(std::string_view name, std::string_view value,
                               std::string_view known, std::string_view fallback) {
    std::string line = "cellkit: ";
    line += name;
    line += '=';
    line += shown(value);
    line += " is not ";
    line += known;
    line += "; using ";
    line += fallback;
    line += '\n';
    return line;
}

void report_unknown(std::string_view name, std::string_view value, std::string_view known,
                    std::string_view fallback) {
    const std::string line = unknown_value_line(name, value, known, fallback);
    [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace cellkit::console::terminal::environment
