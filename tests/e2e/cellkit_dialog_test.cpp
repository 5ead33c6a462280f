// cellkit-dialog where it goes beyond dialog, and where it refuses: the
// masked form and its checks, the terminal taken through /dev/tty, and the
// errors a script gets instead of a wrong answer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;
namespace keys = cellkit::e2e::keys;

constexpr const char* command = CELLKIT_E2E_CELLKIT_DIALOG;

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A script run by sh in a pseudo-terminal with $DIALOG and $OUT set; keys
// sent once `wait_for` shows. What the script wrote to $OUT, and how the
// shell ended.
struct ScriptRun {
    std::string out, screen;
    ExitStatus status;
};
ScriptRun run_script(const std::string& script, const std::string& wait_for,
                     const std::string& keys, std::vector<std::string> env = {}) {
    char dir_template[] = "/tmp/cellkit-dialog-test-XXXXXX";
    const std::filesystem::path dir = mkdtemp(dir_template);
    PtyOptions options;
    options.args = {"-c", script};
    options.env = std::move(env);
    options.env.push_back(std::string("DIALOG=") + command);
    options.env.push_back("OUT=" + (dir / "out").string());
    ScriptRun r;
    {
        PtyProgram p("/bin/sh", options);
        if (p.wait_for_text_anywhere(wait_for)) {
            p.settle(50, 500);
            p.send(keys);
        }
        r.status = p.exit_status(10000);
        r.screen = p.screen_text();
        EXPECT_TRUE(p.settings_restored());
    }
    r.out = slurp(dir / "out");
    std::filesystem::remove_all(dir);
    return r;
}

const std::string phone_form =
    "--maskedform 'How do we reach you?' 0 0 0 "
    "Name: 1 1 '' 1 8 20 0 0 '' upper "
    "Phone: 2 1 '' 2 8 0 0 0 '(___) ___-____' digits "
    "Code: 3 1 '(044)' 3 8 0 0 0 '(___)' 999";

TEST(CellkitDialog, AMaskedFormWritesItsValuesAsTheirMasksShowThem) {
    struct Case {
        const char* name;
        const char* options;
        const char* keys;
        const char* written;
    } cases[] = {
        // The letters refused by the digits check, the name raised.
        {"masked", "", "ann\x1b[Bx9123x456789\r", "ANN\n(912) 345-6789\n(044)\n"},
        {"unmasked", "--unmasked ", "ann\x1b[B9123456789\r", "ANN\n9123456789\n044\n"},
        {"nothing typed", "", "\r", "\n\n(044)\n"},
        {"part typed", "", "\x1b[B912\r", "\n(912)    -\n(044)\n"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = run_script("\"$DIALOG\" " + std::string(c.options) + phone_form +
                                           " 2>\"$OUT\"; echo \"status $?\" >>\"$OUT\"",
                                       "How do we reach you?", c.keys);
        EXPECT_EQ(r.out, std::string(c.written) + "status 0\n") << c.name << "\n" << r.screen;
    }
}

TEST(CellkitDialog, AMaskedFormsTypedChecksRefuseWhatIsNoValue) {
    // 31/02 refused with a message (Enter closes it); typed over with the
    // 29th of February 2000 (Ins: overwrite), which goes on to the age:
    // one outside 0..130 refused the same way, deleted (Ctrl+D), one inside.
    const std::string form =
        "--maskedform 'Born when?' 0 0 0 Born: 1 1 '' 1 7 0 0 0 __/__/____ date:dmy+required "
        "Age: 2 1 '' 2 7 0 0 0 ___ int:0:130";
    const ScriptRun r = run_script(
        "\"$DIALOG\" " + form + " 2>\"$OUT\"; echo \"status $?\" >>\"$OUT\"", "Born when?",
        std::string("31022024") + keys::enter + keys::insert + keys::home + "29022000" + "200" +
            keys::enter + keys::home + keys::ctrl_d + "42" + keys::enter);
    EXPECT_EQ(r.out, "29/02/2000\n42\nstatus 0\n") << r.screen;
}

// An info box ends at once; with --sleep it stays on the screen that long.
TEST(CellkitDialog, AnInfoBoxStaysForTheSecondsOfSleep) {
    PtyOptions options;
    options.args = {"--sleep", "1", "--infobox", "Copying the files", "5", "30"};
    PtyProgram p(command, options);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(p.wait_for_text_anywhere("Copying the files", 900)) << p.screen_text();
    EXPECT_EQ(p.exit_status(5000), (ExitStatus{true, 0}));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(950));
    EXPECT_TRUE(p.settings_restored());
}

TEST(CellkitDialog, AnswersReachTheScriptWhateverItRedirected) {
    // Standard output a pipe ($(...)), standard input a pipe (the gauge's
    // percentages): the box is drawn on the terminal all the same.
    const ScriptRun menu =
        run_script("x=$(\"$DIALOG\" --stdout --menu Pick 0 0 0 a A b B); echo \"$? $x\" >\"$OUT\"",
                   "Pick", std::string(keys::down) + keys::enter);
    EXPECT_EQ(menu.out, "0 b\n") << menu.screen;
    const ScriptRun piped_in =
        run_script("echo ignored | \"$DIALOG\" --yesno 'Really?' 0 0; echo $? >\"$OUT\"", "Really?",
                   std::string(keys::tab) + keys::enter);
    EXPECT_EQ(piped_in.out, "1\n") << piped_in.screen;
    // Standard output closed: the terminal takes its place.
    const ScriptRun closed =
        run_script("\"$DIALOG\" --inputbox Name 0 0 Ann 2>\"$OUT\" >&-", "Name", keys::enter);
    EXPECT_EQ(closed.out, "Ann") << closed.screen;
    const ScriptRun fd = run_script("\"$DIALOG\" --output-fd 5 --inputbox Name 0 0 Ann 5>\"$OUT\"",
                                    "Name", keys::enter);
    EXPECT_EQ(fd.out, "Ann");
}

TEST(CellkitDialog, ErrorsAreToldAndEndWithTheErrorStatus) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--no-such-option", "--msgbox", "m", "0", "0"}, "--no-such-option"},
        {{"--msgbox", "m", "0"}, "--msgbox needs"},
        {{"--maskedform", "f", "0", "0", "0", "L", "1", "1", "", "1", "3", "0", "0", "0", "__",
          "dates"},
         "unknown word \"dates\""},
        {{"--menu", "m", "0", "0", "0"}, "no items"},
        {{"--textbox", "/no/such/file", "0", "0"}, "cannot show /no/such/file: No such file"},
        {{"--output-fd", "9", "--msgbox", "m", "0", "0"}, "descriptor 9"},
    };
    for (const Case& c : cases) {
        // On a terminal, so that only the arguments are wrong.
        std::string script = "\"$DIALOG\"";
        for (const std::string& a : c.args) script += " '" + a + "'";
        const ScriptRun r =
            run_script(script + " 2>\"$OUT\"; echo \"status $?\" >>\"$OUT\"", "", "");
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("status 255"), std::string::npos) << r.out;
    }
    // DIALOG_ERROR gives the status of an error.
    const ScriptRun r =
        run_script("\"$DIALOG\" --bogus; echo $? >\"$OUT\"", "", "", {"DIALOG_ERROR=3"});
    EXPECT_EQ(r.out, "3\n");
}

// examples/contact/contact.sh as its user runs it: typed into, then kept.
TEST(CellkitDialog, TheContactExampleKeepsACard) {
    const std::string script = std::string("sh '") + CELLKIT_E2E_CONTACT_SCRIPT + "' >\"$OUT\"";
    char dir_template[] = "/tmp/cellkit-dialog-test-XXXXXX";
    const std::filesystem::path dir = mkdtemp(dir_template);
    PtyOptions options;
    options.args = {"-c", script};
    options.env = {std::string("DIALOG=") + command, "OUT=" + (dir / "out").string()};
    {
        PtyProgram p("/bin/sh", options);
        ASSERT_TRUE(p.wait_for_text_anywhere("Who shall we call?")) << p.screen_text();
        p.settle(50, 500);
        // The digits fill the phone's mask and go on to the postcode; the
        // letters there are refused.
        p.send(std::string("ada lovelace") + keys::down + "9123456789" + "ab12345" + keys::enter);
        ASSERT_TRUE(p.wait_for_text_anywhere("Keep this card?")) << p.screen_text();
        EXPECT_TRUE(p.wait_for_text_anywhere("(912) 345-6789")) << p.screen_text();
        p.settle(50, 500);
        p.send(keys::enter);
        EXPECT_EQ(p.exit_status(10000), (ExitStatus{true, 0}));
        EXPECT_TRUE(p.settings_restored());
    }
    EXPECT_EQ(slurp(dir / "out"),
              "name: ADA LOVELACE\nphone: (912) 345-6789\npostcode: 12345\ncountry: UK\n");
    std::filesystem::remove_all(dir);
}

TEST(CellkitDialog, WithoutATerminalItSaysSoAndEndsWithTheErrorStatus) {
    // In a session of its own (setsid) there is no terminal to open; TERM
    // unset or dumb, there is one but nothing known to draw with. timeout
    // bounds each run.
    char dir_template[] = "/tmp/cellkit-dialog-test-XXXXXX";
    const std::filesystem::path dir = mkdtemp(dir_template);
    const std::string err = (dir / "err").string();
    struct Case {
        const char* how;
        const char* message;
    } cases[] = {
        {"TERM=xterm timeout 10 setsid -w", "no terminal"},
        {"TERM=dumb timeout 10", "TERM"},
        {"env -u TERM timeout 10", "TERM"},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(c.how) + " '" + command +
                                 "' --msgbox hello 0 0 </dev/null >/dev/null 2>'" + err + "'";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << line;
        EXPECT_EQ(WEXITSTATUS(status), 255) << line;
        EXPECT_NE(slurp(err).find(c.message), std::string::npos) << slurp(err);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
