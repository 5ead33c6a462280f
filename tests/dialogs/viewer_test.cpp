// The text viewer: pages, scrolling both ways, the search, files read as
// UTF-8, and leaving it.
#include <cellkit/constants.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::DialogTest;
using cellkit::test::text;
using cellkit::test::vram;

// Each test queues its keys, mouse clicks or typed text first and then calls the viewer, which
// runs until one of them leaves it. What was drawn is checked afterwards from the frames the
// terminal recorded, by text found in a screen row.
class ViewerTest : public DialogTest {
protected:
    static std::string numbered(int n) {
        std::string t;
        // Numbers start at 1 and each line ends in a newline, so the search and scroll checks can
        // name a line by its number.
        for (int i = 1; i <= n; ++i) t += "line " + std::to_string(i) + "\n";
        return t;
    }
    // The first text row's line of frame i ("line 7"), or "".
    std::string top_line(std::size_t i, int row) const {
        const std::string s = text(term->frames().at(i), row);
        const auto at = s.find("line ");
        if (at == std::string::npos) return "";
        return s.substr(at, s.find(' ', at + 5) - at);
    }
};

TEST_F(ViewerTest, PagesScrollAndTheScreenComesBack) {
    // Fills the screen with something recognisable, so that the comparison with before at the end
    // shows whether the viewer put back what it covered.
    cellkit::test::fill_pattern();
    const auto before = vram();
    const std::string t = numbered(30);
    DIALOG_OPTIONS o{};
    o.height = 10;  // six rows of text
    // Frame 0 is the first picture and frame i the one after i of these keys; Enter leaves, so it
    // is not looked up below.
    press({KEY_DOWN, KEY_PGDN, KEY_END, KEY_PGUP, KEY_HOME, KEY_ENTER});
    ASSERT_EQ(dialog_text_buffer(&o, t.data(), t.size()), DIALOG_OK);
    const int row = [&] {
        for (int r = 1; r <= 25; ++r)
            if (text(term->frames()[0], r).find("line 1 ") != std::string::npos) return r;
        return 0;
    }();
    ASSERT_GT(row, 0);
    EXPECT_EQ(top_line(0, row), "line 1");
    EXPECT_EQ(top_line(1, row), "line 2");
    // A page is the six text rows: 2 + 6 = 8.
    EXPECT_EQ(top_line(2, row), "line 8");
    EXPECT_EQ(top_line(3, row), "line 25");
    EXPECT_EQ(top_line(4, row), "line 19");
    EXPECT_EQ(top_line(5, row), "line 1");
    EXPECT_NE(text(term->frames()[3], row + 8).find("100%"), std::string::npos);
    EXPECT_NE(text(term->frames()[0], row + 7).find("[ Exit ]"), std::string::npos);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

TEST_F(ViewerTest, TabsControlsAndLongLines) {
    const std::string t = "a\tb\r\nx\ay\n" + std::string(100, 'w') + "END";
    DIALOG_OPTIONS o{};
    o.width = 40;  // 36 columns of text
    press({KEY_RIGHT, KEY_END});
    term->key(KEY_ESC);
    ASSERT_EQ(dialog_text_buffer(&o, t.data(), t.size()), DIALOG_ESC);
    const auto& first = term->frames()[0];
    int row = 0;
    // The tab after "a" runs to column 8, hence seven blanks before "b".
    for (int r = 1; r <= 25 && row == 0; ++r)
        if (text(first, r).find("a       b") != std::string::npos) row = r;
    ASSERT_GT(row, 0);
    // The control character inside the second line takes one cell, drawn as a blank.
    EXPECT_NE(text(first, row + 1).find("x y"), std::string::npos);
    EXPECT_EQ(text(first, row).find("\r"), std::string::npos);
    // Right scrolls by 8 columns: the long line then shows from its 9th.
    EXPECT_EQ(text(term->frames()[1], row).find("a       b"), std::string::npos);
    // "b" stood at offset 8, so a scroll by 8 makes it the first character shown.
    EXPECT_NE(text(term->frames()[1], row).find(" b"), std::string::npos);
}

TEST_F(ViewerTest, SearchFindsTheNextLineThatHoldsTheTextInEitherCase) {
    const std::string t = numbered(40);
    DIALOG_OPTIONS o{};
    o.height = 10;
    term->typed('/');
    term->type("LINE 3");
    press({KEY_ENTER});  // the input box's OK
    term->typed('n');    // line 30
    term->typed('n');    // 31
    term->type("/");
    term->type("zzz");
    press({KEY_ENTER});  // nothing holds it: the bell
    press({KEY_ESC});
    ASSERT_EQ(dialog_text_buffer(&o, t.data(), t.size()), DIALOG_ESC);
    EXPECT_EQ(term->bells(), 1);
    int row = 0;
    for (int r = 1; r <= 25 && row == 0; ++r)
        if (text(term->frames()[0], r).find("line 1 ") != std::string::npos) row = r;
    ASSERT_GT(row, 0);
    const auto& frames = term->frames();
    // The frame after the search: line 3 on top, its match highlighted.
    bool found3 = false, found30 = false, found31 = false;
    // The flags build on each other, so the lines must come to the top in the order 3, 30, 31.
    // With 40 lines and six rows the last possible top is 35, which leaves room for both 30 and
    // 31.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string s = top_line(i, row);
        found3 = found3 || s == "line 3";
        found30 = found30 || (found3 && s == "line 30");
        found31 = found31 || (found30 && s == "line 31");
        if (s == "line 3") {
            const int col = column_of("line 3", row);
            EXPECT_EQ(cellkit::test::attr(frames[i], col, row), 0x1F);
        }
    }
    EXPECT_TRUE(found3);
    EXPECT_TRUE(found30);
    EXPECT_TRUE(found31);
}

TEST_F(ViewerTest, AFileIsReadAsUtf8AndAMissingOneIsRefused) {
    // A writable array, because mkstemp replaces the X's in place; the same path is used for
    // reading and unlinking.
    char path[] = "/tmp/viewer_test_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string body = "caf\xc3\xa9 au lait\n\xe2\x94\x80 rule\n";
    ASSERT_EQ(write(fd, body.data(), body.size()), static_cast<ssize_t>(body.size()));
    close(fd);
    press({KEY_ENTER});
    EXPECT_EQ(dialog_text_file(nullptr, path), DIALOG_OK);
    EXPECT_GT(row_of("café au lait"), 0);
    EXPECT_GT(row_of("─ rule"), 0);
    unlink(path);

    // The path was just unlinked, so it names no file. Clearing errno first makes sure ENOENT
    // comes from this call.
    errno = 0;
    EXPECT_EQ(dialog_text_file(nullptr, path), DIALOG_ERROR);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(dialog_text_file(nullptr, nullptr), DIALOG_ERROR);
    EXPECT_EQ(dialog_text_buffer(nullptr, nullptr, 3), DIALOG_ERROR);
    // The one frame belongs to the successful view: the refused calls drew nothing.
    EXPECT_EQ(term->frames().size(), 1U);
}

TEST_F(ViewerTest, AClickOnTheButtonOrItsLetterLeaves) {
    // This first run is there to draw the box, so that the button's place can be looked up; the
    // same text and options put it there again for the click.
    press({KEY_ESC});
    ASSERT_EQ(dialog_text_buffer(nullptr, "short", 5), DIALOG_ESC);
    const int row = row_of("[ Exit ]");
    // Three columns into "[ Exit ]" is the "x", well inside the button.
    term->click(column_of("[ Exit ]", row) + 3, row);
    EXPECT_EQ(dialog_text_buffer(nullptr, "short", 5), DIALOG_OK);
    // Reading this Esc back as the next key shows that the click left nothing queued ahead of it.
    term->key(KEY_ESC);
    EXPECT_EQ(getkey(), KEY_ESC);
    term->typed('e');
    EXPECT_EQ(dialog_text_buffer(nullptr, "", 0), DIALOG_OK);
}

}  // namespace
