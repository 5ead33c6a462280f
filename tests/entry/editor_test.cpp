// The field editor as one table of cases: a mask, a starting buffer, the
// mode and the keys, to the buffer, the cursor, the field's cells on the
// screen and the key that ended the editing.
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

struct EditCase {
    const char* name;
    const char* mask;
    const char* start;  // the buffer before the editing
    int mode;           // inserting
    int hide;           // fhide
    int first;          // the key given to read_field, 0 to read one
    std::vector<int> keys;
    const char* buffer;  // after the editing
    int fx;
    const char* cells;  // the field's cells on the screen, as UTF-8 glyphs
    int key;            // returned
};

const char phone[] = "(___) ___-____ ext.____";
const char five[] = "_____";
const char eleven[] = "___________";
const std::string mask85(85, '_');
const std::string full85(85, 'x');
const std::string cut79(79, 'x');

// clang-format off
const EditCase cases[] = {
    // Typing, plain and concealed.
    {"TypesIntoBlankField", five, "     ", ins, 0, 0, {'a', 'b', 'c', KEY_ESC}, "abc  ", 4, "abc  ", KEY_ESC},
    {"TypesConcealed", five, "     ", ins, 1, 0, {'a', 'b', 'c', KEY_ESC}, "abc  ", 4, "***  ", KEY_ESC},
    {"ConcealedBlankShowsBlank", five, "xxxxx", ovr, 1, 0, {' ', 'y', KEY_ESC}, " yxxx", 3, " ****", KEY_ESC},
    // Insert versus overwrite.
    {"InsertShiftsAndLosesLast", five, "abcde", ins, 0, 0, {KEY_RIGHT, 'x', KEY_ESC}, "axbcd", 3, "axbcd", KEY_ESC},
    {"OverwriteReplaces", five, "abcde", ovr, 0, 0, {KEY_RIGHT, 'x', KEY_ESC}, "axcde", 3, "axcde", KEY_ESC},
    // Filling the last position, and Right on it.
    {"FillLastOverwrite", five, "abcd ", ovr, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'z'}, "abcdz", 6, "abcdz", KEY_RIGHT},
    {"FillLastInsert", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'z'}, "abcdz", 6, "abcdz", KEY_RIGHT},
    {"RightOnLast", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, "abcde", 6, "abcde", KEY_RIGHT},
    // Left and Backspace on the first position do nothing.
    {"LeftBackspaceOnFirst", five, "abcde", ins, 0, 0, {KEY_LEFT, KEY_BS, KEY_ESC}, "abcde", 1, "abcde", KEY_ESC},
    {"LeftMovesBack", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_LEFT, KEY_ESC}, "abcde", 2, "abcde", KEY_ESC},
    // Backspace and Del in the middle.
    {"BackspaceInMiddle", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_BS, KEY_ESC}, "acde ", 2, "acde ", KEY_ESC},
    {"DelInMiddle", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_DEL, KEY_ESC}, "abde ", 3, "abde ", KEY_ESC},
    {"DelOnLast", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DEL, KEY_ESC}, "abcd ", 5, "abcd ", KEY_ESC},
    // Ctrl+D on a word and on blanks.
    {"CtrlDOnFirstWord", eleven, "hello world", ins, 0, 0, {KEY_CTRL_D, KEY_ESC}, "world      ", 1, "world      ", KEY_ESC},
    {"CtrlDOnLastWord", eleven, "hello world", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_CTRL_D, KEY_ESC}, "hello      ", 7, "hello      ", KEY_ESC},
    {"CtrlDOnBlanks", "______", "ab  cd", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_D, KEY_ESC}, "abcd  ", 3, "abcd  ", KEY_ESC},
    {"CtrlDOnTrailingBlanks", five, "ab   ", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_D, KEY_ESC}, "ab   ", 3, "ab   ", KEY_ESC},
    // Ctrl+Right across words and at the end.
    {"CtrlRightToNextWord", eleven, "hello world", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_ESC}, "hello world", 7, "hello world", KEY_ESC},
    {"CtrlRightPastLastWord", eleven, "hello world", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_CTRL_RIGHT}, "hello world", 12, "hello world", KEY_CTRL_RIGHT},
    {"CtrlRightPastLastWordAndBlanks", "_____________", "hello world  ", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_CTRL_RIGHT}, "hello world  ", 14, "hello world  ", KEY_CTRL_RIGHT},
    {"CtrlRightFromBlanks", five, "  abc", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_ESC}, "  abc", 3, "  abc", KEY_ESC},
    // Ctrl+Left across words and at the start.
    {"CtrlLeftInsideWord", eleven, "hello world", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_CTRL_LEFT, KEY_ESC}, "hello world", 7, "hello world", KEY_ESC},
    {"CtrlLeftOnWordStart", eleven, "hello world", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_CTRL_LEFT, KEY_ESC}, "hello world", 1, "hello world", KEY_ESC},
    {"CtrlLeftOnBlank", eleven, "hello world", ins, 0, 0, {KEY_CTRL_RIGHT, KEY_LEFT, KEY_CTRL_LEFT, KEY_ESC}, "hello world", 1, "hello world", KEY_ESC},
    {"CtrlLeftOnFirst", eleven, "hello world", ins, 0, 0, {KEY_CTRL_LEFT}, "hello world", 1, "hello world", KEY_CTRL_LEFT},
    {"CtrlLeftOneBlankBefore", "____", " abc", ins, 0, 0, {KEY_RIGHT, KEY_CTRL_LEFT, KEY_ESC}, " abc", 2, " abc", KEY_ESC},
    {"CtrlLeftTwoBlanksBefore", five, "  abc", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_LEFT, KEY_ESC}, "  abc", 2, "  abc", KEY_ESC},
    // Home and End.
    {"HomeToFirst", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_HOME, KEY_ESC}, "abcde", 1, "abcde", KEY_ESC},
    {"EndPartlyFilled", five, "abc  ", ins, 0, 0, {KEY_END, KEY_ESC}, "abc  ", 4, "abc  ", KEY_ESC},
    {"EndBlank", five, "     ", ins, 0, 0, {KEY_END, KEY_ESC}, "     ", 2, "     ", KEY_ESC},
    {"EndFull", five, "abcde", ins, 0, 0, {KEY_END}, "abcde", 6, "abcde", KEY_END},
    {"EndSingleBlank", "_", " ", ins, 0, 0, {KEY_END}, " ", 2, " ", KEY_END},
    // The phone mask's cursor positions.
    {"PhoneStartsOnSecond", phone, "              ", ins, 0, 0, {KEY_ESC}, "              ", 2, "(   )    -     ext.    ", KEY_ESC},
    {"PhoneThreeDigits", phone, "              ", ovr, 0, 0, {'1', '2', '3', KEY_ESC}, "123           ", 7, "(123)    -     ext.    ", KEY_ESC},
    {"PhoneTenDigitsEnd", phone, "1234567890    ", ins, 0, 0, {KEY_END, KEY_ESC}, "1234567890    ", 20, "(123) 456-7890 ext.    ", KEY_ESC},
    {"PhoneFourteenthDigit", phone, "              ", ovr, 0, 0, {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', '4'}, "12345678901234", 24, "(123) 456-7890 ext.1234", KEY_RIGHT},
    {"PhoneBackspaceOverLiterals", phone, "1234          ", ins, 0, 0, {KEY_END, KEY_BS, KEY_ESC}, "123           ", 7, "(123)    -     ext.    ", KEY_ESC},
    // A first key given, and codes entered as characters.
    {"FirstKeyGiven", five, "     ", ins, 0, 'q', {KEY_ESC}, "q    ", 2, "q    ", KEY_ESC},
    {"FirstKeyTerminates", five, "     ", ins, 0, KEY_PGDN, {}, "     ", 1, "     ", KEY_PGDN},
    // Extended keys without an action of their own enter their folded codes:
    // Shift+Tab 143, F11 133, F12 134, Alt+A 158.
    {"ShiftTabEntersCharacter143", five, "ab   ", ovr, 0, 0, {KEY_RIGHT, KEY_SHIFT_TAB, KEY_ESC}, "a\x8f   ", 3, "aÅ   ", KEY_ESC},
    {"ShiftTabHandedInEntersIt", five, "ab   ", ovr, 0, KEY_SHIFT_TAB, {KEY_ESC}, "\x8f" "b   ", 2, "Åb   ", KEY_ESC},
    {"UnhandledExtendedKeysEnterTheirCodes", five, "ab   ", ovr, 0, 0, {KEY_RIGHT, 133, 134, 158, KEY_ESC}, "a\x85\x86\x9e ", 5, "aàå₧ ", KEY_ESC},
    {"InsertPushesTheLastCharacterOff", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'z'}, "abcdz", 6, "abcdz", KEY_RIGHT},
    {"ControlCodeEntered", five, "     ", ovr, 0, 0, {1, KEY_ESC}, "\x01    ", 2, "☺    ", KEY_ESC},
    {"F1WithoutHelpEnds", five, "     ", ins, 0, 0, {KEY_F1}, "     ", 1, "     ", KEY_F1},
    {"CtrlEnterEnds", five, "ab   ", ins, 0, 0, {KEY_RIGHT, KEY_LF}, "ab   ", 2, "ab   ", KEY_LF},
    {"UpEnds", five, "     ", ins, 0, 0, {KEY_UP}, "     ", 1, "     ", KEY_UP},
    {"CtrlHomeEnds", five, "     ", ins, 0, 0, {KEY_CTRL_HOME}, "     ", 1, "     ", KEY_CTRL_HOME},
    // Outside the limits: the cursor triple stays in step, nothing is read
    // or written past a buffer's zero byte or a mask's end.
    {"EndMaskEndingInLiteral", "___-", "ab ", ins, 0, 0, {KEY_END, 'c'}, "abc", 5, "abc-", KEY_RIGHT},
    {"EndMaskEndingInLiteralFull", "___-", "abc", ins, 0, 0, {KEY_END}, "abc", 5, "abc-", KEY_END},
    {"EndMaskEndingInLiteralBlank", "___)", "   ", ins, 0, 0, {KEY_END, 'x', KEY_ESC}, " x ", 3, " x )", KEY_ESC},
    {"NoInputPositionWaitsForLeavingKey", "abc", "", ins, 0, 0, {'x', KEY_LEFT, KEY_DEL, KEY_HOME, KEY_TAB}, "", 4, "abc", KEY_TAB},
    {"NoInputPositionRight", "(-)", "", ins, 0, 'y', {KEY_RIGHT}, "", 4, "(-)", KEY_RIGHT},
    {"EmptyMask", "", "", ins, 0, 0, {KEY_END}, "", 1, "", KEY_END},
    {"EmptyBufferUnderInputs", five, "", ins, 0, 0, {'a', KEY_CTRL_D, KEY_ESC}, "", 1, "     ", KEY_ESC},
    {"ShortBufferEndsAtItsZero", five, "ab", ovr, 0, 0, {'x', 'y'}, "xy", 3, "xy   ", KEY_RIGHT},
    {"ShortBufferInsert", five, "ab", ins, 0, 0, {'x', 'y'}, "xy", 3, "xy   ", KEY_RIGHT},
    {"ShortBufferDelAndEnd", five, "abc", ins, 0, 0, {KEY_DEL, KEY_END, KEY_ESC}, "bc ", 3, "bc   ", KEY_ESC},
    {"LongBufferKeepsTail", "___", "abcdef", ins, 0, 0, {KEY_DEL, 'x', KEY_END}, "xbcdef", 4, "xbc", KEY_END},
    {"LongMaskCutAtSeventyNine", mask85.c_str(), full85.c_str(), ins, 0, 0, {KEY_END}, full85.c_str(), 80, cut79.c_str(), KEY_END},
};

// The same under field_guards: Shift+Tab leaves, other extended keys
// without an action type nothing, and nothing but a blank is pushed off.
const EditCase guarded_cases[] = {
    {"ShiftTabLeavesTheField", five, "ab   ", ovr, 0, 0, {KEY_RIGHT, KEY_SHIFT_TAB}, "ab   ", 2, "ab   ", KEY_SHIFT_TAB},
    {"ShiftTabHandedInLeaves", five, "ab   ", ovr, 0, KEY_SHIFT_TAB, {}, "ab   ", 1, "ab   ", KEY_SHIFT_TAB},
    // F11, F12, Alt+A, Ctrl+Up, Ctrl+PgUp.
    {"UnhandledExtendedKeysTypeNothing", five, "ab   ", ins, 0, 0, {KEY_RIGHT, 133, 134, 158, 141, 132, KEY_ESC}, "ab   ", 2, "ab   ", KEY_ESC},
    {"InsertIntoAFullFieldIsRefused", five, "abcde", ins, 0, 0, {KEY_RIGHT, 'x', ' ', KEY_ESC}, "abcde", 2, "abcde", KEY_ESC},
    {"InsertOnAFullLastPositionIsRefused", five, "abcde", ins, 0, 0, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'z', KEY_ESC}, "abcde", 5, "abcde", KEY_ESC},
    {"InsertPushingABlankOffGoesIn", five, "abcd ", ins, 0, 0, {KEY_RIGHT, 'x', KEY_ESC}, "axbcd", 3, "axbcd", KEY_ESC},
    {"InsertFillingTheLastBlankGoesIn", five, "abcd ", ins, 0, 0, {KEY_END, 'e'}, "abcde", 6, "abcde", KEY_RIGHT},
    {"OverwriteInAFullFieldGoesIn", five, "abcde", ovr, 0, 0, {KEY_RIGHT, 'x', KEY_ESC}, "axcde", 3, "axcde", KEY_ESC},
    {"DeleteThenInsertGoesIn", five, "abcde", ins, 0, 0, {KEY_DEL, 'x', KEY_ESC}, "xbcde", 2, "xbcde", KEY_ESC},
    {"PhoneFullInsertRefused", phone, "40901610330000", ins, 0, 0, {'5', '5', KEY_ESC}, "40901610330000", 2, "(409) 016-1033 ext.0000", KEY_ESC},
};
// clang-format on

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditorTable : public EntryTest, public ::testing::WithParamInterface<EditCase> {
protected:
    void check(const EditCase& c);
};
class GuardedEditorTable : public EditorTable {};

// A help key pressed before every key of a case: its routine sees the state
// that the previous key left, while the editor waits for the next one.
constexpr int probe_key = 255;
std::string probe_faults;
void probe_cursor() {
    // fx, mask and buff name one input position (or the field's end), and the
    // cursor is shown on its cell: window column fcol + fx - 1 of row frow.
    const char* const m = cellkit::entry::mask_of(fld);
    std::string fault;
    if (mask != m + (fld->fx - 1)) fault += " mask";
    const long inputs = std::count(m, static_cast<const char*>(mask), '_');
    if (buff != fld->fbuff + inputs) fault += " buff";
    const auto& f = cellkit::console::current_frame();
    if (f.cursor_col + 1 != fld->fcol + fld->fx - 1 || f.cursor_row + 1 != fld->frow)
        fault += " cursor";
    if (!fault.empty()) probe_faults += " [fx " + std::to_string(fld->fx) + ":" + fault + "]";
}

void EditorTable::check(const EditCase& c) {
    establish_window(1, 1, 80, 10, 15, 0, 0);
    // The buffer sits in a larger array filled with '#': nothing may change
    // behind its zero byte.
    std::array<char, 128> storage;
    storage.fill('#');
    std::strcpy(storage.data(), c.start);
    std::string m = c.mask;
    std::array<FIELD, 2> t{
        {{3, 1, 1, storage.data(), m.data(), nullptr, static_cast<int16_t>(c.hide)}, {}}};
    cellkit::entry::fhead = t.data();
    cellkit::entry::ftail = t.data() + 1;
    fld = t.data();
    inserting = static_cast<int16_t>(c.mode);
    textcolor(0);
    textbackground(15);
    data_value(fld);
    for (int k : c.keys) press({probe_key, k});
    probe_faults.clear();
    helpkey = probe_key;
    helpfunc = probe_cursor;

    const int key = read_field(c.first);
    helpfunc = nullptr;
    helpkey = 0;

    EXPECT_EQ(key, c.key);
    EXPECT_EQ(std::string(storage.data()), std::string(c.buffer));
    EXPECT_TRUE(std::all_of(storage.begin() + static_cast<long>(std::strlen(c.start)) + 1,
                            storage.end(), [](char b) { return b == '#'; }))
        << "written behind the buffer's zero byte";
    EXPECT_EQ(t[0].fx, c.fx);
    EXPECT_EQ(mask, m.data() + (c.fx - 1)) << "mask out of step with fx";
    EXPECT_EQ(wkw.wx, c.fx + 1);
    EXPECT_EQ(buff, storage.data() + std::count<const char*>(m.data(), mask, '_'))
        << "buff out of step with mask";
    EXPECT_EQ(probe_faults, "") << "cursor out of step before a key";
    const int width = std::min<int>(static_cast<int>(m.size()), 79);
    if (width > 0) {  // an empty mask draws nothing; the frame stays at column 1
        EXPECT_EQ(text(3, 1, width), std::string(c.cells));
        std::string highlight;
        for (int i = 0; i < width; ++i) highlight += "70";
        EXPECT_EQ(attributes(1, 3, width, 3)[0], highlight);
        EXPECT_EQ(text(3, width + 1, 80),
                  std::string(static_cast<std::size_t>(79 - width), ' ') + "│")
            << "drawn past the field";
    }
    EXPECT_EQ(term->pending(), 0u) << "keys left unread";
}

TEST_P(EditorTable, Edits) { check(GetParam()); }

TEST_P(GuardedEditorTable, Edits) {
    EXPECT_EQ(field_guards(1), 0);
    check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTable, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, GuardedEditorTable, ::testing::ValuesIn(guarded_cases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// ---- Behaviour around the table: the cursor on the screen, the mode, the bell.

class EditorTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        establish_window(11, 4, 60, 12, 15, 0, 0);
    }
    // Runs read_field on a one-field template over buf with mask m at
    // window column col, row row.
    int edit(char* buf, char* m, int col = 3, int row = 2, int hide = 0, int first = 0) {
        t_ = {{{static_cast<int16_t>(row), static_cast<int16_t>(col), 1, buf, m, nullptr,
                static_cast<int16_t>(hide)},
               {}}};
        cellkit::entry::fhead = t_.data();
        cellkit::entry::ftail = t_.data() + 1;
        fld = t_.data();
        data_value(fld);
        return read_field(first);
    }
    std::array<FIELD, 2> t_{};
};

TEST_F(EditorTest, CursorStandsOnEachInputPositionWhileKeysAreRead) {
    char m[] = "(___) ___-____ ext.____";
    char buf[15] = "              ";
    press({'1', '2', '3', '4', KEY_ESC});
    edit(buf, m);
    // Frames are presented before each key read; window column 3 is
    // absolute column 13, row 2 absolute row 5.
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 5u);
    const int expected_fx[] = {2, 3, 4, 7, 8};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].cursor_col + 1, 10 + 3 + expected_fx[i] - 1) << "key " << i;
        EXPECT_EQ(frames[i].cursor_row + 1, 5);
    }
}

// A help routine that opens a window and closes it again (the closing
// makes the form's window current, which parks the cursor) while the editor
// waits: the frame shown while the user reads the screen after it has the
// field's cursor on its input position, in the field's highlight.
TEST_F(EditorTest, CursorIsBackOnTheFieldWhileTheKeyAfterTheHelpIsAwaited) {
    char m[] = "_____";
    char buf[6] = "     ";
    helpkey = KEY_F1;
    helpfunc = [] {
        establish_window(30, 15, 50, 20, 14, 4, 1);
        getkey();  // the help stays up until a key
        delete_window();
    };
    textcolor(0);
    textbackground(15);
    press({'a', KEY_F1, ' ', 'b', KEY_ESC});
    EXPECT_EQ(edit(buf, m), KEY_ESC);
    EXPECT_STREQ(buf, "ab   ");
    // A frame before each read: of 'a', of F1, of the help's key (' '), of
    // 'b' (the read that the help left waiting) and of Esc.
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 5u);
    const auto& after_help = frames[3];
    EXPECT_TRUE(after_help.cursor_visible());
    EXPECT_EQ(after_help.cursor_col + 1, 10 + 3 + 1) << "window column 3 is absolute 13; fx 2";
    EXPECT_EQ(after_help.cursor_row + 1, 5);
    EXPECT_EQ(attr(14, 5), 0x70) << "b typed in the field's highlight";
}

// Around the routine the editor changes nothing the application sees:
// inside it helpfunc is its own, a help key in its own reads calls it again
// (nested), and a routine that clears helpfunc makes the help key an
// ordinary key from the next key on, here ending the field as F1.
TEST_F(EditorTest, TheHelpRoutineSeesItsOwnHookAndMayClearIt) {
    static int calls;
    static bool saw_itself;
    static void (*self)();
    calls = 0;
    saw_itself = true;
    self = [] {
        saw_itself = saw_itself && helpfunc == self;
        if (++calls == 1)
            getkey();  // F1 again: the nested call, then 'y' for this read
        else
            helpfunc = nullptr;
    };
    helpkey = KEY_F1;
    helpfunc = self;
    char m[] = "___";
    char buf[4] = "   ";
    press({KEY_F1, KEY_F1, 'y', 'x', KEY_F1});
    EXPECT_EQ(edit(buf, m), KEY_F1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(saw_itself);
    EXPECT_EQ(helpfunc, nullptr);
    EXPECT_STREQ(buf, "x  ");
}

// Which cells a key redraws: a help key paints the field's five cells with
// '#' just before the key, so every cell the key does not draw stays '#'.
TEST_F(EditorTest, KeysRedrawOnlyFromTheCursorAndOnlyWhenTheTextMoves) {
    struct {
        const char* name;
        int mode;
        int hide;
        std::vector<int> moves;  // before the painting
        int key;
        const char* cells;
    } const cases[] = {
        {"overwrite: one cell", ovr, 0, {KEY_RIGHT}, 'x', "#x###"},
        {"insert: the cursor on", ins, 0, {KEY_RIGHT}, 'x', "#xbcd"},
        {"insert concealed", ins, 1, {KEY_RIGHT}, 'x', "#****"},
        {"del: the cursor on", ins, 0, {KEY_RIGHT}, KEY_DEL, "#cde "},
        {"backspace: from the new cursor", ins, 0, {KEY_RIGHT, KEY_RIGHT}, KEY_BS, "#cde "},
        {"backspace on the first: nothing", ins, 0, {}, KEY_BS, "#####"},
        {"ctrl+d: the cursor on", ins, 0, {KEY_RIGHT, KEY_RIGHT}, KEY_CTRL_D, "##   "},
        {"moves: nothing", ins, 0, {KEY_RIGHT}, KEY_LEFT, "#####"},
    };
    static const char* paint;
    paint = "#####";
    helpkey = 255;
    helpfunc = [] { writeline(3, 2, paint); };
    for (const auto& c : cases) {
        char m[] = "_____";
        char buf[6] = "abcde";
        inserting = static_cast<int16_t>(c.mode);
        for (int k : c.moves) press({k});
        press({255, c.key, KEY_ESC});
        edit(buf, m, 3, 2, c.hide);
        EXPECT_EQ(text(5, 13, 17), c.cells) << c.name;
        EXPECT_EQ(term->pending(), 0u) << c.name;
    }
}

TEST_F(EditorTest, InsSwitchesModeAndCursorShape) {
    char m[] = "_____";
    char buf[6] = "abcde";
    inserting = 1;
    press({KEY_INS, 'x', KEY_INS, 'y', KEY_ESC});
    edit(buf, m);
    const auto& frames = term->frames();
    EXPECT_EQ(frames[1].cursor_shape, 0x0607);  // after the first Ins: underline
    EXPECT_EQ(frames[3].cursor_shape, 0x0106);  // after the second: tall block
    EXPECT_EQ(inserting, 1);
    EXPECT_STREQ(buf, "xybcd");  // x overwrote a, y was inserted before b
}

TEST_F(EditorTest, InsFlipsOnlyTheLowestBit) {
    char m[] = "___";
    char buf[4] = "   ";
    inserting = 2;  // an application's own non-zero value: insert mode
    press({KEY_INS, KEY_ESC});
    edit(buf, m);
    EXPECT_EQ(inserting, 3);
    EXPECT_EQ(cellkit::console::current_frame().cursor_shape, 0x0106);
}

TEST_F(EditorTest, BellCodeIsStoredAndSoundedNotWritten) {
    char m[] = "___";
    char buf[4] = "   ";
    textcolor(0);
    textbackground(15);
    press({7, KEY_ESC});
    edit(buf, m);
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(term->bells(), 1);
    EXPECT_EQ(ch(13, 5), ' ');
    data_value(fld);  // the next redraw shows the stored code's glyph
    EXPECT_EQ(ch(13, 5), 7);
}

TEST_F(EditorTest, TypingInTheWindowsLastCellDoesNotScrollIt) {
    // Window 11..60 x 4..12: its bottom-right cell is window column 50, row 9.
    char m[] = "__";
    char buf[3] = "  ";
    writeline(2, 2, "keep me");
    press({'a', 'b'});
    EXPECT_EQ(edit(buf, m, 49, 9), KEY_RIGHT);
    EXPECT_EQ(text(12, 59, 60), "ab");
    EXPECT_EQ(text(5, 12, 18), "keep me");
}

TEST_F(EditorTest, BellCodeInAConcealedFieldShowsAnAsteriskSilently) {
    char m[] = "___";
    char buf[4] = "   ";
    press({7, KEY_ESC});
    edit(buf, m, 3, 2, 1);
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(term->bells(), 0);
    EXPECT_EQ(ch(13, 5), '*');
}

TEST_F(EditorTest, BellCodeInTheWindowsLastCellRingsAndIsNotWritten) {
    // The cell that is written past putch to keep the window from scrolling
    // still rings for code 7 instead of showing it.
    char m[] = "__";
    char buf[3] = "  ";
    press({'a', 7});
    EXPECT_EQ(edit(buf, m, 49, 9), KEY_RIGHT);
    EXPECT_EQ(buf[1], 7);
    EXPECT_EQ(term->bells(), 1);
    EXPECT_EQ(text(12, 59, 60), "a ");
    data_value(fld);
    EXPECT_EQ(ch(60, 12), 7);
}

TEST_F(EditorTest, TypingPastTheWindowsSideWritesNothingOutside) {
    fill_pattern();
    clear_window();
    const auto before = vram();
    char m[] = "______";  // window columns 48..53 of a 50-wide window: 3 cells inside
    char buf[7] = "      ";
    press({'a', 'b', 'c', 'd', 'e', 'f'});
    EXPECT_EQ(edit(buf, m, 48, 3), KEY_RIGHT);
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(text(6, 58, 60), "abc");
    auto after = vram();
    for (int c = 58; c <= 60; ++c)
        after[static_cast<std::size_t>(5 * 80 + c - 1)] =
            before[static_cast<std::size_t>(5 * 80 + c - 1)];
    EXPECT_EQ(after, before);
}

TEST_F(EditorTest, WxIsFxPlusOneWhereTheEditingEnds) {
    char m[] = "__________";
    char buf[11] = "          ";
    press({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_TAB});
    EXPECT_EQ(edit(buf, m), KEY_TAB);
    EXPECT_EQ(fld->fx, 5);
    EXPECT_EQ(wkw.wx, 6);
}

TEST_F(EditorTest, CharacterCodesFromTheKeyboardActLikeTheFoldedKeys) {
    char m[] = "_____";
    char buf[6] = "abcde";
    // 199 and 211 reported by the keyboard as character codes (as Alt and the
    // keypad make them on a PC): Home and Del. Typed text never does this.
    press({KEY_RIGHT, KEY_RIGHT});
    term->key(199);
    term->key(211);
    press({KEY_ESC});
    EXPECT_EQ(edit(buf, m), KEY_ESC);
    EXPECT_STREQ(buf, "bcde ");
    EXPECT_EQ(fld->fx, 1);
}

// Characters typed or pasted as text whose codes are those of keys: each
// goes in as its glyph, none ends the field, moves the cursor or rings.
TEST_F(EditorTest, TypedCharactersThatShareAKeysCodeAreCharacters) {
    struct {
        int code;
        const char* glyph;
    } const typed[] = {{196, "─"}, {187, "╗"}, {13, "♪"},  {27, "←"}, {10, "◙"},
                       {9, "○"},   {8, "◘"},   {4, "♦"},   {7, "•"},  {26, "→"},
                       {3, "♥"},   {200, "╚"}, {143, "Å"}, {210, "╥"}};
    for (const int mode : {ins, ovr}) {
        char m[] = "_______________";
        char buf[16] = "               ";
        std::string glyphs;
        for (const auto& t : typed) {
            term->typed(t.code);
            glyphs += t.glyph;
        }
        press({KEY_ESC});
        inserting = static_cast<int16_t>(mode);
        EXPECT_EQ(edit(buf, m), KEY_ESC) << mode;
        for (std::size_t i = 0; i < std::size(typed); ++i)
            EXPECT_EQ(static_cast<uint8_t>(buf[i]), typed[i].code) << mode << " at " << i;
        EXPECT_EQ(fld->fx, 15) << mode;
        EXPECT_EQ(text(5, 13, 26), glyphs) << mode;
        EXPECT_EQ(term->bells(), 0) << mode;
    }
}

// Under the guards a refused insertion rings: once for a key, once for a
// whole paste; typed text is still text (Å goes in), and so is a typed or
// keyed character where it fits.
TEST_F(EditorTest, GuardsRingForWhatWouldBePushedOffAndKeepText) {
    EXPECT_EQ(field_guards(1), 0);
    char m[] = "_____";
    char buf[6] = "abcd ";
    term->typed(143);  // Å, as text: goes in, pushing the blank off
    press({'x'});      // the field is full now: refused
    term->paste("yz");
    press({KEY_ESC});
    EXPECT_EQ(edit(buf, m), KEY_ESC);
    EXPECT_EQ(std::string(buf), '\x8f' + std::string("abcd"));
    EXPECT_EQ(term->bells(), 2);
    EXPECT_EQ(fld->fx, 2);
    EXPECT_EQ(field_guards(0), 1);
}

TEST_F(EditorTest, TypedTextFillingTheLastPositionLeavesWithRight) {
    char m[] = "___";
    char buf[4] = "   ";
    term->type("ab");
    term->typed(27);  // ←, not Esc
    EXPECT_EQ(edit(buf, m), KEY_RIGHT);
    EXPECT_STREQ(buf, "ab\x1b");
}

TEST_F(EditorTest, AFieldWithoutInputPositionsIgnoresTypedText) {
    char m[] = "---";
    char buf[1] = "";
    term->typed(13);                  // ♪
    term->typed(196);                 // ─
    press({KEY_SHIFT_TAB, KEY_TAB});  // Shift+Tab: a character, with nowhere to go
    EXPECT_EQ(edit(buf, m), KEY_TAB);
    EXPECT_EQ(term->pending(), 0u);
    field_guards(1);
    term->typed(13);
    press({KEY_SHIFT_TAB});  // now a key that leaves
    EXPECT_EQ(edit(buf, m), KEY_SHIFT_TAB);
    EXPECT_EQ(term->pending(), 0u);
}

TEST(EditorKeys, EndstrokeHoldsExactlyTheTwentyFourTerminatingKeys) {
    const std::vector<int> terminating = {9,   10,  13,  27,  187, 188, 189, 190,
                                          191, 192, 193, 194, 195, 196, 199, 200,
                                          201, 207, 208, 209, 243, 244, 245, 247};
    int count = 0;
    for (int c = 0; c < 256; ++c) {
        const bool listed =
            std::find(terminating.begin(), terminating.end(), c) != terminating.end();
        EXPECT_EQ(cellkit::entry::endstroke(c), listed ? 1 : 0) << c;
        count += cellkit::entry::endstroke(c);
    }
    EXPECT_EQ(count, 24);
}

TEST_F(EditorTest, InsertLineShapesTheCursorByTheMode) {
    for (const auto& [mode, shape] : {std::pair{1, 0x0106}, std::pair{0, 0x0607},
                                      std::pair{2, 0x0106}, std::pair{-1, 0x0106}}) {
        inserting = static_cast<int16_t>(mode);
        insert_line();
        EXPECT_EQ(cellkit::console::current_frame().cursor_shape, shape) << mode;
    }
}
