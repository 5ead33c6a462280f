// The checks a masked form's field may name, as the field editor's position
// classes. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cellkit::dialog_cmd {

// The classes for a field of `positions` input positions that check names:
//   "" or "-"       none (an empty string: any character anywhere);
//   digits          0-9 in every position;
//   letters         letters (the code page's accented ones too);
//   alnum           letters or digits;
//   upper           any character, lower-case letters raised;
//   upper-letters, upper-alnum   letters, letters or digits, raised;
//   a class string  one class a position, as the field editor takes them
//                   (9 a x _ A X U), its last positions any character when
//                   it is shorter than the field.
// Nothing for a check that is none of these.
std::optional<std::string> check_classes(std::string_view check, int positions);

}  // namespace cellkit::dialog_cmd
