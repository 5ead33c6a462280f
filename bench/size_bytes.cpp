// Bytes and CPU per frame at three screen sizes (80x25, 132x43, 240x67):
// the same two sessions run by the toolkit at each size, over a shaded
// screen with a clock in its top row (a list window in its middle scrolled
// and paged through; a form of three fields typed into), rendered by ours
// and drawn by ncurses in the same run, against the cost model's fewest
// bytes.
// What a frame costs should grow with the cells that change, not with the
// screen's size. Prints a Markdown table.
#include <cellkit/constants.h>
#include <cellkit/entry.h>
#include <cellkit/window.h>
#include <time.h>
#include <unistd.h>

#include <cellkit/headless.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "cost_model.hpp"
#include "fields.hpp"
#include "peer.hpp"
#include "terminal/output/render.hpp"
#include "window_state.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Key;
using cellkit::console::Size;
using namespace cellkit::console::terminal;

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The clock in the top row's right end, a second on at every tick.
int ticks = 0;
void tick() {
    int cols = 0;
    console_size(&cols, nullptr);
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02d:%02d:%02d ", 12, ticks / 60 % 60, ticks % 60);
    ++ticks;
    for (int i = 0; clock[i] != '\0'; ++i)
        *_VPTR(cols - 11 + i, 1) = cellkit::console::make_cell(clock[i], 0x70);
}

// The desktop of both sessions: a shaded background, a title row and a row
// of hints.
void desktop(Size size) {
    for (int r = 1; r <= size.rows; ++r)
        for (int c = 1; c <= size.cols; ++c) *_VPTR(c, r) = cellkit::console::make_cell(0xB0, 0x17);
    for (int c = 1; c <= size.cols; ++c) {
        *_VPTR(c, 1) = cellkit::console::make_cell(' ', 0x70);
        *_VPTR(c, size.rows) = cellkit::console::make_cell(' ', 0x70);
    }
    tick();
}

// Every layer at its start, the screen of `size`, with the desktop on it.
void start(Size size) {
    cellkit::console::reset();
    cellkit::window::reset();
    cellkit::entry::reset();
    console_set_size(size.cols, size.rows);
    desktop(size);
}

// A list of 200 lines in a 60x17 window in the middle of the screen:
// twenty Downs (the last five scroll), two PgDns, eight Ups, Ctrl+End, then
// Esc; F2 twice among them, which the list hands to its routine, ticks the
// clock alone.
std::vector<Frame> list_session(Size size) {
    cellkit::console::Headless term;
    start(size);
    static std::vector<std::string> text;
    static std::vector<char*> lines;
    if (text.empty()) {
        for (int i = 1; i <= 200; ++i)
            text.push_back("Line " + std::to_string(i) + " of the list, with some words on it");
        for (auto& t : text) lines.push_back(t.data());
        lines.push_back(nullptr);
    }
    const int left = (size.cols - 60) / 2 + 1, top = (size.rows - 17) / 2 + 1;
    establish_window(static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(left + 59), static_cast<int16_t>(top + 16), 15, 1, 1);
    window_title(" A list ");
    text_window(lines.data(), 1);
    std::vector<Key> keys;
    for (int i = 0; i < 20; ++i) keys.push_back({0, SECOND_DOWN});
    keys.push_back({0, SECOND_F2});
    for (int i = 0; i < 2; ++i) keys.push_back({0, SECOND_PGDN});
    for (int i = 0; i < 8; ++i) keys.push_back({0, SECOND_UP});
    keys.push_back({0, SECOND_F2});
    keys.push_back({0, SECOND_CTRL_END});
    keys.push_back({27, 0});
    for (const Key& k : keys) term.keys({k});
    select_window(1, 0, 7, [](int, int) {
        tick();
        return 0;
    });
    delete_window();
    term.key(27);
    getch();  // the closed window's frame
    return term.frames();
}

// A form of three fields in a 50x8 window in the middle of the screen,
// typed into: a name, Tab, a city, Tab, a phone number, then Esc.
std::vector<Frame> form_session(Size size) {
    cellkit::console::Headless term;
    start(size);
    const int left = (size.cols - 50) / 2 + 1, top = (size.rows - 8) / 2 + 1;
    establish_window(static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(left + 49), static_cast<int16_t>(top + 7), 15, 1, 1);
    window_title(" A form ");
    writeline(3, 3, "Name:");
    writeline(3, 4, "City:");
    writeline(3, 5, "Phone:");
    static char name[31], city[21], phone[11];
    static char name_mask[] = "______________________________";
    static char city_mask[] = "____________________";
    static char phone_mask[] = "(___) ___-____";
    FIELD form[] = {{3, 11, 1, name, name_mask, nullptr, 0},
                    {4, 11, 1, city, city_mask, nullptr, 0},
                    {5, 11, 1, phone, phone_mask, nullptr, 0},
                    {}};
    term.type("Ada Lovelace");
    term.key(KEY_TAB);
    term.type("London");
    term.key(KEY_TAB);
    term.type("2071234567");
    term.key(KEY_ESC);
    data_entry(form, 1, 1);
    delete_window();
    term.key(27);
    getch();  // the closed window's frame
    return term.frames();
}

struct Row {
    std::size_t frames = 0, ours = 0, bound = 0, theirs = 0;
    double ours_ns = 0, theirs_ns = 0;
};

Row measure(const std::vector<Frame>& frames) {
    Row row;
    const RenderOptions options;  // an xterm: 16 colours, no synchronized output
    const Size term = frames.front().size;
    const cellkit::bench::Peer peer = cellkit::bench::run_peer(frames);
    Shown shown;
    std::string out;
    // The first frame, the whole screen, is left out: it is as large as
    // the screen for any renderer.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t bound = cellkit::bench::fewest_bytes(shown, frames[i], term, options);
        out.clear();
        render(shown, frames[i], term, options, out);
        if (i == 0) continue;
        ++row.frames;
        row.ours += out.size();
        row.bound += bound;
        if (!peer.bytes.empty()) row.theirs += peer.bytes[i];
    }
    // CPU: every frame but the first rendered and written, best of 20 runs.
    FILE* scratch = std::tmpfile();
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        Shown s;
        out.clear();
        render(s, frames.front(), term, options, out);
        const double t0 = cpu_seconds();
        for (std::size_t i = 1; i < frames.size(); ++i) {
            out.clear();
            render(s, frames[i], term, options, out);
            if (scratch && !out.empty() && write(fileno(scratch), out.data(), out.size()) < 0)
                std::perror("size_bytes: scratch file");
        }
        best = std::min(best, cpu_seconds() - t0);
    }
    if (scratch) std::fclose(scratch);
    row.ours_ns = best * 1e9 / static_cast<double>(row.frames);
    row.theirs_ns = peer.cpu_ns / static_cast<double>(row.frames);
    return row;
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

}  // namespace

int main() {
    std::printf(
        "| session | screen | frames | cellkit bytes/frame | ncurses bytes/frame | lower bound | "
        "cellkit / bound | cellkit / ncurses | cellkit CPU us/frame | ncurses CPU us/frame | "
        "cellkit / ncurses CPU |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    using Session = std::vector<Frame> (*)(Size);
    const std::pair<const char*, Session> sessions[] = {{"list", list_session},
                                                        {"form", form_session}};
    for (const auto& [name, run] : sessions) {
        for (const Size size : {Size{25, 80}, Size{43, 132}, Size{67, 240}}) {
            const Row r = measure(run(size));
            const double n = static_cast<double>(r.frames);
            std::printf("| %s | %dx%d | %zu | %.1f | ", name, size.cols, size.rows, r.frames,
                        static_cast<double>(r.ours) / n);
            if (r.theirs > 0)
                std::printf("%.1f", static_cast<double>(r.theirs) / n);
            else
                std::printf("-");
            std::printf(" | %.1f | %.2f | ", static_cast<double>(r.bound) / n,
                        ratio(static_cast<double>(r.ours), static_cast<double>(r.bound)));
            if (r.theirs > 0)
                std::printf("%.2f | %.2f | %.2f | %.2f |\n",
                            ratio(static_cast<double>(r.ours), static_cast<double>(r.theirs)),
                            r.ours_ns / 1e3, r.theirs_ns / 1e3, ratio(r.ours_ns, r.theirs_ns));
            else
                std::printf("- | %.2f | - | - |\n", r.ours_ns / 1e3);
        }
    }
    std::printf(
        "\nEvery frame after the first (the whole screen). list: a 60x17 list window in the "
        "middle, 34 keys (Down, PgDn, Up, Ctrl+End, F2 ticking the clock); form: a 50x8 window of "
        "three fields, 31 keys typed and Tab.\n");
    return 0;
}
