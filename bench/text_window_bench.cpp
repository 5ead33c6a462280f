// Cost per key of the selection loop's page and line moves against the
// length of the list, and the one-off cost of attaching a list.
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

constexpr Key pgdn{0, SECOND_PGDN}, pgup{0, SECOND_PGUP}, down{0, SECOND_DOWN},
    ctrl_home{0, SECOND_CTRL_HOME};

// A window of twenty interior rows, the list attached, the bar on line ln.
void open_list(int n, int ln) {
    cellkit::console::reset();
    while (curr_wnd > 0) delete_window();
    establish_window(5, 2, 75, 23, 7, 1, 1);
    text_window(list_of(n), ln);
}

void close_list() { delete_window(); }

// PgDn and PgUp in turn from the middle of the list: every key moves the
// first line shown and redraws the page.
void BM_PageKeys(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int middle = std::min(n, 32767) / 2;
    open_list(n, middle);
    static bool down_next;
    down_next = true;
    KeyFeed feed(state, [] {
        down_next = !down_next;
        return down_next ? pgup : pgdn;
    });
    benchmark::DoNotOptimize(select_window(middle, 0, 7, nullptr));
    state.SetLabel("lines shown: " + std::to_string(wkw.wlines));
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

// Attaching the list counts its lines: the one cost that grows with it (up
// to the 32767 lines a window shows).
void BM_AttachList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    open_list(n, 1);
    for (auto _ : state) text_window(list_of(n), 1);
    close_list();
}

BENCHMARK(BM_PageKeys)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_DownKey)->RangeMultiplier(10)->Range(100, 1000000);
BENCHMARK(BM_AttachList)->RangeMultiplier(10)->Range(100, 1000000);

}  // namespace
