// Exit statuses and the text scripts read from the output.
#include "answer.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace cellkit::dialog_cmd {
namespace {

// Checks the two things a calling script sees: the exit status for each way a box can end, and the
// text printed for the answer. exit_status gets its environment lookup as an argument, so the test
// serves variables from a map and leaves the process's own alone. quoted_tag decides how one tag
// is written, and answer_text joins the tags or fields according to the kind of box.
TEST(Answer, ExitStatusesAndTheVariablesThatChangeThem) {
    std::map<std::string, std::string> env;
    // Null for an unset name, as the standard getenv does. env is held by reference, so assigning
    // it below changes what later calls find.
    const auto getenv = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(exit_status(Ending::ok, getenv), 0);
    EXPECT_EQ(exit_status(Ending::cancel, getenv), 1);
    EXPECT_EQ(exit_status(Ending::esc, getenv), 255);
    EXPECT_EQ(exit_status(Ending::error, getenv), 255);
    env = {
        {"DIALOG_OK", "3"}, {"DIALOG_CANCEL", "-1"}, {"DIALOG_ESC", "x1"}, {"DIALOG_ERROR", "300"}};
    EXPECT_EQ(exit_status(Ending::ok, getenv), 3);
    EXPECT_EQ(exit_status(Ending::cancel, getenv), 255);
    EXPECT_EQ(exit_status(Ending::esc, getenv), 255);  // not a number: ignored
    // A status keeps its low eight bits: 300 - 256 = 44, and -1 became 255 above.
    EXPECT_EQ(exit_status(Ending::error, getenv), 44);
}

TEST(Answer, QuotedTags) {
    // A tag is quoted just when it needs it, and the two styles disagree on when: a'b stays bare
    // in the double style, a"b in the single one. The double style puts a backslash before special
    // characters but not before a space or tab. An empty tag gets quotes in both, or it would
    // vanish from the output.
    struct Case {
        const char* tag;
        const char* doubled;
        const char* single;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"a'b", "a'b", "'a\\'b'"},
        {"", "\"\"", "''"},
        {"a b", "\"a b\"", "'a b'"},
        {"tab\tx", "\"tab\tx\"", "'tab\tx'"},
        {"a\"b", "\"a\\\"b\"", "a\"b"},
        {"x$y", "\"x\\$y\"", "'x$y'"},
        {"a\\b", "\"a\\\\b\"", "'a\\b'"},
        {"a\nb", "\"a\\\nb\"", "'a\nb'"},
        {"a!b%c+d,e-f.g/h:i=j@k_l", "a!b%c+d,e-f.g/h:i=j@k_l", "a!b%c+d,e-f.g/h:i=j@k_l"},
        {"`;&|<>()[]{}*?^~#", "\"\\`\\;\\&\\|\\<\\>\\(\\)\\[\\]\\{\\}\\*\\?\\^\\~\\#\"",
         "'`;&|<>()[]{}*?^~#'"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoted_tag(c.tag, false), c.doubled) << c.tag;
        EXPECT_EQ(quoted_tag(c.tag, true), c.single) << c.tag;
    }
}

TEST(Answer, TextOfEachBox) {
    Request r;
    r.kind = BoxKind::checklist;
    EXPECT_EQ(answer_text(r, {"a", "b c", "d"}), "a \"b c\" d");
    EXPECT_EQ(answer_text(r, {}), "");
    // Stays set for the rest of the test, yet the single answers below come out bare, with no
    // quotes and no newline.
    r.separate_output = true;
    EXPECT_EQ(answer_text(r, {"a", "b c"}), "a\nb c\n");
    for (BoxKind k : {BoxKind::menu, BoxKind::radiolist, BoxKind::inputbox, BoxKind::passwordbox}) {
        r.kind = k;
        EXPECT_EQ(answer_text(r, {"b c"}), "b c");
    }
    r.kind = BoxKind::yesno;
    EXPECT_EQ(answer_text(r, {"ignored"}), "");
    r.kind = BoxKind::form;
    r.fields.resize(3);
    r.fields[0].shown = 20;
    r.fields[1].shown = 0;  // shown, never changed: no line
    r.fields[2].shown = 5;
    // The first field keeps its trailing spaces, the second gives no line, and the empty third
    // still gives one, so lines match the changeable fields in order.
    EXPECT_EQ(answer_text(r, {"joe  ", "fixed", ""}), "joe  \n\n");
    r.kind = BoxKind::maskedform;
    r.fields[1].mask = "(___) ___-____";  // a mask gives the field its width
    EXPECT_EQ(answer_text(r, {"joe", "(912) 345-6789", "x"}), "joe\n(912) 345-6789\nx\n");
}

}  // namespace
}  // namespace cellkit::dialog_cmd
