// UTF-8 to the screen's code page and back, for the C++ API's strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cellkit::detail {

// utf8 in the screen's code page; *unconverted, when given, counts the
// characters shown as '?'. Stops at a 0 byte, as the C strings do.
std::string to_screen(std::string_view utf8, std::size_t* unconverted = nullptr);
// Screen text (up to its 0) in UTF-8.
std::string from_screen(const char* text);

}  // namespace cellkit::detail
