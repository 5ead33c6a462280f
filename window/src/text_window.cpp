// Text windows: a list of lines shown in the top window, scrolled, and the
// selection loop with its highlight bar.
#include <cellkit/constants.h>
#include <cellkit/window.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

#include "help_in_read.hpp"
#include "window_state.hpp"

namespace {

// wtop and wlines are 16-bit members of the window record: a longer list
// is refused (text_window), and counting stops one entry past the limit.
// text_window_lines keeps a longer one's numbers beside the record.
constexpr int lines_max = 32767;

using cellkit::window::LongList;

// What a 16-bit member of the record holds of a line number: the number,
// or lines_max for any beyond.
int16_t narrowed(int n) { return static_cast<int16_t>(std::min(n, lines_max)); }

// The long list the top window shows, if it shows one (text_window_lines).
LongList* long_list() {
    if (curr_wnd < 1 || curr_wnd > WINDOWS_MAX) return nullptr;
    LongList& l = cellkit::window::long_list(curr_wnd - 1);
    return l.text != nullptr && l.text == wkw.wtext ? &l : nullptr;
}

// The top window's list: its length, and the line in its first interior
// row. A program that wrote wtop while a long list is shown (a value other
// than the one the record held) moves the view there, as it would in a
// list of text_window's.
int lines() {
    const LongList* l = long_list();
    return l != nullptr ? l->lines : wkw.wlines;
}

int top() {
    LongList* l = long_list();
    if (l == nullptr) return wkw.wtop;
    if (wkw.wtop != narrowed(l->top)) l->top = wkw.wtop;
    return l->top;
}

void set_top(int t) {
    wkw.wtop = narrowed(t);
    if (LongList* l = long_list()) l->top = t;
}

// At most the columns inside a screen-wide window, whatever wkw holds.
int interior_width() { return std::clamp(wkw.wd - 2, 0, cellkit::window::screen().cols - 2); }

// The longest interior of any screen: the line buffer's length.
constexpr int interior_max = SCREEN_COLS_MAX - 2;

bool has_list() { return curr_wnd > 0 && wkw.wtext != nullptr && lines() > 0 && wkw.ht > 0; }

int count_lines(const char* const* txt) {
    int n = 0;
    if (txt != nullptr)
        while (n <= lines_max && txt[n] != nullptr) ++n;
    return n;
}

// Sums of line numbers and rows are taken wide: a list may be INT_MAX
// lines long.
int clamp_line(long long ln) {
    return static_cast<int>(std::clamp<long long>(ln, 1, std::max(lines(), 1)));
}

// Draws line ln in its row for the current wtop, blank to the right frame,
// in foreg on backg (left in force). Lines outside the list or the page, and
// the part of a line past the interior, are not drawn.
void dline(int ln, int foreg, int backg) {
    if (foreg == 0 && backg == 0) return;
    textcolor(foreg);
    textbackground(backg);
    const long long row = static_cast<long long>(ln) - top();
    const int width = interior_width();
    if (!has_list() || ln < 1 || ln > lines() || row < 0 || row >= wkw.ht || width < 1) return;
    // A long list's count, not a null entry, ends it: a null one is blank.
    const char* src = wkw.wtext[ln - 1];
    if (src == nullptr) src = "";
    const auto len = static_cast<int>(strnlen(src, static_cast<size_t>(width)));
    char line[interior_max + 1];
    std::memcpy(line, src, static_cast<size_t>(len));
    // Blank to the right frame, in one write.
    std::memset(line + len, ' ', static_cast<size_t>(width - len));
    line[width] = '\0';
    writeline(2, static_cast<int16_t>(row + 2), line);
}

void draw_page() {
    const int first = top(), last = lines();
    for (int i = 0; i < wkw.ht && static_cast<long long>(first) + i <= last; ++i)
        dline(first + i, wkw.fg, wkw.bg);
}

// Shows the list from line ln in the first interior row, the selection on
// that row.
void show_from(int ln) {
    set_top(clamp_line(ln));
    wkw.wy = 1;
    draw_page();
}

void firstline() {
    set_top(1);
    wkw.wy = 1;
}

void lastline() {
    const int n = lines();
    set_top(std::max(n - wkw.ht + 1, 1));
    wkw.wy = static_cast<int16_t>(n < wkw.ht ? n : wkw.ht);
}

// Up and Down from the selected line. Each returns whether a wrap has moved
// the first line shown without scrolling, so that the page is redrawn rather
// than left stale.
bool upline(int selected) {
    if (selected > 1) {
        if (wkw.wy == 1) {
            if (top() > 1) {
                set_top(top() - 1);
                scroll_window(0);
            }
        } else {
            --wkw.wy;
        }
        return false;
    }
    if (lines() > wkw.ht) return false;
    const int before = top();
    lastline();
    return top() != before;
}

bool downline(int selected) {
    if (selected < lines()) {
        if (wkw.wy == wkw.ht) {
            scroll_window(1);
            set_top(top() + 1);
        } else {
            ++wkw.wy;
        }
        return false;
    }
    if (lines() > wkw.ht) return false;
    const int before = top();
    firstline();
    return top() != before;
}

// Keeps the selection on a line of the list and a row of the page, whatever
// an application routine has done to the record in the meantime.
void settle() {
    set_top(clamp_line(top()));
    const int rows_shown = std::min(lines() - top() + 1, static_cast<int>(wkw.ht));
    if (wkw.wy > rows_shown) wkw.wy = static_cast<int16_t>(rows_shown);
    if (wkw.wy < 1) wkw.wy = 1;
}

// Two presses of the left button on one line within this time are a double
// click: the usual default of desktops.
constexpr uint32_t double_click_ms = 500;

// Lines the wheel moves the bar by, a step at a time as Up and Down do.
constexpr int wheel_lines = 3;

// The last press of the left button in a selection loop, for telling a
// double click: its line, and when it came.
struct Press {
    int line = 0;  // 0: none to pair with
    uint32_t ms = 0;
};

// The line of the list under a mouse event: in the top window's interior,
// on a row that shows a line; 0 elsewhere (the frame, rows below the last
// line, other windows, the rest of the screen).
int line_under(const mouse_event& ev) {
    int16_t x = 0, y = 0;
    if (mouse_window_cell(&ev, &x, &y) == 0) return 0;
    if (x < 2 || x > wkw.wd - 1 || y < 2 || y > wkw.ht + 1) return 0;
    const long long line = static_cast<long long>(top()) + y - 2;
    return line <= lines() ? static_cast<int>(line) : 0;
}

// What a mouse event does to the selection loop, selected the line selected
// now: the key it stands for (KEY_ENTER for a double click, KEY_UP or
// KEY_DOWN for the wheel, with *steps set to the steps it makes after this
// one), or 0. A click on a line moves the selection there (wy) as a move
// within the page does.
int mouse_key(const mouse_event& ev, int selected, Press& last, int* steps) {
    if (ev.released != 0) return 0;
    if (ev.button == MOUSE_WHEEL_UP || ev.button == MOUSE_WHEEL_DOWN) {
        last = Press{};
        if (mouse_window_cell(&ev, nullptr, nullptr) == 0) return 0;
        *steps = wheel_lines - 1;
        return ev.button == MOUSE_WHEEL_UP ? KEY_UP : KEY_DOWN;
    }
    if (ev.button != MOUSE_LEFT) return 0;
    const int line = line_under(ev);
    if (line == 0) {
        last = Press{};
        return 0;
    }
    if (line == last.line && line == selected && ev.ms - last.ms <= double_click_ms) {
        last = Press{};
        return KEY_ENTER;
    }
    last = Press{line, ev.ms};
    wkw.wy = static_cast<int16_t>(line - top() + 1);
    return 0;
}

// What a key of the loop's own does to the selection on line `selected`.
// `page` is set when the move changed the first line shown in a way that a
// redraw of the selected line cannot show: a jump to another page, or a
// wrap; a scroll by one row has already moved the rows.
struct Move {
    bool handled = false;
    bool page = false;
};

Move move_selection(int c, int selected) {
    const int before = top();
    switch (c) {
        case KEY_UP:
            return {true, upline(selected)};
        case KEY_DOWN:
            return {true, downline(selected)};
        case KEY_CTRL_HOME:
            firstline();
            break;
        case KEY_CTRL_END:
            lastline();
            break;
        case KEY_PGUP:
            set_top(std::max(top() - wkw.ht, 1));
            break;
        case KEY_PGDN: {
            const long long first = std::min(static_cast<long long>(top()) + wkw.ht,
                                             static_cast<long long>(lines()) - wkw.ht + 1);
            set_top(static_cast<int>(std::max(first, 1LL)));
            break;
        }
        case KEY_HOME:
        case KEY_END:
            // The application's while editing, or while the list does not fit.
            if (editing != 0 || lines() > wkw.ht) return {};
            if (c == KEY_HOME)
                firstline();
            else
                lastline();
            break;
        default:
            return {};
    }
    return {true, top() != before};
}

// Selects line ln: in its row when it is shown, else from a view redrawn
// from it (a list of text_window's attached again, as it always was).
void show_line(int ln) {
    const int first = top();
    if (ln >= first && ln - first < wkw.ht)
        wkw.wy = static_cast<int16_t>(ln - first + 1);
    else if (long_list() != nullptr)
        show_from(ln);
    else
        text_window(wkw.wtext, ln);
}

// Where the selection loop shows its cursor: window column wx of the
// selected line's row, or nowhere (col 0) while wx is 0.
struct CursorPlace {
    int col, row;
};

CursorPlace cursor_place() { return {wkw.wx, wkw.wy + 1}; }

void show_cursor(const CursorPlace& at) {
    if (at.col == 0)
        hidecursor();
    else
        gotoxy(at.col, at.row);
}

// One pass's input. c: the code read, KEY_MOUSE for a mouse event and for
// each step of the wheel after it; key: what the loop itself acts on, 0 for
// nothing.
struct Input {
    int c = KEY_MOUSE;
    int key = 0;
};

// The selection loop's keys and mouse events, with what a mouse event
// leaves for the passes after it: the press to pair a double click with,
// and the wheel's steps still to come.
class SelectionInput {
public:
    // Shows the cursor at `at` and takes the next input for the selection on
    // line `selected`: the wheel's next step, or a read.
    Input next(int selected, CursorPlace at) {
        show_cursor(at);
        Input in;
        if (wheel_steps_ > 0) {
            in.key = wheel_key_;
            --wheel_steps_;
        } else {
            in.c = read(at);
            if (in.c == KEY_MOUSE) {
                in.key = wheel_key_ = mouse_key(ev_, selected, last_press_, &wheel_steps_);
            } else {
                last_press_ = Press{};
                // A typed character is never a key of the loop (a typed ♪ is
                // not Enter, ╚ not Up): it goes to the routine as it stands.
                in.key = key_origin() == KEY_ORIGIN_TEXT ? 0 : in.c;
            }
        }
        // The wheel goes on step by step as its key would, but stops at the
        // ends of the list instead of wrapping round.
        if (in.c == KEY_MOUSE &&
            ((in.key == KEY_UP && selected == 1) || (in.key == KEY_DOWN && selected == lines()))) {
            in.key = 0;
            wheel_steps_ = 0;
        }
        return in;
    }

private:
    // A read whose help routine, once it returns, finds the cursor at `at`
    // again and the highlight colours in force, as the loop left them.
    int read(CursorPlace at) {
        const cellkit::window::HelpInRead help(
            [](void* place) { show_cursor(*static_cast<const CursorPlace*>(place)); }, &at);
        return getkey_mouse(&ev_);
    }

    mouse_event ev_{};
    Press last_press_;
    int wheel_key_ = 0, wheel_steps_ = 0;  // the wheel's key, and its steps still to come
};

// The application's routine of one selection loop: select_window's kind, or one
// with a user pointer (select_list). Holds neither when there is none.
struct Routine {
    int (*plain)(int, int) = nullptr;
    int (*with_user)(int, int, void*) = nullptr;
    void* user = nullptr;

    bool set() const { return plain != nullptr || with_user != nullptr; }
    int operator()(int c, int line) const {
        return plain != nullptr ? plain(c, line) : with_user(c, line, user);
    }
};

// What ended a selection loop: how, on which line, by which key, and the
// routine's result when the routine ended it.
struct Ending {
    int how = SELECT_NONE;
    int line = 0;
    int key = 0;
    int value = 0;
};

// Hands key c to the application's routine, the selection on line
// `selected` (0 on an empty list): the result that ends the loop, or
// nothing while the loop goes on. -1 rings the bell.
std::optional<int> ask_routine(const Routine& func, int c, int selected) {
    const int r = func(c, selected);
    if (r == -1)
        putch(CHAR_BELL);
    else if (r != 0)
        return r;
    return std::nullopt;
}

// Whether the top window can show a list at all: a window with interior rows.
bool has_rows() { return curr_wnd > 0 && wkw.ht > 0; }

// The selection loop of both calls. With `empty_reads` (select_list) an
// empty list still reads keys, handing them to the routine with line 0,
// until Esc or the routine ends it; without, an empty list ends the loop at
// once. A routine's result r ends the loop; select_window then puts r in
// wy, select_list leaves the selection where it was.
Ending selection_loop(int ln, int foreg, int backg, const Routine& func, bool empty_reads) {
    const auto usable = [empty_reads] { return empty_reads ? has_rows() : has_list(); };
    if (!usable()) return {};
    if (has_list()) show_line(clamp_line(ln));
    SelectionInput input;
    for (;;) {
        const bool listed = has_list();
        int selected = 0;
        if (listed) {
            settle();
            selected = top() + wkw.wy - 1;
            dline(selected, foreg, backg);
        }
        const Input in = input.next(selected, cursor_place());
        if (in.key == KEY_ESC) return {SELECT_ESCAPED, selected, in.c, 0};
        if (in.key == KEY_ENTER && listed) return {SELECT_CHOSEN, selected, in.c, 0};
        // On an empty list there is nothing to move, and Enter has nothing
        // to choose: it goes to the routine as any other key.
        const Move move = listed ? move_selection(in.key, selected) : Move{};
        // A mouse event never reaches the routine: it moved the selection
        // within the page, or did nothing.
        if (!move.handled && in.c != KEY_MOUSE && func.set()) {
            if (const std::optional<int> r = ask_routine(func, in.c, selected)) {
                if (!empty_reads) wkw.wy = static_cast<int16_t>(*r);
                return {SELECT_ROUTINE, selected, in.c, *r};
            }
            // The routine may have attached another list, emptied this one
            // or closed the window.
            if (!usable()) return {SELECT_NONE, 0, in.c, 0};
            if (!has_list()) continue;
            if (!listed) {
                show_line(clamp_line(static_cast<long long>(top()) + wkw.wy - 1));
                continue;
            }
        }
        if (move.page)
            draw_page();
        else
            dline(selected, wkw.fg, wkw.bg);
    }
}

// A list longer than the window record can count: none attached, and the
// window says why in its first interior row, in its own colours.
void refuse_list() {
    wkw.wtext = nullptr;
    wkw.wlines = 0;
    wkw.wtop = 1;
    wkw.wy = 1;
    errno = EOVERFLOW;
    const int width = interior_width();
    if (wkw.ht < 1 || width < 1) return;
    char line[interior_max + 1];
    std::snprintf(line, sizeof line, "%-*.*s", width, width, "Too many lines: over 32767");
    if (wkw.fg != 0 || wkw.bg != 0) {
        textcolor(wkw.fg);
        textbackground(wkw.bg);
    }
    writeline(2, 2, line);
}

}  // namespace

extern "C" {

void text_window(const char* const* txt, int ln) {
    if (curr_wnd == 0) return;
    if (curr_wnd <= WINDOWS_MAX) cellkit::window::long_list(curr_wnd - 1) = LongList{};
    const int n = count_lines(txt);
    if (n > lines_max) {
        refuse_list();
        return;
    }
    // The record's member is char** for C programs; nothing writes through it.
    wkw.wtext = const_cast<char**>(txt);
    wkw.wlines = static_cast<int16_t>(n);
    show_from(ln);
}

int text_window_lines(const char* const* txt, int count, int ln) {
    if (curr_wnd < 1 || curr_wnd > WINDOWS_MAX || count < 0 || (txt == nullptr && count > 0)) {
        errno = EINVAL;
        return -1;
    }
    // The record's member is char** for C programs; nothing writes through it.
    auto* const text = const_cast<char**>(txt);
    wkw.wtext = text;
    wkw.wlines = narrowed(count);
    // Kept for an empty list too: its count, not a null entry, ends it.
    cellkit::window::long_list(curr_wnd - 1) = LongList{text, count, 1};
    show_from(ln);
    return 0;
}

int text_window_top(void) {
    if (curr_wnd == 0 || wkw.wtext == nullptr || lines() == 0) return 0;
    return top();
}

void scroll_window(int d) {
    // A window without interior rows or columns has nothing to move, and
    // its corners counted from 0 would wrap round in the byte registers.
    if (curr_wnd == 0 || wkw.ht < 1 || wkw.wd < 3) return;
    const int up = d != 0 ? 1 : 0;
    if (_video.snow == 0) {
        movetext(wkw.lf + 1, wkw.tp + up + 1, wkw.rt - 1, wkw.bt + up - 2, wkw.lf + 1,
                 wkw.tp - up + 2);
        return;
    }
    union REGS& rg = cellkit::window::registers();
    rg.h.ah = up ? 0x06 : 0x07;
    rg.h.al = 1;
    rg.h.bh = _video.attribute;
    rg.h.cl = static_cast<uint8_t>(wkw.lf);
    rg.h.ch = static_cast<uint8_t>(wkw.tp);
    rg.h.dl = static_cast<uint8_t>(wkw.rt - 2);
    rg.h.dh = static_cast<uint8_t>(wkw.bt - 2);
    int86(0x10, &rg, &rg);
}

int select_window(int ln, int foreg, int backg, int (*func)(int, int)) {
    Routine routine;
    routine.plain = func;
    const Ending e = selection_loop(ln, foreg, backg, routine, false);
    switch (e.how) {
        case SELECT_CHOSEN:
            return e.line;
        case SELECT_ROUTINE:
            return e.value;
        default:
            return 0;
    }
}

int select_list(int ln, int foreg, int backg, int (*func)(int key, int line, void* user),
                void* user, struct selection* result) {
    Routine routine;
    routine.with_user = func;
    routine.user = user;
    const Ending e = selection_loop(ln, foreg, backg, routine, true);
    if (result != nullptr) *result = selection{e.how, e.line, e.key, e.value};
    return e.how;
}

}  // extern "C"
