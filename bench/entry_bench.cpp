// Cost of a keystroke in the field editor: time, screen cells written and
// heap use, for overwrite, insert and delete at the start and the middle of
// a 79-position field, without checks and with a class on every position
// and a leave check.
#include <benchmark/benchmark.h>
#include <cellkit/constants.h>
#include <cellkit/entry.h>

#include <cellkit/backend.hpp>
#include <vector>

#include "fields.hpp"
#include "heap_count.hpp"

namespace {

using cellkit::bench::heap_allocations;

using cellkit::console::Key;

// Hands out a fixed key script again and again; shows nothing.
class Script final : public cellkit::console::Backend {
public:
    void present(const cellkit::console::Frame&) override {}
    Key read_key() override { return keys[next++ % keys.size()]; }
    void bell() override {}
    std::vector<Key> keys;
    std::size_t next = 0;
};

constexpr Key right{0, SECOND_RIGHT}, del{0, SECOND_DEL}, esc{27, 0};

int let_go(FIELD*, int) { return 0; }

struct Setup {
    Script term;
    char m[80];
    char b[80];
    char classes[80];
    FIELD t[2]{};
    FIELD_CHECK checks[2]{};
    Setup(int mode, bool checked) {
        cellkit::console::reset();
        cellkit::console::set_backend(&term);
        establish_window(1, 1, 80, 5, 15, 0, 0);
        for (int i = 0; i < 79; ++i) m[i] = '_', b[i] = static_cast<char>('a' + i % 26);
        m[79] = b[79] = '\0';
        t[0] = {2, 1, 1, b, m, nullptr, 0};
        cellkit::entry::fhead = t;
        cellkit::entry::ftail = t + 1;
        fld = t;
        inserting = static_cast<int16_t>(mode);
        cellkit::entry::data_value(fld);
        for (int i = 0; i < 79; ++i) classes[i] = 'x';  // letters or digits
        classes[79] = '\0';
        checks[0] = {t, classes, nullptr, let_go};
        if (checked) field_checks(checks);
    }
    ~Setup() {
        field_checks(nullptr);
        fld = nullptr;
        delete_window();
        cellkit::console::set_backend(nullptr);
    }
    // One visit: Right to position pos, then the key under test, then Esc.
    void script(int pos, Key k) {
        term.keys.assign(static_cast<std::size_t>(pos - 1), right);
        term.keys.push_back(k);
        term.keys.push_back(esc);
    }
    int visit() {
        term.next = 0;
        return cellkit::entry::read_field(0);
    }
};

// Cells of the field's row written during one visit: each visit draws in a
// different attribute, so a written cell is one that has the new attribute.
int cells_written(Setup& s, int visit_attr) {
    textcolor(visit_attr & 0x0F);
    textbackground(visit_attr >> 4);
    s.visit();
    int n = 0;
    for (int c = 1; c <= 80; ++c)
        if ((*_VPTR(c, 2) >> 8) == visit_attr) ++n;
    return n;
}

void run(benchmark::State& state, int mode, Key k, bool checked = false) {
    const int pos = static_cast<int>(state.range(0));
    Setup s(mode, checked);
    s.script(pos, k);
    // Cells written per visit, measured apart from the timed loop.
    const int cells = cells_written(s, 0x71);
    // Heap use over a thousand visits, outside the benchmark's own loop
    // (which allocates for itself once).
    const std::size_t news_before = heap_allocations();
    const int blocks_before = cellkit::console::live_allocations();
    for (int i = 0; i < 1000; ++i) s.visit();
    const std::size_t news_used = heap_allocations() - news_before;
    const int blocks_used = cellkit::console::live_allocations() - blocks_before;
    for (auto _ : state) benchmark::DoNotOptimize(s.visit());
    state.counters["cells_per_key"] = cells;
    state.counters["heap_news_per_1000"] = static_cast<double>(news_used);
    state.counters["console_blocks"] = blocks_used;
    state.counters["keys_per_visit"] = static_cast<double>(s.term.keys.size());
}

void BM_Overwrite(benchmark::State& st) { run(st, 0, Key{'x', 0}); }
void BM_Insert(benchmark::State& st) { run(st, 1, Key{'x', 0}); }
void BM_Delete(benchmark::State& st) { run(st, 1, del); }
// The same visit without the key under test: the cost of the moves alone.
void BM_MovesOnly(benchmark::State& st) { run(st, 1, right); }
void BM_OverwriteChecked(benchmark::State& st) { run(st, 0, Key{'x', 0}, true); }
void BM_InsertChecked(benchmark::State& st) { run(st, 1, Key{'x', 0}, true); }
void BM_DeleteChecked(benchmark::State& st) { run(st, 1, del, true); }
void BM_MovesOnlyChecked(benchmark::State& st) { run(st, 1, right, true); }

BENCHMARK(BM_Overwrite)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_Insert)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_Delete)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_MovesOnly)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_OverwriteChecked)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_InsertChecked)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_DeleteChecked)->Arg(1)->Arg(40)->Arg(78);
BENCHMARK(BM_MovesOnlyChecked)->Arg(1)->Arg(40)->Arg(78);

}  // namespace
