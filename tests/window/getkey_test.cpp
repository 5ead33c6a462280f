// The key reader: folding of two-code keys and the help hook.
#include <string>

#include "support/screen.hpp"

namespace {

using cellkit::test::ScreenTest;

class GetkeyTest : public ScreenTest {};

// A report with first code 0 comes out as its second code plus 128: 59 gives 187, 15 gives 143. A
// second code already above 127 stays as it is, as 132 does. With a first code other than 0, that
// code is returned.
TEST_F(GetkeyTest, FoldsKeysReportedAsZeroAndASecondCode) {
    struct {
        cellkit::console::Key report;
        int code;
    } const cases[] = {
        {{0, 59}, KEY_F1},         {{0, 68}, KEY_F10},   {{0, 71}, KEY_HOME},
        {{0, 72}, KEY_UP},         {{0, 83}, KEY_DEL},   {{0, 115}, KEY_CTRL_LEFT},
        {{0, 119}, KEY_CTRL_HOME}, {{0, 132}, 132},      {{0, 15}, 143},
        {{10, 0}, KEY_LF},         {{13, 0}, KEY_ENTER}, {{'a', 0}, 'a'},
        {{4, 0}, KEY_CTRL_D},      {{27, 0}, KEY_ESC},   {{255, 0}, 255},
    };
    // All reports are queued before the first read, so the order of the queue is checked too.
    for (const auto& c : cases) term->keys({c.report});
    for (const auto& c : cases)
        EXPECT_EQ(getkey(), c.code) << int(c.report.code) << "," << int(c.report.second);
    EXPECT_EQ(KEY_F1, 187);
}

// 71 + 128 is 199, so the number alone cannot tell the two apart; that takes key_origin.
TEST_F(GetkeyTest, CodesOf128AndAboveTypedDirectlyEqualTheFoldedKey) {
    term->key(199);
    term->extended(71);
    EXPECT_EQ(getkey(), KEY_HOME);
    EXPECT_EQ(getkey(), KEY_HOME);
}

TEST_F(GetkeyTest, NeverReturnsZero) {
    // A key reported as 0, 0 still folds to 128; no character code is 0.
    term->extended(0);
    for (int c = 1; c < 256; ++c) term->key(c);
    EXPECT_EQ(getkey(), 128);
    for (int c = 1; c < 256; ++c) EXPECT_EQ(getkey(), c);  // each character code as it stands
}

// Shared by several tests, so a test that counts calls sets it to 0 first.
int help_calls;
void count_help() { ++help_calls; }
void help_that_unhooks() {
    ++help_calls;
    helpfunc = nullptr;
}

// One getkey call swallows both help keys and returns only with the x that follows.
TEST_F(GetkeyTest, HelpKeyCallsTheRoutineEachTimeAndIsNotReturned) {
    help_calls = 0;
    helpkey = KEY_F1;
    helpfunc = count_help;
    term->extended(59);
    term->extended(59);
    term->key('x');
    EXPECT_EQ(getkey(), 'x');
    EXPECT_EQ(help_calls, 2);
}

TEST_F(GetkeyTest, HelpKeyWithoutRoutineIsReturned) {
    helpkey = KEY_F1;
    term->extended(59);
    EXPECT_EQ(getkey(), KEY_F1);
}

// helpkey is not set here and is 0 from the start, which means no help key, even with a routine in
// place.
TEST_F(GetkeyTest, RoutineWithHelpKeyZeroIsNeverCalled) {
    help_calls = 0;
    helpfunc = count_help;
    term->extended(59);
    term->key(1);
    EXPECT_EQ(getkey(), KEY_F1);
    EXPECT_EQ(getkey(), 1);
    EXPECT_EQ(help_calls, 0);
}

TEST_F(GetkeyTest, RoutineClearingTheHookMakesTheKeyOrdinaryFromTheNextKeyOn) {
    help_calls = 0;
    helpkey = KEY_F1;
    helpfunc = help_that_unhooks;
    term->extended(59);
    term->extended(59);
    // The first F1 runs the routine and is swallowed. The hook is empty by the time the second
    // arrives, so that one is returned.
    EXPECT_EQ(getkey(), KEY_F1);
    EXPECT_EQ(help_calls, 1);
}

TEST_F(GetkeyTest, HelpRoutineReadingKeysNestsOnTheHelpKey) {
    // Static, so that the lambda can use them without a capture; they would keep their values
    // between runs and are reset for that reason.
    static int depth, deepest;
    static std::string inner;
    depth = deepest = 0;
    inner.clear();
    helpkey = KEY_F1;
    helpfunc = [] {
        ++depth;
        if (depth > deepest) deepest = depth;
        // The character is added only after the inner read returns, so the nested call adds its a
        // before the outer call adds b.
        inner += static_cast<char>(getkey());
        --depth;
    };
    // F1 calls the routine, whose read meets F1 again (nested call reading
    // 'a'), then reads 'b'; the outer read then gets 'c'.
    term->extended(59);
    term->extended(59);
    term->type("abc");
    EXPECT_EQ(getkey(), 'c');
    EXPECT_EQ(inner, "ab");
    EXPECT_EQ(deepest, 2);
}

TEST_F(GetkeyTest, KeyOriginTellsKeysFromTypedText) {
    term->extended(68);  // F10
    term->typed(196);    // a typed ─: the same number
    term->key(KEY_ENTER);
    term->typed(13);  // a typed ♪
    term->key('a');
    term->typed('a');
    const int want[][2] = {{KEY_F10, KEY_ORIGIN_EXTENDED}, {196, KEY_ORIGIN_TEXT},
                           {KEY_ENTER, KEY_ORIGIN_KEY},    {13, KEY_ORIGIN_TEXT},
                           {'a', KEY_ORIGIN_KEY},          {'a', KEY_ORIGIN_TEXT}};
    for (const auto& w : want) {
        EXPECT_EQ(getkey(), w[0]);
        // key_origin speaks of the latest read, so it has to be asked before the next getkey.
        EXPECT_EQ(key_origin(), w[1]) << w[0];
    }
}

// key_origin tells of the key read last, through whichever call: getch's
// two halves of F10 leave it extended, and a getkey that takes the second
// half getch still owed gets it as a key.
TEST_F(GetkeyTest, KeyOriginFollowsTheKeyReadLastByAnyCall) {
    term->extended(68);  // F10
    term->typed('x');
    term->extended(59);  // F1
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(key_origin(), KEY_ORIGIN_EXTENDED);
    EXPECT_EQ(getch(), 68);
    EXPECT_EQ(key_origin(), KEY_ORIGIN_EXTENDED);
    EXPECT_EQ(getch(), 'x');
    EXPECT_EQ(key_origin(), KEY_ORIGIN_TEXT);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getkey(), 59);
    EXPECT_EQ(key_origin(), KEY_ORIGIN_KEY);
}

TEST_F(GetkeyTest, TypedTextCallsTheHelpRoutineOnlyAsPrintableAscii) {
    help_calls = 0;
    helpfunc = count_help;
    helpkey = KEY_F1;
    // KEY_F1 is 187, outside ASCII, so as typed text it is returned like any character.
    term->typed(KEY_F1);  // a typed ╗ is no F1
    EXPECT_EQ(getkey(), KEY_F1);
    EXPECT_EQ(key_origin(), KEY_ORIGIN_TEXT);
    EXPECT_EQ(help_calls, 0);
    helpkey = '?';
    term->typed('?');  // a typed ? and the key ? are one thing
    term->key('x');
    EXPECT_EQ(getkey(), 'x');
    EXPECT_EQ(help_calls, 1);
    helpfunc = nullptr;
    helpkey = 0;
}

}  // namespace
