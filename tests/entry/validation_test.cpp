// Field checks: position classes and accept routines refuse characters and
// the insertions and deletions that would break them, upper-case classes
// raise letters, pastes ring once, and leave checks keep the cursor in a
// field; fields without checks are edited as before.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "entry_fixture.hpp"

namespace {

using namespace cellkit::test;
using cellkit::entry::data_value;
using cellkit::entry::read_field;

constexpr int ins = 1, ovr = 0;

// A character typed as text rather than pressed as a key: how characters
// from 128 up arrive (a key of that code is an extended key, which types
// nothing).
constexpr int text = 0x1000;

// No zero at the first position: what a class cannot say.
int no_leading_zero(FIELD*, int position, int c) { return position != 1 || c != '0'; }

// A one-field template at window column 3, row 2 of a window at 11..60 x
// 4..12 (absolute column 13, row 5), edited by read_field.
class ValidationTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        establish_window(11, 4, 60, 12, 15, 0, 0);
    }
    void send(const std::vector<int>& codes) {
        for (int c : codes) {
            if ((c & text) != 0)
                term->typed(c & 0xFF);
            else
                press({c});
        }
    }
    int edit(const char* start, const char* classes, int mode = ins,
             int (*accept)(FIELD*, int, int) = nullptr, int (*leave)(FIELD*, int) = nullptr) {
        std::strcpy(buf_.data(), start);
        t_ = {{{2, 3, 1, buf_.data(), mask_.data(), nullptr, 0}, {}}};
        checks_ = {{{t_.data(), classes, accept, leave}, {}}};
        EXPECT_EQ(field_checks(checks_.data()), 0);
        cellkit::entry::fhead = t_.data();
        cellkit::entry::ftail = t_.data() + 1;
        fld = t_.data();
        inserting = static_cast<int16_t>(mode);
        textcolor(0);
        textbackground(15);
        data_value(fld);
        return read_field(0);
    }
    std::string buffer() const { return buf_.data(); }
    std::string mask_ = "_____";
    std::array<char, 32> buf_{};
    std::array<FIELD, 2> t_{};
    std::array<FIELD_CHECK, 2> checks_{};
};

struct Refusal {
    const char* name;
    const char* mask;
    const char* classes;
    const char* start;
    int mode;
    std::vector<int> moves;  // accepted keys first, to put the cursor in place
    int refused;             // the key that must change nothing
};

// clang-format off
const Refusal refusals[] = {
    {"LetterInDigit", "_____", "99999", "12   ", ovr, {}, 'a'},
    {"LetterInDigitInserting", "_____", "99999", "12   ", ins, {}, 'a'},
    {"DigitInLetter", "_____", "aaaaa", "ab   ", ins, {KEY_RIGHT}, '7'},
    {"PunctuationInAlnum", "_____", "xxxxx", "a1   ", ovr, {KEY_RIGHT, KEY_RIGHT}, '-'},
    {"PunctuationInUpperAlnum", "_____", "XXXXX", "A1   ", ins, {}, '-'},
    {"DigitInUpperLetter", "_____", "AAAAA", "     ", ins, {}, '5'},
    {"ControlCodeInDigit", "_____", "99999", "     ", ins, {}, 7},
    {"BlockGlyphInAlnum", "_____", "xxxxx", "     ", ovr, {}, text | 178},
    {"TypedDigitInLetter", "_____", "aaaaa", "     ", ins, {}, text | '4'},
    {"AcceptRoutine", "_____", "99999", "     ", ins, {}, '0'},
    {"PhoneLetter", "(___) ___-____ ext.____", "99999999999999", "555           ", ovr, {KEY_END}, 'x'},
    {"InsertPushesLetterIntoDigit", "_____", "aa999", "ab   ", ins, {}, 'c'},
    {"InsertPushesDigitIntoLetter", "_____", "9a___", "1    ", ins, {}, '2'},
    {"DelPullsLetterIntoDigit", "_____", "99a__", "12x  ", ins, {}, KEY_DEL},
    {"BackspacePullsLetterIntoDigit", "_____", "99a__", "12x  ", ins, {KEY_RIGHT}, KEY_BS},
    {"CtrlDPullsLetterIntoDigit", "_____", "9_9__", "1 x  ", ins, {}, KEY_CTRL_D},
    {"CtrlDOnBlanksPullsLetterIntoDigit", "_____", "99___", "1  x ", ins, {KEY_RIGHT}, KEY_CTRL_D},
    {"DelPullsLowerCaseIntoUpper", "_____", "U____", "Ab   ", ins, {}, KEY_DEL},
    {"BlankBetweenDigits", "_____", "99999", "12   ", ovr, {}, ' '},
    {"TypingPastABlankOfDigits", "_____", "99999", "1    ", ovr, {KEY_RIGHT, KEY_RIGHT}, '2'},
    {"InsertingABlankBeforeDigits", "_____", "99999", "12   ", ins, {}, ' '},
    {"DeletionPullsADigitBehindABlank", "_____", "9____", "1 3  ", ins, {}, KEY_DEL},
    {"TypingIntoAFixedPosition", "_____", "-9999", "x1   ", ovr, {}, 'y'},
    {"DeletionIntoAFixedPosition", "_____", "--999", "ab1  ", ins, {KEY_RIGHT}, KEY_DEL},
};
// clang-format on

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refused : public ValidationTest, public ::testing::WithParamInterface<Refusal> {};

// The frame presented before the refused key and the one before the next
// key are the same: cells, cursor place and shape. The bell rang once.
TEST_P(Refused, RingsAndChangesNothing) {
    const Refusal& r = GetParam();
    mask_ = r.mask;
    send(r.moves);
    send({r.refused, KEY_ESC});
    const int accept_zero = std::strcmp(r.name, "AcceptRoutine") == 0;
    EXPECT_EQ(edit(r.start, r.classes, r.mode, accept_zero ? no_leading_zero : nullptr), KEY_ESC);
    EXPECT_EQ(buffer(), r.start);
    EXPECT_EQ(term->bells(), 1);
    // Frames: one per key read and one with the bell; from the one before
    // the refused key on, all show the same picture.
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), r.moves.size() + 3);
    for (std::size_t i = r.moves.size(); i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[r.moves.size()]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Refused, ::testing::ValuesIn(refusals),
                         [](const auto& p) { return std::string(p.param.name); });

struct Accepted {
    const char* name;
    const char* classes;
    const char* start;
    int mode;
    std::vector<int> keys;  // then Esc
    const char* buffer;
    int fx;
};

// clang-format off
const Accepted accepted[] = {
    {"DigitsInDigits", "99999", "     ", ins, {'1', '2', '3'}, "123  ", 4},
    {"BlankFitsWhereTheClassSaysSo", "#####", "12   ", ovr, {' '}, " 2   ", 2},
    {"BlankOfDigitsAtTheEmptyEnd", "99999", "12   ", ovr, {KEY_RIGHT, ' '}, "1    ", 3},
    {"DeletionLeavesTheBlanksAtTheEnd", "99999", "123  ", ins, {KEY_DEL}, "23   ", 1},
    {"TypingOverAnOldGapIsNotJudgedForIt", "99999", "1 3  ", ovr, {'5'}, "5 3  ", 2},
    {"FixedPositionsAroundAnEditableOne", "--9--", "ab1cd", ovr, {KEY_RIGHT, KEY_RIGHT, '7'}, "ab7cd", 4},
    {"UpperAlnumRaises", "XXXXX", "     ", ins, {'a', '1', 'b'}, "A1B  ", 4},
    {"UpperAnyRaisesAndTakesTheRest", "UUUUU", "     ", ins, {'q', '-', 'Z'}, "Q-Z  ", 4},
    {"UpperLetterRaisesAccented", "AAAAA", "     ", ins, {text | 132, text | 135, text | 131}, "\x8e\x80\x83  ", 4},
    {"LowerClassKeepsCase", "aaaaa", "     ", ins, {text | 'q', 'Q', text | 130}, "qQ\x82  ", 4},
    {"ShortClassStringLeavesAny", "9", "     ", ins, {'1', 'x', '-'}, "1x-  ", 4},
    {"InsertPushingOnlyBlanksAndFits", "aa999", "     ", ins, {'b', KEY_LEFT, 'c'}, "cb   ", 2},
    {"InsertPushingDigitsAlongDigits", "99999", "12   ", ins, {'0'}, "012  ", 2},
    {"DelPullingFittingCharacters", "aa999", "ab12 ", ins, {KEY_RIGHT, KEY_RIGHT, KEY_DEL}, "ab2  ", 3},
    {"CtrlDOnWordPullingBlanks", "x____", "1 ab ", ins, {KEY_CTRL_D}, "ab   ", 1},
    {"RefusedThenAccepted", "99999", "     ", ins, {'a', '4'}, "4    ", 2},
};
// clang-format on

void PrintTo(const Accepted& a, std::ostream* os) { *os << a.name; }

class Takes : public ValidationTest, public ::testing::WithParamInterface<Accepted> {};

TEST_P(Takes, EditsAsItShould) {
    const Accepted& a = GetParam();
    send(a.keys);
    send({KEY_ESC});
    EXPECT_EQ(edit(a.start, a.classes, a.mode), KEY_ESC);
    EXPECT_EQ(buffer(), a.buffer);
    EXPECT_EQ(fld->fx, a.fx);
    const bool refused_one = std::strcmp(a.name, "RefusedThenAccepted") == 0;
    EXPECT_EQ(term->bells(), refused_one ? 1 : 0);
    // What the buffer holds is what the field shows.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ch(13 + i, 5), static_cast<uint8_t>(a.buffer[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Takes, ::testing::ValuesIn(accepted),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ValidationTest, APasteOffersEachCharacterAndRingsOnceForTheRefusedOnes) {
    mask_ = "________";
    term->paste("1a2b-3");
    press({KEY_ESC});
    EXPECT_EQ(edit("        ", "99999999"), KEY_ESC);
    EXPECT_EQ(buffer(), "123     ");
    EXPECT_EQ(term->bells(), 1);
}

TEST_F(ValidationTest, APasteThatFitsRingsNothingAndTypingRingsForEachRefusal) {
    mask_ = "________";
    term->paste("12");
    term->type("ab");
    term->paste("3x4y");
    press({KEY_ESC});
    EXPECT_EQ(edit("        ", "99999999"), KEY_ESC);
    EXPECT_EQ(buffer(), "1234    ");
    EXPECT_EQ(term->bells(), 3);  // a, b typed; one for the second paste
}

TEST_F(ValidationTest, PastesWithAKeyBetweenThemRingOnceEach) {
    mask_ = "________";
    term->paste("1x");
    press({KEY_LEFT});
    term->paste("y2z");
    press({KEY_ESC});
    EXPECT_EQ(edit("        ", "99999999"), KEY_ESC);
    EXPECT_EQ(buffer(), "21      ");
    EXPECT_EQ(term->bells(), 2);
}

TEST_F(ValidationTest, FieldsWithoutChecksTakeEverything) {
    // Checks in force for another field change nothing here.
    FIELD other{1, 1, 1, nullptr, nullptr, nullptr, 0};
    std::array<FIELD_CHECK, 2> elsewhere{{{&other, "99999", nullptr, nullptr}, {}}};
    std::strcpy(buf_.data(), "     ");
    t_ = {{{2, 3, 1, buf_.data(), mask_.data(), nullptr, 0}, {}}};
    ASSERT_EQ(field_checks(elsewhere.data()), 0);
    cellkit::entry::fhead = t_.data();
    cellkit::entry::ftail = t_.data() + 1;
    fld = t_.data();
    data_value(fld);
    term->paste("a-");
    press({'b', 7, KEY_ESC});
    EXPECT_EQ(read_field(0), KEY_ESC);
    EXPECT_EQ(buffer(), "a-b\a ");
    EXPECT_EQ(term->bells(), 1);  // only the bell code, stored and sounded as always
}

TEST(FieldChecks, ABadClassIsRefusedAndTheChecksInForceStay) {
    field_checks(nullptr);
    FIELD f{1, 1, 1, nullptr, nullptr, nullptr, 0};
    std::array<FIELD_CHECK, 2> good{{{&f, "9aAxXU_", nullptr, nullptr}, {}}};
    std::array<FIELD_CHECK, 3> bad{
        {{&f, "99", nullptr, nullptr}, {&f, "9?", nullptr, nullptr}, {}}};
    EXPECT_EQ(field_checks(good.data()), 0);
    EXPECT_EQ(field_checks(bad.data()), -1);
    EXPECT_EQ(field_checks(nullptr), 0);
    field_checks(nullptr);
}

// ---- Leave checks, in a running form of two fields.

struct LeaveLog {
    std::vector<int> keys;
    int answer = 2;  // what the check says while it refuses
    bool let_go = false;
};
LeaveLog leave_log;

// Refuses every key but Esc until let_go, and paints in its own colours.
int keep_but_esc(FIELD*, int key) {
    leave_log.keys.push_back(key);
    textcolor(4);
    textbackground(1);
    if (key == KEY_ESC || leave_log.let_go) return 0;
    return leave_log.answer;
}

class LeaveTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        establish_window(15, 5, 65, 12, 15, 0, 1);
        leave_log = LeaveLog{};
        t = {{{3, 14, 1, a, ma, nullptr, 0}, {4, 14, 1, b, mb, nullptr, 0}, {}}};
        checks = {{{t.data(), nullptr, nullptr, keep_but_esc}, {}}};
        ASSERT_EQ(field_checks(checks.data()), 0);
        helpkey = 255;
        helpfunc = [] { probe.push_back(fld == nullptr ? -1 : fld->fx); };
        probe.clear();
    }
    void TearDown() override {
        helpfunc = nullptr;
        helpkey = 0;
        EntryTest::TearDown();
    }
    static inline std::vector<int> probe;  // fx of the field being edited, at each help key
    char a[6] = "     ", b[6] = "     ";
    char ma[6] = "_____", mb[6] = "_____";
    std::array<FIELD, 3> t{};
    std::array<FIELD_CHECK, 2> checks{};
};

TEST_F(LeaveTest, EveryLeavingKeyIsAskedAndRefusedKeepsTheFieldAndPutsTheCursor) {
    // Each key that would leave: the check refuses it; the help probe then
    // shows the first field still edited, its cursor on position 2.
    const std::vector<int> leaving = {KEY_TAB,      KEY_ENTER, KEY_DOWN, KEY_UP, KEY_CTRL_HOME,
                                      KEY_CTRL_END, KEY_PGDN,  KEY_F10,  KEY_LF};
    for (int k : leaving) press({k, 255});
    press({KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    std::vector<int> expected = leaving;
    expected.push_back(KEY_ESC);
    EXPECT_EQ(leave_log.keys, expected);
    EXPECT_EQ(probe, std::vector<int>(leaving.size(), 2));
    EXPECT_EQ(term->bells(), static_cast<int>(leaving.size()));
}

TEST_F(LeaveTest, MovesPastTheEndsAskTooAndTheNamedPositionIsClamped) {
    leave_log.answer = 99;  // past the last position: the last one
    std::strcpy(a, "abcde");
    press({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 255,  // Right past the end
           KEY_HOME, KEY_CTRL_LEFT, 255,                                // Ctrl+Left on the first
           KEY_CTRL_RIGHT, 255,                                         // no word follows
           KEY_END, 255,                                                // End in a full field
           'z', 255, KEY_ESC});                                         // filling the last one
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_ESC);
    EXPECT_EQ(leave_log.keys, (std::vector<int>{KEY_RIGHT, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_END,
                                                KEY_RIGHT, KEY_ESC}));
    EXPECT_EQ(probe, (std::vector<int>{5, 5, 5, 5, 5}));
    EXPECT_STREQ(a, "abcdz");
}

TEST_F(LeaveTest, AQuietRefusalRingsNothingAndTheFieldKeepsItsColours) {
    leave_log.answer = -3;
    press({KEY_TAB, 255, 'q', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(probe, std::vector<int>{3});
    EXPECT_EQ(term->bells(), 0);
    EXPECT_EQ(a[2], 'q');
    // The q went in where the check put the cursor, in the editing colours
    // (before the form drew the field again), whatever colours the check set.
    const auto& f = term->frames().back();
    EXPECT_EQ(f.cells[static_cast<std::size_t>(6 * 80 + 27 + 2)], 0x7000 | 'q');
}

// A check that tells the user itself: the message pops up over the form and
// goes again, and the editing goes on in the field, quietly.
int tell_and_keep(FIELD*, int key) {
    if (key == KEY_ESC) return 0;
    error_message("No such date");
    return -1;
}

TEST_F(LeaveTest, ACheckMayShowAnErrorMessageAndTheFieldGoesOn) {
    checks[0].leave = tell_and_keep;
    press({KEY_RIGHT, KEY_TAB, KEY_ESC, 255, 'q', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(probe, std::vector<int>{1});
    EXPECT_EQ(term->bells(), 1);  // the message's own, before its key
    EXPECT_TRUE(std::any_of(term->frames().begin(), term->frames().end(), [](const auto& f) {
        for (std::size_t i = 0; i + 12 <= f.cells.size(); ++i) {
            std::string row;
            for (std::size_t k = 0; k < 12; ++k) row += static_cast<char>(f.cells[i + k] & 0xFF);
            if (row == "No such date") return true;
        }
        return false;
    }));
    EXPECT_EQ(a[0], 'q');
    const auto& f = term->frames().back();
    EXPECT_EQ(f.cells[static_cast<std::size_t>(6 * 80 + 27)], 0x7000 | 'q');
    EXPECT_EQ(curr_wnd, 1);
}

TEST_F(LeaveTest, AClickIntoAnotherFieldIsAskedAndKeptLikeAKey) {
    // The second field's first cell: absolute column 28, row 8.
    term->click(29, 8);
    press({255, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(leave_log.keys, (std::vector<int>{KEY_MOUSE, KEY_ESC}));
    EXPECT_EQ(probe, std::vector<int>{2});  // still the first field, on position 2
    EXPECT_EQ(term->bells(), 1);
}

TEST_F(LeaveTest, APasteStoppedByTheCheckLeavesTheRestOfItOut) {
    // The paste fills the field, and filling its last position asks to
    // leave: refused, the rest of that paste is dropped, not typed in where
    // the check put the cursor. What is typed after it goes in as always.
    term->paste("abcdexyz");
    press({255});
    term->type("q");
    press({255, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_ESC);
    EXPECT_EQ(leave_log.keys, (std::vector<int>{KEY_RIGHT, KEY_ESC}));
    EXPECT_EQ(probe, (std::vector<int>{2, 3}));
    EXPECT_STREQ(a, "aqbcd");  // inserted where the check put the cursor
    EXPECT_EQ(term->bells(), 1);
}

TEST_F(LeaveTest, ALetThroughKeyLeavesAsWithoutChecks) {
    leave_log.let_go = true;
    press({KEY_TAB, 255, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(probe, std::vector<int>{1});  // in the second field, which has no check
    EXPECT_EQ(leave_log.keys, std::vector<int>{KEY_TAB});
    EXPECT_EQ(term->bells(), 0);
}

}  // namespace

namespace {

using namespace cellkit::test;

// What an application's routine finds in fld, buff, mask and fx when the
// editor calls it: the cursor as it stands at that moment.
struct Sight {
    int what;  // the accept routine's position, or the leave check's key
    int fx, mask_at, buff_at;
    bool field;  // fld is the field the routine is called for
    bool operator==(const Sight&) const = default;
};
std::vector<Sight> sights;

Sight sight(FIELD* f, int what) {
    return {what, fld->fx, static_cast<int>(mask - fld->fmask), static_cast<int>(buff - fld->fbuff),
            fld == f};
}
int accept_and_look(FIELD* f, int position, int) {
    sights.push_back(sight(f, position));
    return 1;
}
int leave_and_look(FIELD* f, int key) {
    sights.push_back(sight(f, key));
    return 0;
}

TEST_F(ValidationTest, AcceptAndLeaveRoutinesSeeTheCursorAsItStands) {
    sights.clear();
    mask_ = "_-___";
    send({'a', 'b', KEY_DEL, KEY_ESC});
    EXPECT_EQ(edit("  xy", nullptr, ovr, accept_and_look, leave_and_look), KEY_ESC);
    EXPECT_EQ(buffer(), "aby ");
    const std::vector<Sight> expected = {
        {1, 1, 0, 0, true},        // 'a' on the first position
        {2, 3, 2, 1, true},        // 'b' behind the literal
        {3, 4, 3, 2, true},        // Del on the third position pulls the y into it
        {KEY_ESC, 4, 3, 2, true},  // Esc leaves from there
    };
    EXPECT_EQ(sights, expected);
}

// Typing into the last position moves the cursor past the end and asks the
// leave check with no key read in between: it sees the cursor moved.
TEST_F(ValidationTest, LeaveCheckAfterFillingTheLastPositionSeesTheCursorPastTheEnd) {
    sights.clear();
    mask_ = "__)";
    send({'a', 'b'});
    EXPECT_EQ(edit("  ", nullptr, ovr, accept_and_look, leave_and_look), KEY_RIGHT);
    const std::vector<Sight> expected = {
        {1, 1, 0, 0, true},
        {2, 2, 1, 1, true},
        {KEY_RIGHT, 4, 3, 2, true},  // on the mask's zero byte, buff on the buffer's
    };
    EXPECT_EQ(sights, expected);
}

// ---- Checks with a user pointer.

// What the routines of a FIELD_CHECK_USER reach through their pointer.
struct Limits {
    char forbidden;               // the accept routine refuses it
    std::vector<int> positions;   // asked positions
    std::vector<int> leave_keys;  // keys the leave check saw
    int refusals_left;            // leave refuses this many keys first
};

int accept_with(FIELD*, int position, int c, void* user) {
    auto& l = *static_cast<Limits*>(user);
    l.positions.push_back(position);
    return c != l.forbidden;
}

int leave_with(FIELD*, int key, void* user) {
    auto& l = *static_cast<Limits*>(user);
    l.leave_keys.push_back(key);
    if (key == KEY_ESC || l.refusals_left == 0) return 0;
    --l.refusals_left;
    return -1;  // quietly back to the first position
}

class UserChecksTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        establish_window(15, 5, 65, 12, 15, 0, 1);
        t = {{{3, 14, 1, a, ma, nullptr, 0}, {4, 14, 1, b, mb, nullptr, 0}, {}}};
    }
    void TearDown() override {
        field_checks(nullptr);
        EntryTest::TearDown();
    }
    char a[6] = "     ", b[6] = "     ";
    char ma[6] = "_____", mb[6] = "_____";
    std::array<FIELD, 3> t{};
};

TEST_F(UserChecksTest, EachFieldsRoutinesGetTheirOwnPointer) {
    Limits first{'x', {}, {}, 1}, second{'y', {}, {}, 0};
    const std::array<FIELD_CHECK_USER, 3> checks{
        {{t.data(), "aaaaa", accept_with, leave_with, &first},
         {t.data() + 1, nullptr, accept_with, leave_with, &second},
         {}}};
    ASSERT_EQ(field_checks_user(checks.data()), 0);
    // First field: x refused by its accept routine, 'y' taken; Tab refused
    // once (quietly), then let go. Second field: y refused, x taken.
    press({'x', 'y', KEY_TAB, KEY_TAB, 'y', 'x', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(std::string(a), "y    ");
    EXPECT_EQ(std::string(b), "x    ");
    EXPECT_EQ(first.positions, (std::vector<int>{1, 1}));
    EXPECT_EQ(second.positions, (std::vector<int>{1, 1}));
    EXPECT_EQ(first.leave_keys, (std::vector<int>{KEY_TAB, KEY_TAB}));
    EXPECT_EQ(second.leave_keys, (std::vector<int>{KEY_ESC}));
    EXPECT_EQ(term->bells(), 2) << "the two refused characters; the quiet refusal rings nothing";
}

TEST_F(UserChecksTest, OneArrayOfEitherKindIsInForce) {
    Limits digits_only{'\0', {}, {}, 0};
    const std::array<FIELD_CHECK_USER, 2> user_checks{
        {{t.data(), "99999", nullptr, nullptr, &digits_only}, {}}};
    const std::array<FIELD_CHECK, 2> plain_checks{{{t.data(), "aaaaa", nullptr, nullptr}, {}}};
    ASSERT_EQ(field_checks_user(user_checks.data()), 0);
    ASSERT_EQ(field_checks(plain_checks.data()), 0);  // takes the user array away
    press({'1', 'q', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(std::string(a), "q    ");
    ASSERT_EQ(field_checks_user(user_checks.data()), 0);  // and the reverse
    press({'1', 'q', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(std::string(a), "1    ");
    // A bad class refuses the array and keeps the one in force.
    const std::array<FIELD_CHECK_USER, 2> bad{{{t.data(), "9?", nullptr, nullptr, nullptr}, {}}};
    EXPECT_EQ(field_checks_user(bad.data()), -1);
    press({'q', '2', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(std::string(a), "2    ");
    ASSERT_EQ(field_checks_user(nullptr), 0);
    press({'q', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(std::string(a), "q    ");
}

}  // namespace
