// The data-entry tests' fixtures: the screen fixture (every layer at its
// start state) with keys given as the library's key codes, and the same with
// the personal-data form's layout open.
#pragma once

#include <cellkit/entry.h>

#include <array>
#include <cstring>
#include <initializer_list>

#include "fields.hpp"
#include "support/screen.hpp"

namespace cellkit::test {

class EntryTest : public ScreenTest {
protected:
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

// The personal-data form's layout: a window at 15..65 x 5..12, four fields
// from window column 14 on rows 3..6, so from absolute column 28 on rows
// 7..10: name, account, password (hidden) and phone.
class PersonalFormTest : public EntryTest {
protected:
    static constexpr int first_col = 28;
    static constexpr int name_row = 7, acct_row = 8, pass_row = 9, phone_row = 10;

    void SetUp() override {
        EntryTest::SetUp();
        open_form();
    }
    // Opens the form's window and lays out its four fields in t.
    void open_form() {
        establish_window(15, 5, 65, 12, 15, 0, 1);
        std::memset(txt, '_', 35);
        txt[35] = '\0';
        t = {{{3, 14, 1, name, txt, nullptr, 0},
              {4, 14, 1, acct, txt + 15, nullptr, 0},
              {5, 14, 1, pass, txt + 25, nullptr, 1},
              {6, 14, 1, phone, ph, nullptr, 0},
              {}}};
    }
    // Field (1..4) highlighted on a presented frame: the one whose first
    // cell is black on light grey; 0 for none, -1 for more than one.
    static int highlighted(const console::Frame& f) {
        int found = 0;
        for (int i = 0; i < 4; ++i)
            if (attr(f, first_col, name_row + i) == 0x70) found = found == 0 ? i + 1 : -1;
        return found;
    }

    char txt[36]{};
    char ph[24] = "(___) ___-____ ext.____";
    char name[36]{}, acct[21]{}, pass[11]{}, phone[15]{};
    std::array<FIELD, 5> t{};
};

}  // namespace cellkit::test
