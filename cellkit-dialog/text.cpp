// Script text to screen text and back.
#include "text.hpp"

#include <cellkit/console.h>

namespace cellkit::dialog_cmd {

std::string to_screen(std::string_view utf8) {
    const std::string z(utf8);
    std::string out(console_from_utf8(nullptr, 0, z.c_str(), nullptr) + 1, '\0');
    out.resize(console_from_utf8(out.data(), out.size(), z.c_str(), nullptr));
    return out;
}

std::string from_screen(std::string_view text) {
    const std::string z(text);
    std::string out(console_to_utf8(nullptr, 0, z.c_str()) + 1, '\0');
    out.resize(console_to_utf8(out.data(), out.size(), z.c_str()));
    return out;
}

}  // namespace cellkit::dialog_cmd
