// The checks a masked form's field may name: position classes for the
// field editor and a type (a date, an integer, a decimal, one of a list,
// required). Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cellkit::dialog_cmd {

// What a check says, words joined with '+' ("digits+required"):
//   "" or "-"        nothing;
//   digits, letters, alnum, upper, upper-letters, upper-alnum
//                    one class for every position (see check_classes);
//   a class string   one class a position (9 a x _ A X U);
//   required         an empty value is refused;
//   date, date:dmy, date:mdy, date:ymd
//                    a date that exists, its parts the mask's groups of
//                    underscores, in the locale's order or the one named;
//   int, int:MIN:MAX an integer, within MIN..MAX when given;
//   decimal:PLACES, decimal:PLACES:MIN:MAX
//                    a number with at most PLACES digits after the point;
//   choice:A|B|...   one of the values listed (F4 opens a menu of them).
// At most one class and one type; a class with a type other than required
// is refused (the type decides what each position takes).
struct CheckRule {
    enum class Type { none, date, integer, decimal, choice } type = Type::none;
    std::string classes;  // a class word or a class string, or ""
    bool required = false;
    enum class Order { locale, dmy, mdy, ymd } order = Order::locale;
    long min = 0, max = 0;  // both 0: no range
    int places = 0;
    std::vector<std::string> choices;
};

// The rule a check names, or the reason it is refused.
struct ParsedCheck {
    std::optional<CheckRule> rule;
    std::string error;
};
ParsedCheck parse_check(std::string_view check);

// The position classes of a class word or string for a field of
// `positions` input positions: a word gives its class in every position, a
// class string stands as it is. "" for none.
std::string check_classes(std::string_view classes, int positions);

}  // namespace cellkit::dialog_cmd
