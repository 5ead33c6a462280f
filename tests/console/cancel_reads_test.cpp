// Key reads cancelled: Esc at once, nothing asked of the backend, and the
// keys queued still there once reads go on.
#include <cellkit/backend.hpp>

#include "support/console_screen.hpp"

namespace {

class CancelReads : public cellkit::test::ConsoleTest {};

TEST_F(CancelReads, EveryReadIsAnEscAndTheQueueWaits) {
    term->extended(59);  // F1: 0, then 59
    term->type("a");
    EXPECT_EQ(getch(), 0);
    EXPECT_FALSE(cellkit::console::cancel_key_reads(true));
    const auto frames = term->frames().size();
    for (const bool mouse : {false, true}) {
        const cellkit::console::Key k = cellkit::console::next_key(mouse);
        EXPECT_EQ(k.code, 27);
        EXPECT_EQ(k.origin, cellkit::console::KeyOrigin::key);
    }
    EXPECT_EQ(getch(), 27) << "the second code owed waits";
    EXPECT_EQ(term->frames().size(), frames) << "nothing shown";
    EXPECT_EQ(term->pending(), 1U);
    EXPECT_TRUE(cellkit::console::cancel_key_reads(false));
    EXPECT_EQ(getch(), 59);
    EXPECT_EQ(getch(), 'a');
}

TEST_F(CancelReads, ResetEndsIt) {
    cellkit::console::cancel_key_reads(true);
    cellkit::console::reset();
    term->key('b');
    EXPECT_EQ(getch(), 'b');
}

}  // namespace
