// A long paste into the personal-data form in a pseudo-terminal: the keys
// already received are handled before the screen is drawn again, so every
// character reaches the form and the terminal gets a few frames, not one
// per character.
#include <gtest/gtest.h>

#include <cellkit/backend.hpp>
#include <cellkit/cp437.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "personal_data.h"
#include "pty_program.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Key;
using cellkit::console::KeyOrigin;
using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

// The form's window, 0-based rows and columns.
constexpr int win_left = 14, win_top = 4, win_right = 64, win_bottom = 11;

// The same form run in this process without a terminal, on the same
// characters and then Esc: what its screen showed before the Esc was read.
class Oracle final : public cellkit::console::Backend {
public:
    explicit Oracle(const std::string& text) {
        for (const char c : text) keys_.push_back({static_cast<uint8_t>(c), 0, KeyOrigin::text});
        keys_.push_back({27, 0});
        cellkit::console::set_backend(this);
    }
    ~Oracle() override { cellkit::console::set_backend(nullptr); }
    void present(const Frame& frame) override { last_ = frame; }
    Key read_key() override {
        if (next_ == keys_.size()) throw std::runtime_error("the form read past its keys");
        const Key k = keys_[next_++];
        if (next_ == keys_.size()) before_esc = last_;
        return k;
    }
    void bell() override {}
    Frame before_esc;

private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    Frame last_;
};

std::vector<std::string> window_rows(const Frame& f) {
    std::vector<std::string> rows;
    for (int r = win_top; r <= win_bottom; ++r) {
        std::string row;
        for (int c = win_left; c <= win_right; ++c)
            cellkit::cp437::append_utf8(
                row, static_cast<uint8_t>(f.cells[static_cast<std::size_t>(r * 80 + c)] & 0xFF));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> window_rows(const PtyProgram& p) {
    std::vector<std::string> rows;
    for (int r = win_top; r <= win_bottom; ++r) {
        std::string row;
        for (int c = win_left; c <= win_right; ++c) row += cellkit::e2e::utf8(p.cell(c, r).ch);
        rows.push_back(row);
    }
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

TEST(TypeAhead, ALongPasteReachesTheFormWholeInAFewFrames) {
    // 10,000 characters: letters, digits and blanks, through every field of
    // the form many times over.
    std::string text;
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t i = 0; text.size() < 10000; ++i) text += alphabet[(i * 7) % alphabet.size()];

    Frame expected;
    {
        Oracle oracle(text);
        ASSERT_EQ(personal_data_main(), 0);
        expected = oracle.before_esc;
    }

    PtyProgram p(CELLKIT_E2E_PERSONAL_DATA);
    ASSERT_TRUE(p.wait_for_text(win_top, " Personal Data ")) << p.screen_text();
    p.settle();
    const std::size_t before = p.output().size();
    p.send("\x1b[200~" + text + "\x1b[201~");
    const auto want = window_rows(expected);
    EXPECT_TRUE(p.wait_for([&] { return window_rows(p) == want; }, 10000))
        << "the terminal shows\n"
        << joined(window_rows(p)) << "the form headless shows\n"
        << joined(want);
    p.settle();
    // Drawn once per character this was some 400 KB; a few frames of the
    // form's fields are a few hundred bytes each.
    EXPECT_LT(p.output().size() - before, 20000u);
    p.send("\x1b");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

}  // namespace
