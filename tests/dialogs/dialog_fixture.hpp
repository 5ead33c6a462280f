// The dialogs' tests' fixture: every layer at its start state, keys queued
// as the library's key codes, and where a label stands on the screen.
#pragma once

#include <cellkit/dialogs.h>

#include <initializer_list>
#include <string>

#include "state.hpp"
#include "support/screen.hpp"

namespace cellkit::test {

class DialogTest : public ScreenTest {
protected:
    void SetUp() override {
        dialogs::reset();
        ScreenTest::SetUp();
    }
    void TearDown() override {
        dialogs::reset();  // a gauge a test left open: its windows go with the window manager's
        ScreenTest::TearDown();
    }
    // Queues key codes as the keyboard reports them: codes of 128 and above
    // as the two-code keys that fold to them.
    void press(std::initializer_list<int> codes) {
        for (int c : codes) {
            if (c >= 128)
                term->extended(c - 128);
            else
                term->key(c);
        }
    }
    // The screen column where `s` starts on row `row` of the last frame
    // presented (the first one from the left), or 0.
    int column_of(const std::string& s, int row) const {
        const std::string line = text(term->frames().back(), row);
        const auto at = line.find(s);
        if (at == std::string::npos) return 0;
        // Columns are characters: a frame's glyph takes three bytes.
        int col = 1;
        for (std::size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
        return col;
    }
    // The row of the last frame presented where `s` stands, from the top, or 0.
    int row_of(const std::string& s) const {
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            if (text(term->frames().back(), row).find(s) != std::string::npos) return row;
        return 0;
    }
};

}  // namespace cellkit::test
