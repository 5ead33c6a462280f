// The data-entry tests' fixture: a clean screen and window stack plus the
// library's current-field state and insert mode back at their start values.
#pragma once

#include <cellkit/entry.h>

#include <initializer_list>

#include "fields.hpp"
#include "support/screen.hpp"
#include "validation.hpp"

namespace cellkit::test {

class EntryTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        reset_entry_state();
    }
    void TearDown() override {
        reset_entry_state();
        ScreenTest::TearDown();
    }
    static void reset_entry_state() {
        fld = nullptr;
        buff = nullptr;
        mask = nullptr;
        entry::fhead = nullptr;
        entry::ftail = nullptr;
        inserting = 1;
        entry::reset_checks();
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
};

}  // namespace cellkit::test
