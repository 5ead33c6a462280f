// The texts of a script as the boxes take them: UTF-8 into the screen's
// code page and back.
#pragma once

#include <string>
#include <string_view>

namespace cellkit::dialog_cmd {

// UTF-8 into the screen's code page ('?' for what it lacks), and back.
std::string to_screen(std::string_view utf8);
std::string from_screen(std::string_view text);

}  // namespace cellkit::dialog_cmd
