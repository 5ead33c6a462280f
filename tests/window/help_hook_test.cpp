// The help hook with a user pointer: called with its pointer by every key
// reader, told apart from a routine the program put in helpfunc itself, and
// put back as it was found.
#include <cellkit/constants.h>

#include <string>
#include <vector>

#include "list_window.hpp"
#include "support/screen.hpp"

namespace {

using cellkit::console::Key;
using namespace cellkit::test::list_window;

constexpr Key f1{0, SECOND_F1}, down{0, SECOND_DOWN}, enter{13, 0};

struct HelpLog {
    std::string name;
    std::vector<int> lines;  // wy at each call, the selection's row
};

void log_help(void* user) {
    auto& log = *static_cast<HelpLog*>(user);
    log.lines.push_back(wkw.wy);
}

HelpLog second_log{"second", {}};
// Logs, then hands the hook on to second_log for the calls after it.
void log_and_switch(void* user) {
    log_help(user);
    set_help_hook(log_help, &second_log);
}

int plain_calls;
void plain_help() { ++plain_calls; }

class HelpHookTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        helpkey = KEY_F1;
        second_log.lines.clear();
        plain_calls = 0;
    }
    void TearDown() override {
        set_help_hook(nullptr, nullptr);
        helpkey = 0;
        ListWindowTest::TearDown();
    }
};

TEST_F(HelpHookTest, TheRoutineGetsItsPointerAndGetkeyReadsOn) {
    HelpLog a{"a", {}};
    set_help_hook(log_help, &a);
    ASSERT_NE(helpfunc, nullptr);
    term->keys({f1, f1, {'x', 0}});
    EXPECT_EQ(getkey(), 'x');
    EXPECT_EQ(a.lines.size(), 2u);
    void (*func)(void*) = nullptr;
    void* user = nullptr;
    EXPECT_EQ(get_help_hook(&func, &user), 1);
    EXPECT_EQ(func, log_help);
    EXPECT_EQ(user, &a);
    EXPECT_EQ(get_help_hook(nullptr, nullptr), 1) << "either pointer may be null";
}

TEST_F(HelpHookTest, InsideASelectionTheHookSeesItsStateAndMayReplaceItself) {
    List list(5);
    text_window(list.get(), 1);
    HelpLog first{"first", {}};
    set_help_hook(log_and_switch, &first);
    term->keys({down, f1, down, f1, f1, enter});
    EXPECT_EQ(select_window(1, 0, 7, nullptr), 3);
    EXPECT_EQ(first.lines, std::vector<int>{2});
    EXPECT_EQ(second_log.lines, (std::vector<int>{3, 3}));
    void* user = nullptr;
    EXPECT_EQ(get_help_hook(nullptr, &user), 1);
    EXPECT_EQ(user, &second_log) << "what the routine left holds after the read";
}

TEST_F(HelpHookTest, APlainRoutineOrNoneIsNoHookAndANullFuncClearsIt) {
    HelpLog a{"a", {}};
    set_help_hook(log_help, &a);
    helpfunc = plain_help;  // the program's own routine replaces the hook
    void (*func)(void*) = log_help;
    void* user = &a;
    EXPECT_EQ(get_help_hook(&func, &user), 0);
    EXPECT_EQ(func, nullptr);
    EXPECT_EQ(user, nullptr);
    term->keys({f1, {'x', 0}});
    EXPECT_EQ(getkey(), 'x');
    EXPECT_EQ(plain_calls, 1);
    EXPECT_TRUE(a.lines.empty());
    set_help_hook(log_help, &a);
    set_help_hook(nullptr, &a);
    EXPECT_EQ(helpfunc, nullptr);
    EXPECT_EQ(get_help_hook(&func, &user), 0);
}

TEST_F(HelpHookTest, WhatItReportsPutsTheHelpBackAsItWasFound) {
    // A scope that installs its own hook and then restores the one before.
    HelpLog outer{"outer", {}}, inner{"inner", {}};
    for (const bool outer_is_hook : {true, false}) {
        if (outer_is_hook)
            set_help_hook(log_help, &outer);
        else
            helpfunc = plain_help;
        void (*const saved_plain)(void) = helpfunc;
        void (*saved_func)(void*) = nullptr;
        void* saved_user = nullptr;
        get_help_hook(&saved_func, &saved_user);
        set_help_hook(log_help, &inner);
        term->keys({f1, {'x', 0}});
        EXPECT_EQ(getkey(), 'x');
        set_help_hook(saved_func, saved_user);
        helpfunc = saved_plain;
        term->keys({f1, {'y', 0}});
        EXPECT_EQ(getkey(), 'y');
    }
    EXPECT_EQ(inner.lines.size(), 2u);
    EXPECT_EQ(outer.lines.size(), 1u);
    EXPECT_EQ(plain_calls, 1);
}

}  // namespace
