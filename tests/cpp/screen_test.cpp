// The screen's size from C++: another fixed size, its limits, windows on
// it, and no terminal to follow without one.
#include <gtest/gtest.h>

#include "cpp_fixture.hpp"

namespace {

using cellkit::Colour;
using cellkit::ScreenSize;
using cellkit::Window;
using cellkit::WindowRefused;

class ScreenTest : public cellkit::test::CppTest {
protected:
    void TearDown() override {
        cellkit::fit_terminal(cellkit::Fit::off);
        cellkit::set_screen_size(80, 25);
        CppTest::TearDown();
    }
};

TEST_F(ScreenTest, AnotherSizeWithinTheLimitsAndWindowsOnIt) {
    EXPECT_EQ(cellkit::screen_size(), (ScreenSize{80, 25}));
    EXPECT_THROW(Window({120, 40, 132, 43}, Colour::white, Colour::red), WindowRefused);
    struct {
        int cols, rows;
        bool taken;
    } const cases[] = {{132, 43, true},  {19, 25, false}, {80, 4, false},
                       {256, 25, false}, {20, 5, true},   {255, 255, true}};
    for (const auto& c : cases) {
        const ScreenSize before = cellkit::screen_size();
        EXPECT_EQ(cellkit::set_screen_size(c.cols, c.rows), c.taken) << c.cols << "x" << c.rows;
        EXPECT_EQ(cellkit::screen_size(), (c.taken ? ScreenSize{c.cols, c.rows} : before));
    }
    ASSERT_TRUE(cellkit::set_screen_size(132, 43));
    Window w({120, 40, 132, 43}, Colour::white, Colour::red, " far ");
    EXPECT_TRUE(w.is_top());
    EXPECT_EQ(cellkit::test::text(40, 120, 132), "┌── far ────┐");
}

TEST_F(ScreenTest, FollowsTheTerminalAndSaysSoAsAKey) {
    using cellkit::Fit;
    term->resize({30, 100});  // rows, columns
    ASSERT_TRUE(cellkit::fit_terminal(Fit::any));
    EXPECT_EQ(cellkit::screen_size(), (ScreenSize{100, 30}));
    term->resize({40, 120});
    const cellkit::Key k = cellkit::read_key();
    EXPECT_TRUE(k.is(cellkit::KeyCode::resize));
    EXPECT_EQ(k.origin, cellkit::Origin::key);
    EXPECT_EQ(cellkit::screen_size(), (ScreenSize{120, 40}));
    // Never below 80x25, if asked so.
    term->resize({20, 70});
    ASSERT_TRUE(cellkit::fit_terminal(Fit::at_least_80x25));
    EXPECT_EQ(cellkit::screen_size(), (ScreenSize{80, 25}));
    // Off: the screen keeps its size, and no resize comes as a key.
    ASSERT_TRUE(cellkit::fit_terminal(Fit::off));
    term->resize({30, 100});
    term->key('x');
    EXPECT_EQ(cellkit::read_key().code, 'x');
    EXPECT_EQ(cellkit::screen_size(), (ScreenSize{80, 25}));
    // No terminal to follow.
    term->resize({0, 0});
    EXPECT_FALSE(cellkit::fit_terminal(Fit::any));
}

}  // namespace
