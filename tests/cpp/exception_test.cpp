// An exception thrown by the program's code inside the library's loops: it
// ends them, never crosses the C calls, closes the windows in the stack's
// order as it unwinds, and the API works as before afterwards.
#include <cellkit/entry.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cpp_fixture.hpp"

namespace {

using cellkit::Colour;
using cellkit::Form;
using cellkit::Key;
using cellkit::KeyCode;
using cellkit::Leave;
using cellkit::List;
using cellkit::Reply;
using cellkit::Window;
using cellkit::test::vram;

struct Thrown : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ExceptionTest : public cellkit::test::CppTest {
protected:
    void SetUp() override {
        CppTest::SetUp();
        cellkit::test::fill_pattern();  // a wrong order of closing shows in it
        before = vram();
    }
    // Everything given back: no window, no buffer, no form, no checks, and
    // key reads that read the queue again.
    void expect_all_closed() {
        EXPECT_EQ(curr_wnd, 0);
        EXPECT_EQ(vram(), before);
        EXPECT_EQ(cellkit::console::live_allocations(), 0);
        EXPECT_EQ(fld, nullptr);
        term->type("k");
        EXPECT_EQ(cellkit::read_key().code, 'k');
    }
    std::vector<uint16_t> before;
};

TEST_F(ExceptionTest, FromALeaveCheckInAWindowOverOthers) {
    int checks = 0;
    const std::string unread = "keys that the form never reads";
    try {
        Window back({1, 1, 60, 20}, Colour::white, Colour::blue);
        Window front({10, 5, 70, 15}, Colour::black, Colour::cyan);
        Form form;
        auto& f = form.add(2, 3, "____");
        f.leave = [&](const std::string&, const Key&) -> Leave {
            ++checks;
            throw Thrown("check");
        };
        form.add(3, 3, "____");
        term->type("ab");
        tab();
        term->type(unread);
        form.run();
        ADD_FAILURE() << "run() returned";
    } catch (const Thrown& e) {
        EXPECT_STREQ(e.what(), "check");
    }
    EXPECT_EQ(checks, 1) << "the Esc that ended the form asked no check";
    EXPECT_EQ(term->pending(), unread.size()) << "the keys typed after it stay";
    while (term->pending() > 0) cellkit::read_key();
    expect_all_closed();
}

TEST_F(ExceptionTest, FromHelpInASelectionInsideAFormsCheck) {
    std::vector<std::string> order;  // what ran, and how far
    try {
        Window main({1, 1, 80, 25}, Colour::white, Colour::blue);
        cellkit::Help help(KeyCode::f1, [&] {
            order.push_back("help");
            Window h({30, 10, 60, 14}, Colour::black, Colour::cyan, " Help ");
            throw Thrown("help");
        });
        Form form;
        form.add(2, 3, "____").leave = [&](const std::string&, const Key&) -> Leave {
            order.push_back("check");
            Window pick({20, 5, 50, 12}, Colour::black, Colour::light_grey);
            List list(std::vector<std::string>{"a", "b", "c"});
            list.show();
            list.select(0, Colour::white, Colour::black, [&](const Key&, std::size_t) {
                order.push_back("handler");
                return Reply::go_on;
            });
            order.push_back("after select");
            return true;
        };
        tab();  // the check, its selection
        down();
        f(1);     // the help throws inside the selection
        enter();  // never read
        form.run();
        order.push_back("after run");
    } catch (const Thrown& e) {
        order.push_back(std::string("caught ") + e.what());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"check", "help", "caught help"}));
    EXPECT_EQ(helpfunc, nullptr);
    while (term->pending() > 0) cellkit::read_key();
    expect_all_closed();
}

TEST_F(ExceptionTest, FromASelectionsHandlerAndThenEverythingWorksAgain) {
    for (int round = 0; round < 2; ++round) {
        int handled = 0;
        EXPECT_THROW(
            {
                Window w({5, 5, 30, 12}, Colour::white, Colour::blue);
                List list(std::vector<std::string>{"x", "y"});
                list.show();
                term->type("t");
                list.select(0, Colour::black, Colour::light_grey,
                            [&](const Key&, std::size_t) -> Reply {
                                ++handled;
                                throw Thrown("handler");
                            });
            },
            Thrown);
        EXPECT_EQ(handled, 1);
        expect_all_closed();
    }
}

TEST_F(ExceptionTest, FromHelpInTheErrorPopUp) {
    cellkit::Help help(KeyCode::f1, [] { throw Thrown("in the pop-up"); });
    f(1);
    EXPECT_THROW(cellkit::show_error("Something went wrong"), Thrown);
    expect_all_closed();
}

}  // namespace
