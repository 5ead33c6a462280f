// A prompt's \\n sequences, line feeds, tabs and colour codes.
#include "prompt.hpp"

namespace cellkit::dialog_cmd {

std::string prompt_text(std::string_view text, bool cr_wrap, bool colors) {
    static constexpr std::string_view colour_codes = "01234567bBuUrRn";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (colors && c == '\\' && i + 2 < text.size() && text[i + 1] == 'Z' &&
                   colour_codes.find(text[i + 2]) != std::string_view::npos) {
            i += 2;
        } else if (c == '\n') {
            out += cr_wrap ? '\n' : ' ';
        } else if (c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace cellkit::dialog_cmd
