// The terminal backend's settings, read from the environment.
#include "terminal/backend/settings.hpp"

#include <unistd.h>

#include <algorithm>
#include <cellkit/codepage.hpp>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/backend/environment.hpp"
#include "terminal/input/mouse_policy.hpp"
#include "terminal/output/colour_depth.hpp"
#include "terminal/record/recorder.hpp"
#include "terminal/tty/tty.hpp"

namespace cellkit::console::terminal {
namespace {

// Every variable below is read once, as the backend is made, before the
// terminal is taken: a value one does not know is said on standard error
// (environment.hpp) and the line stays on the screen the program gives back.

// Milliseconds, up to 10 s (a longer one is 10 s).
std::optional<int> milliseconds(std::string_view s) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::min(std::atoi(std::string(s).c_str()), 10000);
}

int esc_delay_from_environment() {
    return environment::read_with("ESCDELAY", milliseconds, "a number of milliseconds", "50")
        .value_or(50);
}

std::optional<Colours> colours_from_environment() {
    const auto v = environment::read("CELLKIT_COLOURS", environment::colour_words, {},
                                     "what the terminal says of itself");
    if (!v) return std::nullopt;
    return *v == 24 ? Colours::rgb : Colours::ansi16;
}

bool normal_text_in_terminal_colours() {
    return environment::read("CELLKIT_NORMAL_TEXT", environment::normal_text_words,
                             environment::on_off, "exact")
               .value_or(0) != 0;
}

// st (TERM st, st-256color, and stterm-256color as Debian names it)
// reports the mouse in the SGR form we ask for, never in the older one.
KeyModes modes_from_environment() {
    const char* term = std::getenv("TERM");
    KeyModes m;
    m.sgr_mouse_only =
        term != nullptr && (std::strcmp(term, "st") == 0 || std::strncmp(term, "st-", 3) == 0 ||
                            std::strncmp(term, "stterm", 6) == 0);
    return m;
}

RenderOptions options_from_environment() {
    RenderOptions o;
    o.colours = colours_for(std::getenv("COLORTERM"), colours_from_environment(),
                            std::getenv("STY") != nullptr, tty::linux_console());
    o.normal_in_terminal_colours = normal_text_in_terminal_colours();
    o.cursor_shape = !tty::linux_console();
    // GNU screen sets STY; it erases in the pen's background only with `bce
    // on`, which is off by default (tmux, which sets TMUX, always does).
    o.erase_in_background = std::getenv("STY") == nullptr || std::getenv("TMUX") != nullptr;
    return o;
}

}  // namespace

Settings settings_from_environment() {
    Settings s;
    s.esc_delay_ms = esc_delay_from_environment();
    s.key_modes = modes_from_environment();
    s.options = options_from_environment();
    s.mouse_allowed =
        mouse_allowed(environment::read("CELLKIT_MOUSE", environment::on_off, {}, "the default"),
                      std::getenv("STY") != nullptr);
    return s;
}

void refuse_unknown_codepage() {
    environment::read_with(
        "CELLKIT_CODEPAGE",
        [](std::string_view s) { return codepage::parse(std::string(s).c_str()); },
        "one of 437, 850, 852, 866", "437");
}

void record_from_environment() {
    const char* path = std::getenv("CELLKIT_RECORD");
    if (path == nullptr || *path == '\0' || recorder::recording()) return;
    if (const int error = recorder::start(path, false)) {
        const std::string line = "cellkit: CELLKIT_RECORD=" + environment::shown(path, 4096) +
                                 ": " + recorder::why(error) + "; the program runs unrecorded\n";
        [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, line.data(), line.size());
    }
}

}  // namespace cellkit::console::terminal
