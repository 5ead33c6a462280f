// The command line read into requests, and the command lines refused.
#include "options.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace cellkit::dialog_cmd {
namespace {

// Gives parse_command_line() lists of words and checks the Request it fills in or the refusal it
// returns. The lists hold the arguments alone, with no program name in front. Tests of accepted
// lines go through run(), which calls parse(), expects the run action and hands on the request;
// tests of the action itself call parse() and look at what came back.
Parsed parse(std::initializer_list<const char*> args) {
    const std::vector<const char*> v(args);
    return parse_command_line(v);
}

Request run(std::initializer_list<const char*> args) {
    Parsed p = parse(args);
    // A check that does not stop the test, as gtest's ASSERT macros need a function returning
    // void. After a failure the caller goes on with whatever request the parser left, and the
    // parser's message is printed.
    EXPECT_EQ(p.action, Parsed::Action::run) << p.error;
    return p.request;
}

TEST(Options, CommonOptionsBeforeAndAfterTheBox) {
    const Request r = run({"--title", "T", "--backtitle", "B", "--clear", "--defaultno", "--yesno",
                           "Sure?", "8", "40", "--yes-label", "Go", "--no-button", "Stop"});
    EXPECT_EQ(r.kind, BoxKind::yesno);
    EXPECT_EQ(r.text, "Sure?");
    EXPECT_EQ(r.height, 8);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.title, "T");
    EXPECT_EQ(r.backtitle, "B");
    EXPECT_TRUE(r.clear);
    EXPECT_TRUE(r.defaultno);
    EXPECT_EQ(r.yes_label, "Go");
    EXPECT_EQ(r.no_label, "Stop");
    // No option here names the OK label, so it keeps its default.
    EXPECT_EQ(r.ok_label, "OK");
}

TEST(Options, WhereTheAnswerGoes) {
    EXPECT_EQ(run({"--msgbox", "m", "0", "0"}).output_fd, 2);
    EXPECT_EQ(run({"--stdout", "--msgbox", "m", "0", "0"}).output_fd, 1);
    // With both options in this order the answer goes to 2, which is also where it goes when
    // neither is given.
    EXPECT_EQ(run({"--stdout", "--stderr", "--msgbox", "m", "0", "0"}).output_fd, 2);
    EXPECT_EQ(run({"--output-fd", "7", "--msgbox", "m", "0", "0"}).output_fd, 7);
    EXPECT_EQ(parse({"--output-fd", "x", "--msgbox", "m", "0", "0"}).action, Parsed::Action::error);
}

TEST(Options, Sleep) {
    EXPECT_EQ(run({"--msgbox", "m", "0", "0"}).sleep_seconds, 0);
    EXPECT_EQ(run({"--sleep", "3", "--infobox", "m", "0", "0"}).sleep_seconds, 3);
    // A negative number of seconds is refused, though a box's size may be negative.
    EXPECT_EQ(parse({"--sleep", "-1", "--infobox", "m", "0", "0"}).action, Parsed::Action::error);
    EXPECT_EQ(parse({"--sleep", "soon", "--infobox", "m", "0", "0"}).action, Parsed::Action::error);
}

TEST(Options, SizesMayBeZeroOrNegative) {
    // The -1 starts with a dash and must still be read as the width, not refused as an unknown
    // option.
    const Request r = run({"--menu", "m", "0", "-1", "0"});
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(r.width, -1);
    EXPECT_EQ(r.list_height, 0);
    EXPECT_TRUE(r.items.empty());
}

TEST(Options, OptionalArguments) {
    // init tells a missing start value from one that was given, so it is tested for presence
    // before its text matters.
    EXPECT_FALSE(run({"--inputbox", "Name", "0", "0"}).init);
    EXPECT_EQ(run({"--inputbox", "Name", "0", "0", "joe"}).init, "joe");
    // A common option after the sizes is an option, not the start value.
    const Request r = run({"--inputbox", "Name", "0", "0", "--stdout"});
    EXPECT_FALSE(r.init);
    EXPECT_EQ(r.output_fd, 1);
    // The word after the sizes is optional, but once it is there it has to be a number: lots is
    // refused, not passed over.
    EXPECT_EQ(run({"--gauge", "Copying", "6", "50", "30"}).percent, 30);
    EXPECT_EQ(parse({"--gauge", "Copying", "6", "50", "lots"}).action, Parsed::Action::error);
}

TEST(Options, ListItemsRunToTheNextCommonOption) {
    // A checklist item takes three words, so the six after the list height make two items.
    // --separate-output ends the list because it is a known option; otherwise it would be read as
    // a third tag.
    const Request r = run({"--checklist", "Pick", "0", "0", "0", "a", "Apple", "on", "b", "Banana",
                           "off", "--separate-output"});
    // Stops the test on a wrong count, since the lines below index the items.
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].tag, "a");
    EXPECT_EQ(r.items[0].text, "Apple");
    EXPECT_TRUE(r.items[0].on);
    EXPECT_FALSE(r.items[1].on);
    EXPECT_TRUE(r.separate_output);
    // A tag that looks like an option but is none is a tag.
    EXPECT_EQ(run({"--menu", "m", "0", "0", "0", "--x", "X"}).items.at(0).tag, "--x");
}

TEST(Options, ARadioListHasOneChoiceAtMost) {
    // Both a and b are marked on, and the later mark is the one kept. ON in capitals counts as on,
    // or a would have stayed chosen.
    const Request r = run(
        {"--radiolist", "Pick", "0", "0", "0", "a", "A", "on", "b", "B", "ON", "c", "C", "off"});
    ASSERT_EQ(r.items.size(), 3u);
    EXPECT_FALSE(r.items[0].on);
    EXPECT_TRUE(r.items[1].on);
    EXPECT_FALSE(r.items[2].on);
}

TEST(Options, FormFields) {
    // Nine words make a field of a mixed form: the label, its row and column, the value, its row
    // and column, the width shown, the length, and a type where 0 is normal, 1 hidden and 2
    // read-only. The 27 words after the sizes make three fields.
    const Request r =
        run({"--mixedform", "Who", "0", "0",    "0", "Name:", "1",  "1", "joe", "1", "10",
             "20",          "0",   "0", "PIN:", "2", "1",     "",   "2", "10",  "4", "4",
             "1",           "Id:", "3", "1",    "7", "3",     "10", "5", "0",   "2"});
    ASSERT_EQ(r.fields.size(), 3u);
    const FormField& name = r.fields[0];
    EXPECT_EQ(name.label, "Name:");
    EXPECT_EQ(name.label_row, 1);
    EXPECT_EQ(name.label_col, 1);
    EXPECT_EQ(name.value, "joe");
    EXPECT_EQ(name.row, 1);
    EXPECT_EQ(name.col, 10);
    EXPECT_EQ(name.shown, 20);
    EXPECT_EQ(name.length, 0);
    EXPECT_EQ(name.kind, FieldKind::normal);
    EXPECT_EQ(r.fields[1].kind, FieldKind::hidden);
    EXPECT_EQ(r.fields[2].kind, FieldKind::read_only);
    // A password form takes eight words to a field, with no type among them, and its field is
    // hidden all the same.
    EXPECT_EQ(run({"--passwordform", "p", "0", "0", "0", "Pw", "1", "1", "", "1", "5", "8", "0"})
                  .fields.at(0)
                  .kind,
              FieldKind::hidden);
    // Eleven words make a field of a masked form, the last two being the mask and the check.
    const Request m = run({"--maskedform", "Call", "0", "0", "0", "Phone:", "1", "1", "", "1", "8",
                           "0", "0", "0", "(___) ___-____", "digits"});
    ASSERT_EQ(m.fields.size(), 1u);
    EXPECT_EQ(m.fields[0].mask, "(___) ___-____");
    EXPECT_EQ(m.fields[0].check, "digits");
}

// Each command line here is refused with a message that names what is
// wrong (a word of it given as `names`).
TEST(Options, RefusedCommandLines) {
    // An item with its tag but no text is cut short, and a form's label row of -1 is refused
    // although a box's width of -1 is accepted.
    struct Case {
        std::vector<const char*> args;
        const char* names;
    } cases[] = {
        {{}, "no box"},
        {{"--title", "x"}, "no box"},
        {{"--title"}, "--title"},
        {{"--frobnicate", "--msgbox", "m", "0", "0"}, "--frobnicate"},
        {{"--help-button", "--msgbox", "m", "0", "0"}, "--help-button"},
        {{"--msgbox", "m", "0", "0", "--and-widget", "--msgbox", "n", "0", "0"}, "--and-widget"},
        {{"--msgbox", "m", "0", "0", "--msgbox", "n", "0", "0"}, "one box"},
        {{"--msgbox", "m", "0"}, "--msgbox"},
        {{"--msgbox", "m", "tall", "40"}, "height"},
        {{"--msgbox", "m", "10", "4x"}, "width"},
        {{"--menu", "m", "0", "0"}, "--menu"},
        {{"--menu", "m", "0", "0", "0", "a"}, "cut short"},
        {{"--checklist", "m", "0", "0", "0", "a", "A", "maybe"}, "maybe"},
        {{"--form", "f", "0", "0", "0", "L", "1", "1", "v", "1", "5", "ten", "0"}, "flen"},
        {{"--form", "f", "0", "0", "0", "L", "-1", "1", "v", "1", "5", "10", "0"}, "negative"},
        {{"--mixedform", "f", "0", "0", "0", "L", "1", "1", "v", "1", "5", "10", "0", "4"},
         "itype"},
        {{"--msgbox", "m", "0", "0", "stray"}, "stray"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_command_line(c.args);
        EXPECT_EQ(p.action, Parsed::Action::error) << c.names;
        // The word need only stand somewhere in the message, so the rest of the wording may change
        // without breaking the test.
        EXPECT_NE(p.error.find(c.names), std::string::npos) << p.error;
    }
}

TEST(Options, HelpAndVersion) {
    // These are accepted without a box, unlike a lone --title.
    EXPECT_EQ(parse({"--help"}).action, Parsed::Action::help);
    EXPECT_EQ(parse({"--version"}).action, Parsed::Action::version);
    EXPECT_EQ(parse({"--print-version"}).action, Parsed::Action::version);
}

}  // namespace
}  // namespace cellkit::dialog_cmd
