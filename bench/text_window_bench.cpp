// Cost per key of the selection loop's page and line moves against the
// length of the list, and the one-off costs of attaching a list and of
// opening one at its last line, by either call: text_window counts its
// lines (up to 32767), text_window_lines is told how many there are.
#include <benchmark/benchmark.h>
#include <cellkit/constants.h>
#include <cellkit/window.h>

#include <cellkit/backend.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using cellkit::console::Key;

// A list of n lines, built once per length and kept for all runs.
struct List {
    std::vector<std::string> lines;
    std::vector<char*> ptrs;
};

char** list_of(int n) {
    static std::map<int, std::unique_ptr<List>> lists;
    auto& l = lists[n];
    if (!l) {
        l = std::make_unique<List>();
        l->lines.reserve(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) l->lines.push_back("Line number " + std::to_string(i));
        for (auto& s : l->lines) l->ptrs.push_back(s.data());
        l->ptrs.push_back(nullptr);
    }
    return l->ptrs.data();
}

// Hands the loop one key per benchmark iteration and Esc when the run is
// over, so that a single select_window call is timed key by key. Frames are
// dropped: the terminal's cost is not the window manager's.
class KeyFeed final : public cellkit::console::Backend {
public:
    KeyFeed(benchmark::State& s, Key (*next)()) : state_(s), next_(next) {
        cellkit::console::set_backend(this);
    }
    ~KeyFeed() override { cellkit::console::set_backend(nullptr); }
    KeyFeed(const KeyFeed&) = delete;
    KeyFeed& operator=(const KeyFeed&) = delete;
    void present(const cellkit::console::Frame&) override {}
    void bell() override {}
    Key read_key() override { return state_.KeepRunning() ? next_() : Key{27, 0}; }

private:
    benchmark::State& state_;
    Key (*next_)();
};

// Ctrl+End and Esc in turn, for as long as the run asks: each selection
// loop goes to the last line and ends.
class ToTheEnd final : public cellkit::console::Backend {
public:
    ToTheEnd() { cellkit::console::set_backend(this); }
    ~ToTheEnd() override { cellkit::console::set_backend(nullptr); }
    ToTheEnd(const ToTheEnd&) = delete;
    ToTheEnd& operator=(const ToTheEnd&) = delete;
    void present(const cellkit::console::Frame&) override {}
    void bell() override {}
    Key read_key() override {
        esc_next_ = !esc_next_;
        return esc_next_ ? Key{0, SECOND_CTRL_END} : Key{27, 0};
    }

private:
    bool esc_next_ = true;
};

constexpr Key pgdn{0, SECOND_PGDN}, pgup{0, SECOND_PGUP}, down{0, SECOND_DOWN},
    ctrl_home{0, SECOND_CTRL_HOME};

// The longest list text_window attaches.
constexpr int counted_max = 32767;

// Attaches the list of n lines, shown from line ln: by text_window while
// it takes it (counted == true), else by text_window_lines.
void attach(int n, int ln, bool counted) {
    if (counted)
        text_window(list_of(n), ln);
    else
        text_window_lines(list_of(n), n, ln);
}

// A window of twenty interior rows, the list attached by the call that
// takes it, the bar on line ln.
void open_list(int n, int ln) {
    cellkit::console::reset();
    while (curr_wnd > 0) delete_window();
    establish_window(5, 2, 75, 23, 7, 1, 1);
    attach(n, ln, n <= counted_max);
}

void close_list() { delete_window(); }

// PgDn and PgUp in turn from the middle of the list: every key moves the
// first line shown and redraws the page.
void BM_PageKeys(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int middle = n / 2;
    open_list(n, middle);
    static bool down_next;
    down_next = true;
    KeyFeed feed(state, [] {
        down_next = !down_next;
        return down_next ? pgup : pgdn;
    });
    benchmark::DoNotOptimize(select_window(middle, 0, 7, nullptr));
    // Where the view stood at the end, beyond 32767 too: the list was shown.
    state.SetLabel("first line shown " + std::to_string(text_window_top()));
    close_list();
    state.SetItemsProcessed(state.iterations());
}

// Down from the first line: moves within the page, then a one-row scroll per
// key; back to the first line (a page redraw) at the end of the list.
void BM_DownKey(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    open_list(n, 1);
    KeyFeed feed(state, [] { return wkw.wtop + wkw.wy - 1 >= wkw.wlines ? ctrl_home : down; });
    benchmark::DoNotOptimize(select_window(1, 0, 7, nullptr));
    close_list();
    state.SetItemsProcessed(state.iterations());
}

// Attaching the list: text_window counts its lines, the one cost that grows
// with it (up to the 32767 lines it takes); text_window_lines reads none.
// Argument 1: 1 for text_window, 0 for text_window_lines.
void BM_AttachList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool counted = state.range(1) != 0;
    open_list(n, 1);
    for (auto _ : state) attach(n, 1, counted);
    state.SetLabel(counted ? "text_window" : "text_window_lines");
    close_list();
}

// A list opened and taken to its last line: attached, then a selection loop
// that goes there on Ctrl+End (a page redrawn) and ends on Esc.
void BM_OpenAtTheEnd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool counted = state.range(1) != 0;
    open_list(n, 1);
    {
        const ToTheEnd keys;
        for (auto _ : state) {
            attach(n, 1, counted);
            benchmark::DoNotOptimize(select_window(1, 0, 7, nullptr));
        }
    }
    state.SetLabel((counted ? "text_window, last line " : "text_window_lines, last line ") +
                   std::to_string(text_window_top() + wkw.wy - 1));
    close_list();
}

// Both calls where text_window takes the list, text_window_lines beyond.
void both_calls(benchmark::internal::Benchmark* b) {
    for (const int n : {100, 1000, 10000, counted_max}) {
        b->Args({n, 1});
        b->Args({n, 0});
    }
    for (const int n : {100000, 1000000}) b->Args({n, 0});
}

BENCHMARK(BM_PageKeys)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_DownKey)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_AttachList)->Apply(both_calls);
BENCHMARK(BM_OpenAtTheEnd)->Apply(both_calls);

}  // namespace
