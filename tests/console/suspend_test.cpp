// Giving the terminal back and taking it again on the headless backend: what
// reaches the backend, for every order of calls a program may make.
#include <cellkit/console.h>

#include "support/console_screen.hpp"

using cellkit::test::text;

namespace {

class Suspend : public cellkit::test::ConsoleTest {};

// Each step is one console call; after it, the backend has been told to
// suspend and to resume so many times in all, and holds so many frames.
enum class Call { suspend, resume, end, bell, write, getch };

struct Step {
    Call call;
    int suspends, resumes, frames;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case cases[] = {
    {"suspend_then_resume", {{Call::suspend, 1, 0, 0}, {Call::resume, 1, 1, 1}}},
    {"suspend_twice_resume_twice",
     {{Call::suspend, 1, 0, 0},
      {Call::suspend, 1, 0, 0},
      {Call::resume, 1, 1, 1},
      {Call::resume, 1, 1, 1}}},
    {"resume_without_suspend", {{Call::resume, 0, 0, 0}, {Call::getch, 0, 0, 1}}},
    {"writes_while_suspended_reach_no_backend",
     {{Call::suspend, 1, 0, 0}, {Call::write, 1, 0, 0}, {Call::resume, 1, 1, 1}}},
    {"bell_while_suspended_is_dropped",
     {{Call::suspend, 1, 0, 0}, {Call::bell, 1, 0, 0}, {Call::resume, 1, 1, 1}}},
    // The key read resumes (one frame) and then presents before it reads.
    {"key_read_while_suspended_resumes_first", {{Call::suspend, 1, 0, 0}, {Call::getch, 1, 1, 2}}},
    {"end_then_key_read", {{Call::end, 1, 0, 0}, {Call::getch, 1, 1, 2}}},
    {"end_after_suspend_does_nothing",
     {{Call::suspend, 1, 0, 0}, {Call::end, 1, 0, 0}, {Call::resume, 1, 1, 1}}},
    {"suspend_again_after_resume",
     {{Call::suspend, 1, 0, 0},
      {Call::resume, 1, 1, 1},
      {Call::suspend, 2, 1, 1},
      {Call::resume, 2, 2, 2}}},
};

class SuspendOrder : public Suspend, public ::testing::WithParamInterface<Case> {};

TEST_P(SuspendOrder, ReachesTheBackendOnlyWhenItChangesSomething) {
    int step = 0;
    for (const Step& s : GetParam().steps) {
        switch (s.call) {
            case Call::suspend:
                console_suspend();
                break;
            case Call::resume:
                console_resume();
                break;
            case Call::end:
                console_end();
                break;
            case Call::bell:
                putch(7);
                break;
            case Call::write:
                gotoxy(1, 1);
                cputs("drawn meanwhile");
                break;
            case Call::getch:
                term->key('k');
                EXPECT_EQ(getch(), 'k');
                break;
        }
        EXPECT_EQ(term->suspends(), s.suspends) << "step " << step;
        EXPECT_EQ(term->resumes(), s.resumes) << "step " << step;
        EXPECT_EQ(term->frames().size(), static_cast<std::size_t>(s.frames)) << "step " << step;
        ++step;
    }
    EXPECT_EQ(term->bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Console, SuspendOrder, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Suspend, ResumeShowsTheScreenAsDrawnMeanwhile) {
    gotoxy(1, 1);
    cputs("before");
    console_suspend();
    gotoxy(1, 2);
    cputs("meanwhile");
    EXPECT_TRUE(term->frames().empty());
    console_resume();
    ASSERT_EQ(term->frames().size(), 1u);
    EXPECT_EQ(text(term->frames().back(), 1, 1, 6), "before");
    EXPECT_EQ(text(term->frames().back(), 2, 1, 9), "meanwhile");
}

TEST_F(Suspend, AResetTakesTheTerminalBackShowingTheBlankScreen) {
    gotoxy(1, 1);
    cputs("old screen");
    console_suspend();
    cellkit::console::reset();
    EXPECT_EQ(term->resumes(), 1);
    ASSERT_EQ(term->frames().size(), 1u);
    EXPECT_EQ(text(term->frames().back(), 1, 1, 10), "          ");
    putch(7);  // no longer suspended: the bell rings
    EXPECT_EQ(term->bells(), 1);
}

}  // namespace
