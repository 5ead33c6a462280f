// Check words read into a rule; class words made into position classes.
#include "checks.hpp"

#include <array>
#include <charconv>

namespace cellkit::dialog_cmd {
namespace {

// Reads a field's check into a CheckRule, or into a reason for refusing it. parse_check cuts the
// check at each '+' and hands the pieces to word, which fills one shared rule, so a second class
// or type is noticed by what an earlier piece has set. The rule is handed out only once the whole
// check has passed. check_classes is a separate later step, since it needs the field's number of
// positions.
struct Named {
    std::string_view name;
    char cls;
};
constexpr std::array<Named, 6> class_words{{{"digits", '9'},
                                            {"letters", 'a'},
                                            {"alnum", 'x'},
                                            {"upper", 'U'},
                                            {"upper-letters", 'A'},
                                            {"upper-alnum", 'X'}}};

bool is_class(std::string_view w) {
    for (const Named& n : class_words)
        if (w == n.name) return true;
    // An empty word is no class, so a stray '+' as in digits+ ends in an error instead of being
    // skipped.
    return !w.empty() && w.find_first_not_of("9axAXU_") == std::string_view::npos;
}

bool number(std::string_view s, long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be the number. For 12x the result is false although out already holds
    // 12, so a caller must drop the rule on failure.
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
}

// The parts of w after its name, split at ':'.
std::vector<std::string_view> arguments(std::string_view w) {
    std::vector<std::string_view> out;
    auto at = w.find(':');
    // int:1:9 gives 1 and 9, plain int gives nothing, and int: gives one empty argument, which
    // number then refuses.
    while (at != std::string_view::npos) {
        w.remove_prefix(at + 1);
        at = w.find(':');
        out.push_back(w.substr(0, at));
    }
    return out;
}

std::string_view name_of(std::string_view w) { return w.substr(0, w.find(':')); }

// One word of a check into rule; an error, or "".
std::string word(std::string_view w, CheckRule& rule) {
    if (w == "required") {
        rule.required = true;
        return {};
    }
    if (is_class(w)) {
        // Empty means not set yet, which works because is_class refuses an empty word.
        if (!rule.classes.empty()) return "two classes";
        rule.classes = std::string(w);
        return {};
    }
    // Whatever is neither required nor a class counts as a type from here on, so even an unknown
    // word after a type is reported as two types.
    if (rule.type != CheckRule::Type::none) return "two types";
    const std::string_view name = name_of(w);
    const std::vector<std::string_view> args = arguments(w);
    if (name == "date") {
        rule.type = CheckRule::Type::date;
        if (args.empty()) return {};
        if (args.size() > 1) return "date takes one order";
        static constexpr std::array<std::pair<std::string_view, CheckRule::Order>, 3> orders{
            {{"dmy", CheckRule::Order::dmy},
             {"mdy", CheckRule::Order::mdy},
             {"ymd", CheckRule::Order::ymd}}};
        for (const auto& [n, order] : orders)
            if (args[0] == n) {
                rule.order = order;
                return {};
            }
        return "a date's order is dmy, mdy or ymd";
    }
    if (name == "int") {
        rule.type = CheckRule::Type::integer;
        if (args.empty()) return {};
        // The tests run left to right, so the limits are compared only after both were read:
        // int:5:5 passes, int:9:1 does not. int:0:0 leaves the same rule as plain int.
        if (args.size() != 2 || !number(args[0], rule.min) || !number(args[1], rule.max) ||
            rule.min > rule.max)
            return "int takes MIN:MAX, MIN at most MAX";
        return {};
    }
    if (name == "decimal") {
        rule.type = CheckRule::Type::decimal;
        long places = 0;
        // Two arguments are refused, since decimal:2:10 would give a minimum without a maximum.
        if ((args.size() != 1 && args.size() != 3) || !number(args[0], places) || places < 1 ||
            places > 9)
            return "decimal takes PLACES (1 to 9), then MIN:MAX if it likes";
        rule.places = static_cast<int>(places);
        if (args.size() == 3 &&
            (!number(args[1], rule.min) || !number(args[2], rule.max) || rule.min > rule.max))
            return "decimal's MIN:MAX must be numbers, MIN at most MAX";
        return {};
    }
    if (name == "choice") {
        rule.type = CheckRule::Type::choice;
        // The list is taken whole after the first ':' instead of through arguments, so values may
        // hold colons: choice:8:30|9:45 gives 8:30 and 9:45. A '+' cannot appear in a value, as
        // parse_check has already split there.
        std::string_view list =
            w.substr(w.find(':') == std::string_view::npos ? w.size() : w.find(':') + 1);
        while (!list.empty()) {
            const auto bar = list.find('|');
            rule.choices.emplace_back(list.substr(0, bar));
            // A||B is refused here, but a bar at the very end just ends the loop, so A| gives the
            // single value A.
            if (rule.choices.back().empty()) return "an empty choice";
            list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
        }
        if (rule.choices.empty()) return "choice takes its values, as choice:A|B";
        return {};
    }
    return "unknown word \"" + std::string(w) + "\"";
}

}  // namespace

ParsedCheck parse_check(std::string_view check) {
    ParsedCheck out;
    CheckRule rule;
    if (!check.empty() && check != "-") {
        while (true) {
            const auto plus = check.find('+');
            const std::string error = word(check.substr(0, plus), rule);
            if (!error.empty()) {
                out.error = error;
                return out;
            }
            if (plus == std::string_view::npos) break;
            check.remove_prefix(plus + 1);
        }
    }
    // Tested after the loop so that the order of the words does not matter. required sets a flag
    // and no type, so it goes with either.
    if (!rule.classes.empty() && rule.type != CheckRule::Type::none) {
        out.error = "a class and a type together (the type decides what each position takes)";
        return out;
    }
    out.rule = std::move(rule);
    return out;
}

std::string check_classes(std::string_view classes, int positions) {
    const auto n = static_cast<std::size_t>(positions < 0 ? 0 : positions);
    for (const Named& w : class_words)
        if (classes == w.name) return std::string(n, w.cls);
    // Only a class word is stretched, digits over 4 positions giving 9999. A class string is not
    // fitted to positions: 9a stays two characters long.
    return std::string(classes);
}

}  // namespace cellkit::dialog_cmd
