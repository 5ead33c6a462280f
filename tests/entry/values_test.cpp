// Field values: a buffer set from a C string and read back trimmed, with
// the buffers in canary arrays; and the field a form ended in.
#include <array>
#include <cstring>
#include <string>

#include "entry_fixture.hpp"

namespace {

using namespace cellkit::test;

// A buffer of the field's length plus one inside an array of '#', so a
// write past the zero byte shows.
struct Fenced {
    std::array<char, 40> bytes{};
    Fenced() { bytes.fill('#'); }
    char* buffer() { return bytes.data() + 8; }
    // Every byte outside buffer()[0..n] still '#'.
    bool intact(std::size_t n) const {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if ((i < 8 || i > 8 + n) && bytes[i] != '#') return false;
        return true;
    }
};

TEST(FieldSet, PadsCutsAndTerminatesWithinTheField) {
    struct {
        const char* mask;
        const char* text;
        const char* buffer;
        int cut;
    } const cases[] = {
        {"_____", "Bob", "Bob  ", 0},
        {"_____", "Roberta", "Rober", 2},
        {"_____", "exact", "exact", 0},
        {"_____", "", "     ", 0},
        {"_____", nullptr, "     ", 0},
        {"(___) ___-____", "5551234567", "5551234567", 0},  // only the underscores count
        {"__/__/____", "24122026x", "24122026", 1},
        {"---", "abc", "", 3},  // no input position: only the zero byte
    };
    for (const auto& c : cases) {
        Fenced f;
        char m[32];
        std::strcpy(m, c.mask);
        FIELD field{1, 1, 1, f.buffer(), m, nullptr, 0};
        const std::size_t n = std::strlen(c.buffer);
        EXPECT_EQ(field_set(&field, c.text), c.cut) << c.mask << " " << (c.text ? c.text : "null");
        EXPECT_STREQ(f.buffer(), c.buffer) << c.mask;
        EXPECT_TRUE(f.intact(n)) << c.mask << ": written outside the buffer";
    }
}

TEST(FieldSet, RefusesWhatHasNoBuffer) {
    char m[] = "___";
    FIELD no_buffer{1, 1, 1, nullptr, m, nullptr, 0};
    EXPECT_EQ(field_set(&no_buffer, "x"), -1);
    EXPECT_EQ(field_set(nullptr, "x"), -1);
}

TEST(FieldGet, TrimsTheEndKeepsTheStartAndSaysWhenTheBufferIsShort) {
    struct {
        const char* mask;
        const char* buffer;
        std::size_t size;
        const char* out;
        int length;
    } const cases[] = {
        {"__________", "Bob       ", 16, "Bob", 3},
        {"__________", "  Bob     ", 16, "  Bob", 5},
        {"__________", "          ", 16, "", 0},
        {"__________", "Jane Smith", 16, "Jane Smith", 10},
        {"__________", "Jane Smith", 5, "Jane", 10},  // short: cut, terminated, full length said
        {"__________", "Jane Smith", 11, "Jane Smith", 10},
        {"__________", "Jane Smith", 1, "", 10},
        {"_____", "ab", 16, "ab", 2},     // a buffer shorter than the field ends at its zero
        {"___", "abcdef", 16, "abc", 3},  // one longer: the field's positions only
        {"(___) ___", "555123", 16, "555123", 6},  // the buffer holds no literals
    };
    for (const auto& c : cases) {
        char m[32];
        char b[32];
        std::strcpy(m, c.mask);
        std::strcpy(b, c.buffer);
        const FIELD field{1, 1, 1, b, m, nullptr, 0};
        std::array<char, 20> out;
        out.fill('#');
        EXPECT_EQ(field_get(&field, out.data(), c.size), c.length) << c.buffer << " " << c.size;
        EXPECT_STREQ(out.data(), c.out) << c.buffer << " " << c.size;
        for (std::size_t i = c.size; i < out.size(); ++i)
            EXPECT_EQ(out[i], '#') << c.buffer << " " << c.size << ": written past size at " << i;
    }
}

TEST(FieldGet, SizeZeroWritesNothingAndNullsAreSafe) {
    char m[] = "_____";
    char b[] = "ab   ";
    const FIELD field{1, 1, 1, b, m, nullptr, 0};
    char out = '#';
    EXPECT_EQ(field_get(&field, &out, 0), 2);
    EXPECT_EQ(out, '#');
    EXPECT_EQ(field_get(&field, nullptr, 0), 2);  // how much room the value needs
    const FIELD no_buffer{1, 1, 1, nullptr, m, nullptr, 0};
    char empty[4] = "###";
    EXPECT_EQ(field_get(&no_buffer, empty, sizeof empty), 0);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(field_get(nullptr, empty, sizeof empty), -1);
}

class FormValues : public PersonalFormTest {};

TEST_F(FormValues, ASetValueIsShownEditedAndReadBack) {
    for (FIELD* f = t.data(); f->frow != 0; ++f) field_set(f, nullptr);
    field_set(&t[0], "Bob");
    field_set(&t[3], "5551234");
    press({KEY_END, 'b', 'y', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_ESC);
    EXPECT_EQ(text(name_row, first_col, first_col + 4), "Bobby");
    EXPECT_EQ(text(phone_row, first_col, first_col + 11), "(555) 123-4 ");
    char out[40];
    EXPECT_EQ(field_get(&t[0], out, sizeof out), 5);
    EXPECT_STREQ(out, "Bobby");
    EXPECT_EQ(field_get(&t[3], out, sizeof out), 7);
    EXPECT_STREQ(out, "5551234");
}

TEST_F(FormValues, LastFieldIsWhereTheFormEnded) {
    EXPECT_EQ(last_field(), nullptr) << "before any form";
    press({KEY_TAB, KEY_TAB, KEY_F10});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_F10);
    EXPECT_EQ(last_field(), &t[2]);
    EXPECT_EQ(fld, nullptr);
    // Wrapping round: Up from the first field, then Esc in the last.
    press({KEY_UP, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(last_field(), &t[3]);
    // End in a filled field ends the form in that field.
    press({KEY_END});
    std::memset(acct, 'x', 20);
    EXPECT_EQ(data_entry(t.data(), 0, 2), KEY_END);
    EXPECT_EQ(last_field(), &t[1]);
    // A call that returns at once leaves it alone.
    FIELD empty[1] = {};
    EXPECT_EQ(data_entry(empty, 1, 1), 0);
    EXPECT_EQ(last_field(), &t[1]);
}

TEST_F(FormValues, LastFieldOfAOneFieldFormEndedByTab) {
    FIELD one[2] = {t[0], {}};
    press({KEY_TAB});
    EXPECT_EQ(data_entry(one, 1, 1), KEY_TAB);
    EXPECT_EQ(last_field(), &one[0]);
}

}  // namespace
