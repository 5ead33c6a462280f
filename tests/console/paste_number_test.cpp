// getch's record of pasted keys: which keys came in a paste, and which
// paste, so that a loop can treat each paste as one act.
#include <cellkit/console.h>

#include <cellkit/backend.hpp>
#include <vector>

#include "support/console_screen.hpp"

namespace {

using cellkit::console::last_key_paste;
using cellkit::test::ConsoleTest;

TEST_F(ConsoleTest, EachRunOfPastedKeysHasItsOwnNumberAndTypedKeysNone) {
    term->paste("ab");
    term->key('c');
    term->paste("d");
    term->extended(72);  // a two-code key: its second code is no new key
    term->paste("e");
    term->paste("f");  // straight after another paste: the same run
    std::vector<unsigned> seen;
    for (int i = 0; i < 8; ++i) {
        getch();
        seen.push_back(last_key_paste());
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 1, 0, 2, 0, 0, 3, 3}));
}

}  // namespace
