// Templates of every shape, in and out of the limits, edited with random
// keys: nothing is written outside a buffer, masks stay as they are, the
// cursor triple stays in step and nothing is drawn outside the top window.
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "entry_fixture.hpp"

namespace {

using namespace cellkit::test;

constexpr int editor_keys[] = {KEY_CTRL_D,
                               KEY_BS,
                               KEY_TAB,
                               KEY_ENTER,
                               KEY_ESC,
                               KEY_F1,
                               KEY_HOME,
                               KEY_UP,
                               KEY_END,
                               KEY_DOWN,
                               KEY_LEFT,
                               KEY_RIGHT,
                               KEY_INS,
                               KEY_DEL,
                               KEY_CTRL_LEFT,
                               KEY_CTRL_RIGHT,
                               KEY_CTRL_HOME,
                               KEY_CTRL_END,
                               ' ',
                               'a',
                               'Z',
                               '_',
                               7,
                               143};

class Limits : public EntryTest {};

TEST_F(Limits, RandomTemplatesAndKeysStayInBounds) {
    std::mt19937 rng(20261222);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Rows -1 and 1..10 (the window has 9): never 0, which would end the template.
    auto row_of = [](int r) { return r == 0 ? -1 : r; };
    establish_window(20, 6, 60, 14, 15, 0, 0);  // 41 wide, rows 1..9 of the window
    for (int round = 0; round < 400; ++round) {
        fill_pattern();
        clear_window();
        const auto outside_before = vram();
        // Three fields with masks of 0..100 characters (underscores, literals),
        // buffers of 0..100 characters in arrays fenced with '#'.
        std::array<std::string, 3> masks;
        std::array<std::array<char, 160>, 3> store{};
        std::array<FIELD, 4> t{};
        std::array<std::size_t, 3> lengths{};
        for (int i = 0; i < 3; ++i) {
            const int mlen = pick(101);
            for (int k = 0; k < mlen; ++k) masks[i] += pick(3) != 0 ? '_' : "(-) x."[pick(6)];
            auto& s = store[static_cast<std::size_t>(i)];
            s.fill('#');
            lengths[static_cast<std::size_t>(i)] = static_cast<std::size_t>(pick(101));
            std::memset(s.data(), 'b', lengths[static_cast<std::size_t>(i)]);
            s[lengths[static_cast<std::size_t>(i)]] = '\0';
            t[static_cast<std::size_t>(i)] = {static_cast<int16_t>(row_of(pick(11))),
                                              static_cast<int16_t>(pick(60) - 10),
                                              1,
                                              s.data(),
                                              masks[static_cast<std::size_t>(i)].data(),
                                              nullptr,
                                              static_cast<int16_t>(pick(2))};
        }
        const auto masks_before = masks;
        for (int k = pick(60); k > 0; --k)
            press({editor_keys[pick(static_cast<int>(std::size(editor_keys)))]});
        press({KEY_ESC});
        data_entry(t.data(), 0, pick(5) - 1);
        ASSERT_EQ(fld, nullptr);
        // Drain keys left behind by a form that ended early, editing again.
        // Each run reads at least one key, so this ends; the bound is a guard.
        for (int runs = 0; term->pending() != 0; ++runs) {
            ASSERT_LT(runs, 100);
            data_entry(t.data(), 0, 1);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(masks[i], masks_before[i]) << round;
            EXPECT_EQ(std::strlen(store[i].data()), lengths[i])
                << round << ": a buffer's length changed";
            for (std::size_t k = lengths[i] + 1; k < store[i].size(); ++k)
                ASSERT_EQ(store[i][k], '#') << round << ": written behind buffer " << i;
            EXPECT_EQ(t[i].fx, 1);
        }
        // Nothing outside the window rectangle changed.
        auto now = vram();
        for (int r = 6; r <= 14; ++r)
            for (int c = 20; c <= 60; ++c) {
                const auto idx = static_cast<std::size_t>((r - 1) * 80 + c - 1);
                now[idx] = outside_before[idx];
            }
        ASSERT_EQ(now, outside_before) << round << ": drawn outside the window";
    }
}

TEST_F(Limits, EditorKeepsTheCursorTripleInStep) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    establish_window(1, 1, 80, 10, 15, 0, 0);
    for (int round = 0; round < 400; ++round) {
        std::string m;
        const int mlen = pick(90);
        for (int k = 0; k < mlen; ++k) m += pick(4) != 0 ? '_' : "()-"[pick(3)];
        std::array<char, 128> s;
        s.fill('#');
        const auto len = static_cast<std::size_t>(pick(100));
        for (std::size_t k = 0; k < len; ++k) s[k] = pick(3) != 0 ? 'w' : ' ';
        s[len] = '\0';
        std::array<FIELD, 2> t{{{2, 1, 1, s.data(), m.data(), nullptr, 0}, {}}};
        cellkit::entry::fhead = t.data();
        cellkit::entry::ftail = t.data() + 1;
        fld = t.data();
        cellkit::entry::data_value(fld);
        for (int k = pick(30); k > 0; --k)
            press({editor_keys[pick(static_cast<int>(std::size(editor_keys)))]});
        press({KEY_ESC});
        for (int runs = 0; term->pending() != 0; ++runs) {
            ASSERT_LT(runs, 100);
            cellkit::entry::read_field(0);
            // mask is the fx-th mask character; buff the buffer character of
            // the same input position (or past the field: its end).
            ASSERT_GE(t[0].fx, 1);
            ASSERT_EQ(mask, m.data() + (t[0].fx - 1)) << round;
            int inputs = 0;
            for (const char* p = m.data(); p != mask; ++p) inputs += *p == '_';
            ASSERT_EQ(buff, s.data() + inputs) << round << " mask \"" << m << "\"";
            ASSERT_LE(static_cast<std::size_t>(inputs), len);
        }
        fld = nullptr;
        for (std::size_t k = len + 1; k < s.size(); ++k) ASSERT_EQ(s[k], '#') << round;
    }
}

}  // namespace
