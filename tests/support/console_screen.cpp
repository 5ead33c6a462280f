// Test helpers: screen pictures and the console's start-state fixture.
#include "support/console_screen.hpp"

#include <cellkit/codepage.hpp>
#include <cstdio>
#include <cstring>

namespace cellkit::test {

uint8_t ch(const console::Frame& f, int col, int row) {
    return static_cast<uint8_t>(f.at(col - 1, row - 1));
}
uint8_t attr(const console::Frame& f, int col, int row) {
    return static_cast<uint8_t>(f.at(col - 1, row - 1) >> 8);
}
uint8_t ch(int col, int row) { return ch(console::current_frame(), col, row); }
uint8_t attr(int col, int row) { return attr(console::current_frame(), col, row); }

std::string text(const console::Frame& f, int row, int left, int right) {
    std::string out;
    const auto& glyphs = codepage::to_unicode(f.codepage);
    for (int c = left; c <= right; ++c) codepage::append_utf8(out, glyphs[ch(f, c, row)]);
    return out;
}
std::string text(int row, int left, int right) {
    return text(console::current_frame(), row, left, right);
}

std::string attribute_row(const console::Frame& f, int row, int left, int right) {
    std::string line;
    for (int c = left; c <= right; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", attr(f, c, row));
        line += hex;
    }
    return line;
}

std::vector<std::string> picture(int left, int top, int right, int bottom) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r) rows.push_back(text(r, left, right));
    return rows;
}

std::vector<std::string> attributes(int left, int top, int right, int bottom) {
    std::vector<std::string> rows;
    for (int r = top; r <= bottom; ++r)
        rows.push_back(attribute_row(console::current_frame(), r, left, right));
    return rows;
}

std::vector<uint16_t> vram() {
    const auto& cells = console::current_frame().cells;
    return {cells.begin(), cells.end()};
}

void fill_pattern() {
    int cols = 0, rows = 0;
    console_size(&cols, &rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            *_VPTR(c, r) = console::make_cell((r * SCREEN_COLS + c) % 223 + 32, (r * 7 + c) % 127);
}

void ConsoleTest::SetUp() {
    console::reset();
    term = std::make_unique<console::Headless>();
}

void ConsoleTest::TearDown() { term.reset(); }

}  // namespace cellkit::test
