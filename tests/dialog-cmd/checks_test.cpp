// A masked form's check words read into classes and types, and refused.
#include "checks.hpp"

#include <gtest/gtest.h>

namespace cellkit::dialog_cmd {
namespace {

using Type = CheckRule::Type;
using Order = CheckRule::Order;

// Reads check words with parse_check, which gives either a rule or an error text saying why there
// is none, so the rule is tested before it is used. Words are joined by '+', and a type takes its
// parameters after ':'. check_classes then turns a class word into one class character for each
// position of a field.
TEST(Checks, WordsAndWhatTheySay) {
    // The expected rule for each check. An empty check and a lone '-' both give a rule that asks
    // for nothing, and a type leaves classes empty.
    struct Case {
        const char* check;
        Type type;
        const char* classes;
        bool required;
    } cases[] = {
        {"", Type::none, "", false},
        {"-", Type::none, "", false},
        {"digits", Type::none, "digits", false},
        {"99-aa", Type::none, "", false},  // '-' is no class: refused below, not here
        {"99aaXU_", Type::none, "99aaXU_", false},
        {"required", Type::none, "", true},
        {"digits+required", Type::none, "digits", true},
        {"date", Type::date, "", false},
        {"date:mdy+required", Type::date, "", true},
        {"int", Type::integer, "", false},
        {"int:-5:120", Type::integer, "", false},
        {"decimal:2", Type::decimal, "", false},
        {"decimal:2:0:1000", Type::decimal, "", false},
        {"choice:red|green|blue", Type::choice, "", false},
    };
    for (const Case& c : cases) {
        const ParsedCheck p = parse_check(c.check);
        // Compared as a string_view, since == on two char pointers would compare addresses.
        if (std::string_view(c.check) == "99-aa") {
            EXPECT_FALSE(p.rule) << c.check;
            continue;
        }
        ASSERT_TRUE(p.rule) << c.check << ": " << p.error;
        EXPECT_EQ(p.rule->type, c.type) << c.check;
        EXPECT_EQ(p.rule->classes, c.classes) << c.check;
        EXPECT_EQ(p.rule->required, c.required) << c.check;
    }
    // Copied out of the temporary result, which is gone at the end of the statement.
    const CheckRule range = *parse_check("int:-5:120").rule;
    EXPECT_EQ(range.min, -5);
    EXPECT_EQ(range.max, 120);
    const CheckRule money = *parse_check("decimal:2:0:1000").rule;
    EXPECT_EQ(money.places, 2);
    // The limit is kept as written, not scaled by the two decimal places.
    EXPECT_EQ(money.max, 1000);
    EXPECT_EQ(parse_check("date:ymd").rule->order, Order::ymd);
    // With no order given, the date's order is left to the locale.
    EXPECT_EQ(parse_check("date").rule->order, Order::locale);
    EXPECT_EQ(parse_check("choice:red|green|blue").rule->choices,
              (std::vector<std::string>{"red", "green", "blue"}));
}

TEST(Checks, RefusedWithAReason) {
    // reason is a fragment looked for in the error, so the wording around it may change. A single
    // bound is refused for int and decimal alike, and so is 0 for PLACES. "required+" fails on the
    // empty word after '+', though a wholly empty check is accepted.
    struct Case {
        const char* check;
        const char* reason;
    } cases[] = {
        {"dates", "unknown word"},       {"digits+letters", "two classes"},
        {"date+int", "two types"},       {"digits+date", "a class and a type"},
        {"date:dm", "dmy, mdy or ymd"},  {"int:5", "MIN:MAX"},
        {"int:9:1", "MIN at most MAX"},  {"int:a:b", "MIN:MAX"},
        {"decimal", "PLACES"},           {"decimal:0", "PLACES"},
        {"decimal:2:5", "PLACES"},       {"choice", "choice takes"},
        {"choice:a||b", "empty choice"}, {"required+", "unknown word"},
    };
    for (const Case& c : cases) {
        const ParsedCheck p = parse_check(c.check);
        EXPECT_FALSE(p.rule) << c.check;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.check << ": " << p.error;
    }
}

// A word is repeated to the width asked for, so digits at width 4 gives 9999. A class string is
// not stretched: 9a stays two characters at width 5.
TEST(Checks, ClassWordsFillEveryPosition) {
    EXPECT_EQ(check_classes("digits", 4), "9999");
    EXPECT_EQ(check_classes("upper-alnum", 2), "XX");
    EXPECT_EQ(check_classes("9a", 5), "9a");  // a class string stands as it is
    EXPECT_EQ(check_classes("", 3), "");
}

}  // namespace
}  // namespace cellkit::dialog_cmd
