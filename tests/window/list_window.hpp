// The window-manager tests' text window: where it stands, its fixture, a
// caller-owned list to show in it, and what its interior shows.
#pragma once

#include <cellkit/window.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/screen.hpp"

namespace cellkit::test::list_window {

// Columns 10..40, rows 5..16: ten interior rows of 29 columns, light grey on
// blue (establish_window(lf, tp, rt, bt, 7, 1, 1)); the bar is black on
// light grey.
inline constexpr int lf = 10, tp = 5, rt = 40, bt = 16;
inline constexpr uint8_t normal = 0x17, bar = 0x70;

// Every layer at its start state, then the window open and current.
class ListWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        establish_window(lf, tp, rt, bt, 7, 1, 1);
    }
};

// A caller-owned list: the strings and the null-ended array of pointers.
struct List {
    std::vector<std::string> lines;
    std::vector<char*> ptrs;
    explicit List(int n) {
        for (int i = 1; i <= n; ++i) lines.push_back("Line " + std::to_string(i));
        build();
    }
    explicit List(std::vector<std::string> ls) : lines(std::move(ls)) { build(); }
    void build() {
        for (auto& l : lines) ptrs.push_back(l.data());
        ptrs.push_back(nullptr);
    }
    char** get() { return ptrs.data(); }
};

// What the interior shows in row r (1..10), blanks at the end trimmed.
inline std::string row_text(int r) {
    std::string s = text(tp + r, lf + 1, rt - 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The line number shown in interior row r, 0 when it shows none.
inline int shown(int r) {
    const std::string s = row_text(r);
    return s.rfind("Line ", 0) == 0 ? std::stoi(s.substr(5)) : 0;
}

// The interior rows drawn in the bar's colours.
inline std::vector<int> bar_rows() {
    std::vector<int> rows;
    for (int r = 1; r <= 10; ++r)
        if (attr(lf + 1, tp + r) == bar) rows.push_back(r);
    return rows;
}

}  // namespace cellkit::test::list_window
