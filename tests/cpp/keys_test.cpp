// Keys as values (what the key is, where it came from) and the help key as
// a callable.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cpp_fixture.hpp"

namespace {

using cellkit::Help;
using cellkit::Key;
using cellkit::KeyCode;
using cellkit::Origin;
using cellkit::read_key;

// Queues input on the headless terminal behind term, then takes it back with read_key and checks
// what comes out. Input is read in the order it was queued, so a plain key queued last shows that
// what came before it was used up. Help objects act inside those reads: the help key is not
// returned, its routine runs, and the same read goes on to the next key.
class KeyTest : public cellkit::test::CppTest {};

TEST_F(KeyTest, SaysWhatTheKeyIsAndWhereItCameFrom) {
    // The code alone does not tell keys apart: 13 is Enter or a typed ♪, 196 is F10 or a typed ─,
    // and origin decides. An extended key's code is its scan code plus 128, so 68 gives 196 and 15
    // gives 143.
    struct {
        const char* what;
        void (*queue)(cellkit::console::Headless&);
        int code;
        Origin origin;
        bool pasted;
        std::string text;
        KeyCode is;  // esc where it is none of the named keys
    } const cases[] = {
        {"Enter", [](auto& t) { t.key(13); }, 13, Origin::key, false, "", KeyCode::enter},
        {"a typed ♪", [](auto& t) { t.typed(13); }, 13, Origin::text, false, "♪", KeyCode::esc},
        {"F10", [](auto& t) { t.extended(68); }, 196, Origin::extended, false, "", KeyCode::f10},
        {"a typed ─", [](auto& t) { t.typed(196); }, 196, Origin::text, false, "─", KeyCode::esc},
        {"a pasted é", [](auto& t) { t.paste("\x82"); }, 0x82, Origin::text, true, "é",
         KeyCode::esc},
        {"a typed a", [](auto& t) { t.type("a"); }, 'a', Origin::text, false, "a", KeyCode::esc},
        {"Esc", [](auto& t) { t.key(27); }, 27, Origin::key, false, "", KeyCode::esc},
        {"Shift+Tab", [](auto& t) { t.extended(15); }, 143, Origin::extended, false, "",
         KeyCode::shift_tab},
    };
    for (const auto& c : cases) {
        c.queue(*term);
        const Key k = read_key();
        EXPECT_EQ(k.code, c.code) << c.what;
        EXPECT_EQ(k.origin, c.origin) << c.what;
        EXPECT_EQ(k.pasted, c.pasted) << c.what;
        EXPECT_EQ(k.text(), c.text) << c.what;
        EXPECT_EQ(k.is_text(), !c.text.empty()) << c.what;
        // A typed ♪ carries Enter's code 13, yet is() must not take it for Enter.
        if (c.origin == Origin::text) {
            EXPECT_FALSE(k.is(KeyCode::enter) || k.is(KeyCode::f10) || k.is(KeyCode::esc))
                << c.what;
        } else {
            EXPECT_TRUE(k == c.is) << c.what;
        }
    }
}

// The click queues a press and a release, so three events wait: read_key_or_mouse takes the press,
// and read_key gets past the release to x.
TEST_F(KeyTest, MouseEventsComeOnlyToTheReadThatAsks) {
    term->click(12, 7, 500);
    term->key('x');
    const Key press = cellkit::read_key_or_mouse();
    EXPECT_EQ(press.origin, Origin::mouse);
    EXPECT_TRUE(press.is(KeyCode::mouse));
    EXPECT_EQ(press.mouse.button, cellkit::MouseButton::left);
    EXPECT_FALSE(press.mouse.released);
    EXPECT_EQ(press.mouse.col, 12);
    EXPECT_EQ(press.mouse.row, 7);
    EXPECT_EQ(press.mouse.ms, 500U);
    // The release is dropped by a read that does not want the mouse.
    EXPECT_EQ(read_key().code, 'x');
}

TEST_F(KeyTest, HelpCallsAnyCallableAndIsAnOrdinaryKeyInsideIt) {
    std::vector<int> seen;  // what the help routine read
    // The routine holds seen by reference, so seen is declared first and outlives help.
    Help help(KeyCode::f1, [&] { seen.push_back(read_key().code); });
    f(1);
    f(1);  // read by the routine: not help again
    term->key('x');
    f(1);
    term->type("!");
    term->key(27);
    EXPECT_EQ(read_key().code, 'x');
    // One entry shows that the second F1 did not call help again: a nested routine would have read
    // the x.
    EXPECT_EQ(seen, (std::vector<int>{187}));
    EXPECT_EQ(read_key().code, 27);
    EXPECT_EQ(seen, (std::vector<int>{187, '!'}));
}

int c_help_calls;
void c_help() { ++c_help_calls; }

// Just the newest help answers. Inside b, '?' runs inner and F1 comes back as 187; once b is gone,
// F1 runs outer and F2 comes back as 188; once a is gone too, F2 runs c_help again.
TEST_F(KeyTest, HelpsNestAndPutBackTheOneBeforeTheCCodesToo) {
    c_help_calls = 0;
    helpfunc = c_help;
    helpkey = KEY_F2;
    int outer = 0, inner = 0;
    {
        Help a(KeyCode::f1, [&] { ++outer; });
        {
            Help b('?', [&] { ++inner; });
            term->type("?");
            f(1);  // an ordinary key now
            EXPECT_EQ(read_key().code, 187);
        }
        f(1);
        f(2);
        EXPECT_EQ(read_key().code, 188);
    }
    f(2);
    term->key('x');
    EXPECT_EQ(read_key().code, 'x');
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(c_help_calls, 1);
    EXPECT_EQ(helpkey, KEY_F2);
}

TEST_F(KeyTest, AHelpThatEndsBeforeANewerOneLeavesTheNewerInForce) {
    std::vector<std::string> calls;
    // Scopes would end the two in reverse order; optionals let the older one go first.
    std::optional<Help> older, newer;
    older.emplace(KeyCode::f1, [&] { calls.push_back("older"); });
    newer.emplace(KeyCode::f2, [&] { calls.push_back("newer"); });
    older.reset();
    f(2);
    term->key('x');
    EXPECT_EQ(read_key().code, 'x');
    newer.reset();  // puts back what the older one found: no help
    EXPECT_EQ(helpfunc, nullptr);
    EXPECT_EQ(helpkey, 0);
    f(1);
    EXPECT_EQ(read_key().code, 187);
    EXPECT_EQ(calls, (std::vector<std::string>{"newer"}));
}

// The constructor throws before it installs anything, so helpfunc is still null afterwards.
TEST_F(KeyTest, EscAndAnEmptyRoutineAreRefusedAsHelp) {
    EXPECT_THROW(Help(KeyCode::esc, [] {}), std::invalid_argument);
    EXPECT_THROW(Help(KeyCode::f1, nullptr), std::invalid_argument);
    EXPECT_EQ(helpfunc, nullptr);
}

}  // namespace
