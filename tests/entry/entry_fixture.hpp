// The data-entry tests' fixture: the screen fixture (every layer at its start
// state) and keys given as the library's key codes.
#pragma once

#include <cellkit/entry.h>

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

}  // namespace cellkit::test
