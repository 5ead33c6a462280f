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
// as SS3 sequences once the program has switched the cursor keys to
// application mode (dialog does, the toolkit does not).
std::string as_typed(const PtyProgram& p, std::string keys) {
    if (!p.screen().application_cursor_keys()) return keys;
    for (std::size_t at = keys.find("\x1b["); at != std::string::npos;
         at = keys.find("\x1b[", at + 1))
        if (at + 2 < keys.size() && keys[at + 2] >= 'A' && keys[at + 2] <= 'D') keys[at + 1] = 'O';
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
