// Check names and class strings made into position classes.
#include "checks.hpp"

#include <array>

namespace cellkit::dialog_cmd {

std::optional<std::string> check_classes(std::string_view check, int positions) {
    struct Named {
        std::string_view name;
        char cls;
    };
    static constexpr std::array<Named, 6> named{{{"digits", '9'},
                                                 {"letters", 'a'},
                                                 {"alnum", 'x'},
                                                 {"upper", 'U'},
                                                 {"upper-letters", 'A'},
                                                 {"upper-alnum", 'X'}}};
    if (check.empty() || check == "-") return std::string();
    const auto n = static_cast<std::size_t>(positions < 0 ? 0 : positions);
    for (const Named& w : named)
        if (check == w.name) return std::string(n, w.cls);
    if (check.find_first_not_of("9axAXU_") != std::string_view::npos) return std::nullopt;
    return std::string(check);
}

}  // namespace cellkit::dialog_cmd
