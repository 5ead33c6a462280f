// Windows as objects: opening, closing at the end of scope and out of
// order, moving, refusals, writes, and windows of the C calls beside them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cpp_fixture.hpp"

namespace {

using cellkit::Colour;
using cellkit::Rect;
using cellkit::Window;
using cellkit::WindowRefused;
using cellkit::test::picture;
using cellkit::test::vram;

// Opens windows as objects and compares video memory, curr_wnd and the allocation count before and
// after. Windows form one stack shared with the C calls establish_window and delete_window, and
// curr_wnd is its height. Closing a window also closes those above it, so an object can find its
// window already gone; it then reports itself closed, refuses writes and does nothing on close.
// Moving an object hands the window over and leaves the source empty.
class WindowTest : public cellkit::test::CppTest {};

TEST_F(WindowTest, OpensFramedWithItsTitleAndGivesTheScreenBackAtTheEndOfScope) {
    // The pattern gives the cells beneath known contents, so a window that failed to put them back
    // would show in the comparison.
    cellkit::test::fill_pattern();
    const auto before = vram();
    {
        Window w({10, 5, 30, 8}, Colour::white, Colour::blue, " Ünï ");
        EXPECT_TRUE(w.is_open());
        EXPECT_TRUE(w.is_top());
        EXPECT_EQ(curr_wnd, 1);
        // Both edges belong to the window: rows 5 to 8 less the frame leave 2, columns 10 to 30
        // less the frame leave 19.
        EXPECT_EQ(w.inner_rows(), 2);
        EXPECT_EQ(w.inner_cols(), 19);
        // Positions count from the frame's corner as 1, so column 3, row 2 is screen cell 10 + 3 -
        // 1 = 12, 5 + 2 - 1 = 6.
        w.write(3, 2, "Grüße");
        EXPECT_EQ(picture(10, 5, 30, 8),
                  (std::vector<std::string>{"┌────── Ünï ────────┐", "│ Grüße             │",
                                            "│                   │", "└───────────────────┘"}));
        EXPECT_EQ(cellkit::test::attr(12, 6), 0x1F);
    }
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

// A window needs its right and bottom edges beyond its left and top ones and must lie within 80 by
// 25. A bottom equal to the top is refused as off_screen, like column 81 or row 26, and so is an
// eleventh window as too_many.
TEST_F(WindowTest, RefusalsSayWhyAndChangeNothing) {
    struct {
        Rect r;
        int open_first;  // windows already open
        bool no_memory;
        WindowRefused::Reason reason;
    } const cases[] = {
        {{1, 1, 10, 5}, 10, false, WindowRefused::Reason::too_many},
        {{0, 1, 10, 5}, 0, false, WindowRefused::Reason::off_screen},
        {{1, 1, 81, 5}, 0, false, WindowRefused::Reason::off_screen},
        {{1, 5, 10, 5}, 0, false, WindowRefused::Reason::off_screen},
        {{10, 1, 9, 5}, 0, false, WindowRefused::Reason::off_screen},
        {{1, 20, 10, 26}, 0, false, WindowRefused::Reason::off_screen},
        {{1, 1, 100000, 5}, 0, false, WindowRefused::Reason::off_screen},
        {{1, 1, 10, 5}, 2, true, WindowRefused::Reason::no_memory},
    };
    for (const auto& c : cases) {
        std::vector<Window> open;
        for (int i = 0; i < c.open_first; ++i)
            open.emplace_back(Rect{1, 1, 20, 10}, Colour::white, Colour::black);
        // Taken after the first windows are open, so the comparison expects them to be still
        // there, untouched.
        const auto before = vram();
        // Set up last, so that the failure hits the window under test and not one of those opened
        // before it.
        if (c.no_memory) cellkit::console::fail_next_allocation();
        try {
            Window w(c.r, Colour::white, Colour::black);
            ADD_FAILURE() << "opened " << c.r.left << "," << c.r.top << "," << c.r.right << ","
                          << c.r.bottom;
        } catch (const WindowRefused& e) {
            EXPECT_EQ(e.reason(), c.reason) << e.what();
        }
        EXPECT_EQ(curr_wnd, c.open_first);
        EXPECT_EQ(vram(), before);
    }
    // The vector is destroyed at the end of each pass, so a count of 0 also shows that the refused
    // window kept no memory.
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

// The stack is the C window 1, then a, b and c as 2, 3 and 4. Closing b takes c first, which
// leaves height 2 and the screen as it was with a on top.
TEST_F(WindowTest, ClosingAWindowBeneathOthersClosesThemFirstAndTheirObjectsAfterDoNothing) {
    establish_window(1, 1, 80, 25, 7, 0, 1);  // the C code's, beneath
    const auto before = vram();
    Window a({5, 5, 40, 15}, Colour::white, Colour::blue);
    const auto under_b = vram();
    Window b({10, 8, 50, 18}, Colour::black, Colour::cyan);
    Window c({20, 10, 60, 20}, Colour::yellow, Colour::red);
    b.close();
    EXPECT_EQ(curr_wnd, 2);
    EXPECT_TRUE(a.is_top());
    EXPECT_FALSE(b.is_open());
    EXPECT_FALSE(c.is_open());
    EXPECT_EQ(vram(), under_b);
    // On a closed window write throws, while close is harmless.
    EXPECT_THROW(c.write(2, 2, "x"), cellkit::Error);
    c.close();  // and its destructor: nothing
    EXPECT_EQ(curr_wnd, 2);
    a.close();
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(vram(), before);
}

TEST_F(WindowTest, MovedWindowsCloseOnceInTheStacksOrder) {
    const auto before = vram();
    {
        std::vector<Window> ws;
        for (int i = 0; i < 5; ++i)  // reallocations move them
            ws.emplace_back(Rect{1 + i, 1 + i, 30 + i, 10 + i}, Colour::white, Colour::black);
        EXPECT_EQ(curr_wnd, 5);
        // ws.back() gives up window 5 and stays in the vector as an empty object, which pop_back
        // then destroys.
        Window top = std::move(ws.back());
        EXPECT_FALSE(ws.back().is_open());
        EXPECT_TRUE(top.is_top());
        ws.pop_back();
        EXPECT_EQ(curr_wnd, 5) << "the moved-from object closed nothing";
        // Assigning closes the target's own window, with what lies above it.
        ws[3] = std::move(ws[1]);
        // ws[3] held window 4, so the assignment closed 5 and 4 and then took over window 2. That
        // leaves height 3, with ws[2] holding the top one.
        EXPECT_EQ(curr_wnd, 3);
        EXPECT_FALSE(top.is_open());
        EXPECT_TRUE(ws[3].is_open());
        EXPECT_FALSE(ws[3].is_top()) << "it holds the second window now";
        EXPECT_FALSE(ws[1].is_open());
        EXPECT_TRUE(ws[2].is_top());
    }
    // The vector closed its first window first: the others with it, top down.
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

TEST_F(WindowTest, AWindowTheCCallsClosedIsClosedAndItsPlaceIsNotItsOwn) {
    Window a({5, 5, 40, 15}, Colour::white, Colour::blue);
    establish_window(2, 2, 20, 10, 7, 0, 1);
    EXPECT_TRUE(a.is_open());
    EXPECT_FALSE(a.is_top());
    // Still open but covered: write demands the top window, not merely an open one.
    EXPECT_THROW(a.write(2, 2, "beneath"), cellkit::Error);
    delete_window();
    delete_window();                          // the C code closes a's window too
    establish_window(5, 5, 40, 15, 7, 0, 0);  // and opens another at its place
    // The new window has the same corners and the same stack number 1, so neither is enough to
    // recognise a's own.
    EXPECT_FALSE(a.is_open());
    a.close();
    EXPECT_EQ(curr_wnd, 1) << "the C code's window stays";
    // No object owns this window, so it has to be closed by hand.
    delete_window();
}

TEST_F(WindowTest, WritesAreInTheWindowsColoursWhateverIsInForce) {
    Window w({10, 5, 30, 8}, Colour::white, Colour::blue);
    // Colours unlike the window's own: 4 on 2 makes attribute 0x24, while white on blue is 0x1F
    // and yellow on red 0x4E.
    textcolor(4);
    textbackground(2);
    w.write(2, 2, "a");
    w.title("t");
    EXPECT_EQ(cellkit::test::attr(11, 6), 0x1F);
    EXPECT_EQ(cellkit::test::attr(19, 5), 0x1F);
    EXPECT_EQ(_video.attribute, 0x24) << "what was in force is put back";
    w.write(3, 3, "b", Colour::yellow, Colour::red);
    EXPECT_EQ(cellkit::test::attr(12, 7), 0x4E);
    EXPECT_EQ(_video.attribute, 0x24);
    w.clear();
    // clear blanks the inside and leaves the frame standing at both ends of the row.
    EXPECT_EQ(picture(10, 6, 30, 6), (std::vector<std::string>{"│                   │"}));
    // Off the screen, however far (no coordinate wraps round into it).
    const auto before = vram();
    // Cut to 16 bits, 65538 and -65534 would both become 2, a row inside the window.
    for (const auto& [x, y] :
         {std::pair{-70000, 2}, {70000, 2}, {2, 65538}, {2, -65534}, {100, 30}})
        w.write(x, y, "off");
    EXPECT_EQ(vram(), before);
}

TEST_F(WindowTest, SuspendLendsTheTerminalOnceWhateverTheNesting) {
    Window w({10, 5, 30, 8}, Colour::white, Colour::blue);
    {
        const cellkit::Suspend lent;
        // The outer guard suspends the terminal and the inner one finds it already lent, so both
        // counts move once, the resume when the outer guard ends.
        EXPECT_EQ(term->suspends(), 1);
        {
            const cellkit::Suspend again;  // a helper that lends it too
            EXPECT_EQ(term->suspends(), 1);
        }
        EXPECT_EQ(term->resumes(), 0) << "still lent to the outer guard's child";
        w.write(2, 2, "meanwhile");  // video memory only
    }
    EXPECT_EQ(term->resumes(), 1);
    // back() on an empty list would be undefined, so the test stops here if no frame was shown.
    ASSERT_FALSE(term->frames().empty());
    EXPECT_EQ(cellkit::test::text(term->frames().back(), 6, 11, 19), "meanwhile")
        << "the whole screen shown again";
}

}  // namespace
