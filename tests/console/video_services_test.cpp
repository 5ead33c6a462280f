// The PC video services on the in-memory screen.
#include <cellkit/console.h>

#include "support/console_screen.hpp"

using cellkit::test::attr;
using cellkit::test::ch;
using cellkit::test::text;

namespace {

class VideoServices : public cellkit::test::ConsoleTest {
protected:
    union REGS r {};
    void call() { int86(0x10, &r, &r); }
    const cellkit::console::Frame& frame() { return cellkit::console::current_frame(); }
};

TEST_F(VideoServices, SetCursorTypeChangesOnlyTheShape) {
    gotoxy(5, 6);
    r.h.ah = 1;
    r.x.cx = 0x0106;
    call();
    EXPECT_EQ(frame().cursor_shape, 0x0106);
    EXPECT_EQ(frame().cursor_col, 4);
    EXPECT_EQ(frame().cursor_row, 5);
    r.h.ah = 1;
    r.x.cx = 0x2000;
    call();
    EXPECT_FALSE(frame().cursor_visible()) << "bit 5 of the first scan line hides the cursor";
}

TEST_F(VideoServices, SetAndReadCursorPosition) {
    r.h.ah = 2;
    r.h.dh = 3;
    r.h.dl = 7;
    call();
    EXPECT_EQ(frame().cursor_col, 7);
    EXPECT_EQ(frame().cursor_row, 3);
    EXPECT_TRUE(frame().cursor_visible());
    r = {};
    r.h.ah = 3;
    call();
    EXPECT_EQ(r.x.dx, 0x0307);
    EXPECT_EQ(r.x.cx, frame().cursor_shape);
    r = {};
    r.h.ah = 2;
    r.h.bh = 1;  // no second display page: ignored
    call();
    EXPECT_EQ(frame().cursor_row, 3);
    r.h.bh = 0;
    r.x.dx = 0x1900;
    call();
    EXPECT_FALSE(frame().cursor_visible());
}

TEST_F(VideoServices, ScrollUpAndDownBlankTheFreedRowsInBh) {
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    auto at = [&](int c, int row) { return before[static_cast<size_t>((row - 1) * 80 + c - 1)]; };
    r.h.ah = 6;
    r.h.al = 2;
    r.h.bh = 0x1F;
    r.h.ch = 4, r.h.cl = 9, r.h.dh = 9, r.h.dl = 19;  // rows 5..10, columns 10..20
    call();
    EXPECT_EQ(*_VPTR(10, 5), at(10, 7));
    EXPECT_EQ(*_VPTR(20, 8), at(20, 10));
    EXPECT_EQ(*_VPTR(10, 9), 0x1F20);
    EXPECT_EQ(*_VPTR(20, 10), 0x1F20);
    EXPECT_EQ(*_VPTR(21, 5), at(21, 5)) << "columns beside the rectangle stay";
    EXPECT_EQ(*_VPTR(10, 11), at(10, 11));

    cellkit::test::fill_pattern();
    r.h.ah = 7;
    r.h.al = 1;
    r.h.bh = 0x70;
    call();
    EXPECT_EQ(*_VPTR(10, 6), at(10, 5));
    EXPECT_EQ(*_VPTR(20, 10), at(20, 9));
    EXPECT_EQ(*_VPTR(15, 5), 0x7020);
    EXPECT_EQ(*_VPTR(15, 4), at(15, 4));

    r.h.ah = 6;
    r.h.al = 0;  // 0 blanks the whole rectangle
    call();
    for (int row = 5; row <= 10; ++row) EXPECT_EQ(text(row, 10, 20), std::string(11, ' '));
}

TEST_F(VideoServices, ScrollIsClippedAndAnInvertedRectangleDoesNothing) {
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    r.h.ah = 6;
    r.h.al = 1;
    r.h.ch = 10, r.h.cl = 20, r.h.dh = 5, r.h.dl = 30;
    call();
    EXPECT_EQ(cellkit::test::vram(), before);
    r.h.ch = 23, r.h.cl = 70, r.h.dh = 200, r.h.dl = 200;  // clipped to rows 24..25, columns 71..80
    r.h.bh = 0x07;
    call();
    EXPECT_EQ(*_VPTR(80, 25), 0x0720);
    EXPECT_EQ(*_VPTR(71, 24), before[24 * 80 + 70]);
}

TEST_F(VideoServices, WriteCharacterAndAttributeRepeatsWithoutMovingTheCursor) {
    gotoxy(79, 1);
    r.h.ah = 9;
    r.h.al = 'x';
    r.h.bl = 0x4E;
    r.x.cx = 4;
    call();
    EXPECT_EQ(text(1, 79, 80), "xx");
    EXPECT_EQ(text(2, 1, 3), "xx ") << "it runs on to the next row";
    EXPECT_EQ(attr(2, 2), 0x4E);
    EXPECT_EQ(frame().cursor_col, 78);
    gotoxy(1, 25);
    r.h.ah = 9;
    r.x.cx = 60000;  // clipped at the end of the screen
    call();
    EXPECT_EQ(ch(80, 25), 'x');
}

TEST_F(VideoServices, OtherServicesOnlyCopyTheRegisters) {
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    union REGS in {
    }, out{};
    in.h.ah = 0x0E;
    in.x.si = 0x1234;
    int86(0x10, &in, &out);
    EXPECT_EQ(out.x.si, 0x1234);
    in.h.ah = 9;
    int86(0x21, &in, &out);
    EXPECT_EQ(cellkit::test::vram(), before);
}

}  // namespace
