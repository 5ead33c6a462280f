// UTF-8 to the screen's code page and back, through the console's
// conversions, into strings sized to fit.
#include "text.hpp"

#include <cellkit/console.h>

namespace cellkit::detail {

std::string to_screen(std::string_view utf8, std::size_t* unconverted) {
    const std::string in(utf8.substr(0, utf8.find('\0')));
    std::string out(in.size(), '\0');  // a character is at least a byte
    const std::size_t n = console_from_utf8(out.data(), out.size() + 1, in.c_str(), unconverted);
    out.resize(n);
    return out;
}

std::string from_screen(const char* text) {
    std::string out(console_to_utf8(nullptr, 0, text), '\0');
    console_to_utf8(out.data(), out.size() + 1, text);
    return out;
}

}  // namespace cellkit::detail
