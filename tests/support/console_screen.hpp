// Test helpers that need only the console: the screen as pictures of text
// and attributes, and a fixture that puts the console back to its start state.
#pragma once

#include <cellkit/console.h>
#include <gtest/gtest.h>

#include <cellkit/backend.hpp>
#include <cellkit/headless.hpp>
#include <memory>
#include <string>
#include <vector>

namespace cellkit::test {

// Character code and attribute of the cell at absolute column, row (1-based),
// in video memory now or in a frame the backend was given.
uint8_t ch(int col, int row);
uint8_t attr(int col, int row);
uint8_t ch(const console::Frame& f, int col, int row);
uint8_t attr(const console::Frame& f, int col, int row);

// Row `row`, columns left..right, as UTF-8 glyphs in the frame's code page.
std::string text(int row, int left = 1, int right = SCREEN_COLS);
std::string text(const console::Frame& f, int row, int left = 1, int right = SCREEN_COLS);

// Row `row`'s attributes, columns left..right, two hex digits a cell.
std::string attribute_row(const console::Frame& f, int row, int left = 1, int right = SCREEN_COLS);

// Rows top..bottom of columns left..right, one string each.
std::vector<std::string> picture(int left, int top, int right, int bottom);

// The same rectangle's attributes, two hex digits a cell, a string a row.
std::vector<std::string> attributes(int left, int top, int right, int bottom);

// The whole of video memory, for byte-for-byte comparisons.
std::vector<uint16_t> vram();

// Fills the screen, whatever its size, with a recognisable pattern: every
// cell of a row a different character and attribute.
void fill_pattern();

// The console back to its start state through its reset, and a fresh
// headless backend.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<console::Headless> term;
};

}  // namespace cellkit::test
