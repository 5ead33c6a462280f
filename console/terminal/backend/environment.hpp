// The toolkit's environment variables, all read by one parser: each takes
// its own words and, for a switch, the usual on/off spellings, whatever
// their case; a value it does not know is said in one line on standard
// error and counts as not set.
#pragma once

#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cellkit::console::terminal::environment {

struct Word {
    std::string_view spelling;
    int value;
};

// A switch: 1 on, 0 off.
inline constexpr Word on_off[] = {
    {"on", 1}, {"off", 0}, {"yes", 1}, {"no", 0}, {"true", 1}, {"false", 0}, {"1", 1}, {"0", 0},
};

// CELLKIT_COLOURS: the colours a terminal has, 16 or 24 (bits), in the
// words users give them (a 256-colour terminal shows the 16 exactly).
inline constexpr Word colour_words[] = {
    {"16", 16}, {"256", 16}, {"24bit", 24}, {"truecolor", 24}, {"direct", 24},
};

// CELLKIT_NORMAL_TEXT: 1, the terminal's own colours; 0, exactly. Also a switch.
inline constexpr Word normal_text_words[] = {{"terminal", 1}, {"exact", 0}};

// The value of the word that text spells among words, then among also,
// ignoring ASCII case; nothing when it spells none (an empty text included).
std::optional<int> spelled(std::string_view text, std::span<const Word> words,
                           std::span<const Word> also = {});

// "one of w1, w2, ...": the words, then also, for the line below.
std::string one_of(std::span<const Word> words, std::span<const Word> also = {});

// The value as far as its first `limit` bytes ("..." after them), each
// byte outside printable ASCII as '?', so that nothing in it acts on the
// terminal when it is shown.
std::string shown(std::string_view value, std::size_t limit = 40);

// The line that says a variable's value is not one it knows:
// "cellkit: NAME=VALUE is not KNOWN; using FALLBACK\n". The value is
// shown as far as its first 40 bytes ("..." after them), each byte outside
// printable ASCII as '?', so that nothing in it acts on the terminal.
std::string unknown_value_line(std::string_view name, std::string_view value,
                               std::string_view known, std::string_view fallback);

// Writes that line to standard error (before the terminal is taken, it
// stays on the screen the program gives back).
void report_unknown(std::string_view name, std::string_view value, std::string_view known,
                    std::string_view fallback);

// The variable `name` read with parse (std::string_view to
// std::optional<int>): nothing when it is not set or empty; a value parse
// refuses is reported (report_unknown, `known` saying what it takes) and
// reads as not set.
template <class Parse>
std::optional<int> read_with(const char* name, Parse parse, std::string_view known,
                             std::string_view fallback) {
    const char* s = std::getenv(name);
    if (s == nullptr || *s == '\0') return std::nullopt;
    if (const std::optional<int> v = parse(std::string_view(s))) return v;
    report_unknown(name, s, known, fallback);
    return std::nullopt;
}

// The variable read as one of words, or of also (see spelled).
inline std::optional<int> read(const char* name, std::span<const Word> words,
                               std::span<const Word> also, std::string_view fallback) {
    return read_with(
        name, [words, also](std::string_view s) { return spelled(s, words, also); },
        one_of(words, also), fallback);
}

}  // namespace cellkit::console::terminal::environment
