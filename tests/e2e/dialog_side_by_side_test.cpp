// The same shell scripts run with DIALOG set to Debian's dialog and to
// cellkit-dialog, in a pseudo-terminal, with the same keys: each must write
// the same answer and end with the same status.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;
namespace keys = cellkit::e2e::keys;

constexpr const char* peer = "/usr/bin/dialog";

// Keys sent once the screen shows `wait_for` (UTF-8).
struct Step {
    std::string wait_for;
    std::string keys;
};

struct Script {
    const char* name;
    // Run by sh with DIALOG, ANSWER and STATUS set: it writes the answer
    // to $ANSWER and the status to $STATUS.
    std::string text;
    std::vector<Step> steps;
    std::vector<std::string> env = {};
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

struct Result {
    std::string answer, status, screen;
    bool shown = true;  // every step's text appeared
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the terminal sends for keys written as keys:: has them: the arrows
// (and Home and End) as SS3 sequences once the program has switched the cursor keys to
// application mode (dialog does, the toolkit does not).
std::string as_typed(const PtyProgram& p, std::string keys) {
    if (!p.screen().application_cursor_keys()) return keys;
    for (std::size_t at = keys.find("\x1b["); at != std::string::npos;
         at = keys.find("\x1b[", at + 1))
        if (at + 2 < keys.size() &&
            std::string_view("ABCDHF").find(keys[at + 2]) != std::string_view::npos)
            keys[at + 1] = 'O';
    return keys;
}

Result run(const Script& script, const std::string& dialog) {
    char dir_template[] = "/tmp/cellkit-side-by-side-XXXXXX";
    const std::filesystem::path dir = mkdtemp(dir_template);
    PtyOptions options;
    options.args = {"-c", script.text};
    options.env = script.env;
    options.env.push_back("DIALOG=" + dialog);
    options.env.push_back("ANSWER=" + (dir / "answer").string());
    options.env.push_back("STATUS=" + (dir / "status").string());
    Result r;
    {
        PtyProgram p("/bin/sh", options);
        for (const Step& step : script.steps) {
            if (!p.wait_for_text_anywhere(step.wait_for)) {
                r.shown = false;
                break;
            }
            p.settle(50, 500);
            p.send(as_typed(p, step.keys));
        }
        p.exit_status(10000);
        r.screen = p.screen_text();
    }
    r.answer = slurp(dir / "answer");
    r.status = slurp(dir / "status");
    std::filesystem::remove_all(dir);
    return r;
}

// The answer in the error output, the status after it.
std::string to_stderr(const std::string& args) {
    return "\"$DIALOG\" " + args + " 2>\"$ANSWER\"; echo $? >\"$STATUS\"";
}
// The answer on standard output, taken by the shell as $(...) takes it.
std::string to_stdout(const std::string& args) {
    return "a=$(\"$DIALOG\" --stdout " + args +
           "); s=$?; printf %s \"$a\" >\"$ANSWER\"; echo $s >\"$STATUS\"";
}

const std::string menu =
    "--title Fruit --menu 'Pick a fruit' 0 0 0 apple Apple banana Banana "
    "'cherry pie' Cherry";
const std::string checklist =
    "--checklist Toppings 0 0 0 ham Ham on 'hot sauce' Sauce off olives Olives on";

const std::string form =
    "--form 'Who are you' 0 0 0 Name: 1 1 joe 1 10 20 0 Age: 2 1 '' 2 10 5 0 "
    "Fixed: 3 1 fixed 3 10 0 0";

const std::vector<Script>& scripts() {
    static const std::vector<Script> all = {
        {"menu_down_enter",
         to_stdout(menu),
         {{"Pick a fruit", std::string(keys::down) + keys::down + keys::enter}}},
        {"menu_default_item",
         to_stdout("--default-item banana " + menu),
         {{"Pick a fruit", std::string(keys::down) + keys::enter}}},
        {"menu_cancel", to_stdout(menu), {{"Pick a fruit", std::string(keys::tab) + keys::enter}}},
        {"menu_esc", to_stdout(menu), {{"Pick a fruit", keys::esc}}},
        {"menu_no_cancel",
         to_stderr("--no-cancel " + menu),
         {{"Pick a fruit", std::string(keys::tab) + keys::enter}}},
        {"menu_cancel_status",
         to_stdout(menu),
         {{"Pick a fruit", std::string(keys::tab) + keys::enter}},
         {"DIALOG_CANCEL=7"}},
        {"checklist",
         to_stderr(checklist),
         {{"Toppings", std::string(keys::down) + " " + keys::down + " " + keys::enter}}},
        {"checklist_separate",
         to_stderr("--separate-output " + checklist),
         {{"Toppings", std::string(keys::down) + " " + keys::enter}}},
        {"checklist_none",
         to_stderr(checklist),
         {{"Toppings", std::string(" ") + keys::down + keys::down + " " + keys::enter}}},
        {"checklist_quoting",
         to_stderr(
             "--checklist Tags 0 0 0 'x$y' A on 'a\"b' B on \"a'b\" C on 'a b' D on plain E on"),
         {{"Tags", keys::enter}}},
        {"checklist_single_quoted",
         to_stderr("--single-quoted --checklist Tags 0 0 0 'x$y' A on 'a\"b' B on \"a'b\" C on "
                   "'a b' D on plain E on"),
         {{"Tags", keys::enter}}},
        {"radiolist",
         to_stderr("--radiolist Size 0 0 0 s Small off m Medium on l Large off"),
         {{"Size", std::string(keys::down) + " " + keys::enter}}},
        {"yesno_yes", to_stderr("--yesno 'Save the file?' 0 0"), {{"Save the file?", keys::enter}}},
        {"yesno_no",
         to_stderr("--yesno 'Save the file?' 0 0"),
         {{"Save the file?", std::string(keys::tab) + keys::enter}}},
        {"yesno_defaultno",
         to_stderr("--defaultno --yesno 'Save the file?' 0 0"),
         {{"Save the file?", keys::enter}}},
        {"yesno_esc", to_stderr("--yesno 'Save the file?' 0 0"), {{"Save the file?", keys::esc}}},
        {"yesno_esc_status",
         to_stderr("--yesno 'Save the file?' 0 0"),
         {{"Save the file?", keys::esc}},
         {"DIALOG_ESC=9"}},
        {"msgbox", to_stderr("--msgbox 'All done.' 0 0"), {{"All done.", keys::enter}}},
        {"inputbox",
         to_stdout("--inputbox 'Your name' 0 0 Jo"),
         {{"Your name", std::string(keys::end) + "hn" + keys::enter}}},
        {"inputbox_cancel",
         to_stdout("--inputbox 'Your name' 0 0 Jo"),
         {{"Your name", std::string(keys::tab) + keys::tab + keys::enter}}},
        {"inputbox_esc", to_stdout("--inputbox 'Your name' 0 0 Jo"), {{"Your name", keys::esc}}},
        {"passwordbox",
         to_stderr("--insecure --passwordbox Password 0 0"),
         {{"Password", "s3cret" + std::string(keys::enter)}}},
        {"gauge",
         "{ echo 10; sleep 0.2; printf 'XXX\\n50\\nHalf way there\\nXXX\\n'; sleep 0.5; echo 100; "
         "sleep 0.2; } | \"$DIALOG\" --gauge Working 8 40 0 2>\"$ANSWER\"; echo $? >\"$STATUS\"",
         {{"Half way there", ""}}},
        {"textbox",
         "printf 'first line\\nsecond line\\n' >\"$ANSWER.txt\"; \"$DIALOG\" --textbox "
         "\"$ANSWER.txt\" 0 0 "
         "2>\"$ANSWER\"; echo $? >\"$STATUS\"",
         {{"second line", keys::enter}}},
        {"textbox_esc",
         "printf 'first line\\nsecond line\\n' >\"$ANSWER.txt\"; \"$DIALOG\" --textbox "
         "\"$ANSWER.txt\" 0 0 "
         "2>\"$ANSWER\"; echo $? >\"$STATUS\"",
         {{"second line", keys::esc}}},
        {"infobox", to_stderr("--infobox 'Please wait' 5 30"), {}},
        {"form",
         to_stderr(form),
         {{"Who are you", "X" + std::string(keys::down) + "42" + keys::enter}}},
        {"form_output_fd",
         "\"$DIALOG\" --output-fd 3 " + form + " 3>\"$ANSWER\"; echo $? >\"$STATUS\"",
         {{"Who are you", std::string(keys::down) + "7" + keys::enter}}},
        {"form_cancel",
         to_stderr(form),
         {{"Who are you", "X" + std::string(keys::tab) + keys::tab + keys::enter}}},
        {"form_up_wraps",
         to_stderr(form),
         {{"Who are you", std::string(keys::up) + "9" + keys::up + "Z" + keys::enter}}},
        {"mixedform",
         to_stderr("--mixedform Account 0 0 0 User: 1 1 ann 1 8 12 0 0 Pin: 2 1 '' 2 8 6 0 1 "
                   "Host: 3 1 box 3 8 12 0 2"),
         {{"Account", std::string(keys::down) + "1234" + keys::enter}}},
        {"passwordform",
         to_stderr(
             "--insecure --passwordform Login 0 0 0 Pass: 1 1 '' 1 7 10 0 Again: 2 1 '' 2 7 10 0"),
         {{"Login", "ab" + std::string(keys::down) + "cd" + keys::enter}}},
        {"unknown_option",
         to_stderr("--no-such-option --msgbox Hello 0 0") + "; : >\"$ANSWER\"",
         {}},
        {"missing_arguments", to_stderr("--menu Hello 0 0") + "; : >\"$ANSWER\"", {}},
    };
    return all;
}

class SideBySide : public testing::TestWithParam<Script> {};

TEST_P(SideBySide, SameAnswerAndStatusAsDialog) {
    if (access(peer, X_OK) != 0)
        GTEST_SKIP() << peer << " is not installed (Debian package dialog)";
    const Script& script = GetParam();
    const Result theirs = run(script, peer);
    ASSERT_TRUE(theirs.shown) << "dialog did not show the box:\n" << theirs.screen;
    const Result ours = run(script, CELLKIT_E2E_CELLKIT_DIALOG);
    ASSERT_TRUE(ours.shown) << "cellkit-dialog did not show the box:\n" << ours.screen;
    ASSERT_FALSE(theirs.status.empty()) << theirs.screen;
    EXPECT_EQ(ours.status, theirs.status) << ours.screen;
    EXPECT_EQ(ours.answer, theirs.answer) << ours.screen;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SideBySide, testing::ValuesIn(scripts()),
                         [](const testing::TestParamInfo<Script>& p) { return p.param.name; });

}  // namespace
