// Text windows: a list of lines shown in the top window, scrolled, and the
// selection loop with its highlight bar.
#include <cellkit/window.h>

#include <algorithm>
#include <cstring>

#include "registers.hpp"

int editing = 0;
char spaces[80] = "                                                                               ";

namespace {

// The selected line, worked out afresh at the top of every pass of the loop.
int lineno = 0;

// wtop and wlines are 16-bit members of the window record: a longer list
// shows its first lines only, and counting stops there.
constexpr int lines_max = 32767;

// Set when a wrap of Up or Down has moved the first line shown without
// scrolling, so that the page is redrawn rather than left stale.
bool page_moved = false;

// At most the 78 columns inside an 80-column window, whatever wkw holds.
int interior_width() { return std::clamp(wkw.wd - 2, 0, 78); }

bool has_list() { return curr_wnd > 0 && wkw.wtext != nullptr && wkw.wlines > 0 && wkw.ht > 0; }

int count_lines(char** txt) {
    int n = 0;
    if (txt != nullptr)
        while (n < lines_max && txt[n] != nullptr) ++n;
    return n;
}

int clamp_line(int ln) {
    if (ln > wkw.wlines) ln = wkw.wlines;
    return ln < 1 ? 1 : ln;
}

// Draws line ln in its row for the current wtop, blank to the right frame,
// in foreg on backg (left in force). Lines outside the list or the page, and
// the part of a line past the interior, are not drawn.
void dline(int ln, int foreg, int backg) {
    if (foreg == 0 && backg == 0) return;
    textcolor(foreg);
    textbackground(backg);
    const int row = ln - wkw.wtop;
    const int width = interior_width();
    if (!has_list() || ln < 1 || ln > wkw.wlines || row < 0 || row >= wkw.ht || width < 1) return;
    const char* src = wkw.wtext[ln - 1];
    const auto len = static_cast<int>(strnlen(src, static_cast<size_t>(width)));
    char line[81];
    std::memcpy(line, src, static_cast<size_t>(len));
    line[len] = '\0';
    const auto y = static_cast<int16_t>(row + 2);
    writeline(2, y, line);
    if (len < width) writeline(static_cast<int16_t>(len + 2), y, spaces + 79 - (width - len));
}

void draw_page() {
    for (int i = 0; i < wkw.ht && wkw.wtop + i <= wkw.wlines; ++i)
        dline(wkw.wtop + i, wkw.fg, wkw.bg);
}

void firstline() {
    wkw.wtop = 1;
    wkw.wy = 1;
}

void lastline() {
    const int top = wkw.wlines - wkw.ht + 1;
    wkw.wtop = static_cast<int16_t>(top < 1 ? 1 : top);
    wkw.wy = wkw.wlines < wkw.ht ? wkw.wlines : wkw.ht;
}

void upline() {
    if (lineno > 1) {
        if (wkw.wy == 1) {
            if (wkw.wtop > 1) {
                --wkw.wtop;
                scroll_window(0);
            }
        } else {
            --wkw.wy;
        }
    } else if (wkw.wlines <= wkw.ht) {
        const int16_t top = wkw.wtop;
        lastline();
        page_moved = wkw.wtop != top;
    }
}

void downline() {
    if (lineno < wkw.wlines) {
        if (wkw.wy == wkw.ht) {
            scroll_window(1);
            ++wkw.wtop;
        } else {
            ++wkw.wy;
        }
    } else if (wkw.wlines <= wkw.ht) {
        const int16_t top = wkw.wtop;
        firstline();
        page_moved = wkw.wtop != top;
    }
}

// Keeps the selection on a line of the list and a row of the page, whatever
// an application routine has done to the record in the meantime.
void settle() {
    wkw.wtop = static_cast<int16_t>(clamp_line(wkw.wtop));
    const int rows_shown = wkw.wlines - wkw.wtop + 1 < wkw.ht ? wkw.wlines - wkw.wtop + 1 : wkw.ht;
    if (wkw.wy > rows_shown) wkw.wy = static_cast<int16_t>(rows_shown);
    if (wkw.wy < 1) wkw.wy = 1;
}

bool is_jump(int c) {
    return c == KEY_HOME || c == KEY_PGUP || c == KEY_END || c == KEY_PGDN || c == KEY_CTRL_END ||
           c == KEY_CTRL_HOME;
}

}  // namespace

extern "C" {

void text_window(char** txt, int ln) {
    if (curr_wnd == 0) return;
    wkw.wtext = txt;
    wkw.wlines = static_cast<int16_t>(count_lines(txt));
    wkw.wtop = static_cast<int16_t>(clamp_line(ln));
    wkw.wy = 1;
    draw_page();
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
    if (!has_list()) return 0;
    ln = clamp_line(ln);
    if (ln < wkw.wtop || ln > wkw.wtop + wkw.ht - 1)
        text_window(wkw.wtext, ln);
    else
        wkw.wy = static_cast<int16_t>(ln - wkw.wtop + 1);

    for (;;) {
        settle();
        lineno = wkw.wtop + wkw.wy - 1;
        // The application's routine, or the help routine inside getkey, may
        // run a selection of its own on a window over this one, which moves
        // the shared lineno; this loop keeps its own and puts it back.
        const int selected = lineno;
        const int16_t page_top = wkw.wtop;
        page_moved = false;
        dline(selected, foreg, backg);
        if (wkw.wx == 0)
            hidecursor();
        else
            gotoxy(wkw.wx, wkw.wy + 1);

        int c = getkey();
        // A typed character is never a key of the loop (a typed ♪ is not
        // Enter, ╚ not Up): it goes to the routine as it stands.
        int key = key_origin() == KEY_ORIGIN_TEXT ? 0 : c;
        lineno = selected;
        if (key == KEY_ENTER || key == KEY_ESC) return key == KEY_ENTER ? selected : 0;

        switch (key) {
            case KEY_CTRL_HOME:
                firstline();
                break;
            case KEY_CTRL_END:
                lastline();
                break;
            case KEY_PGUP: {
                const int top = wkw.wtop - wkw.ht;
                wkw.wtop = static_cast<int16_t>(top < 1 ? 1 : top);
                break;
            }
            case KEY_PGDN: {
                int top = wkw.wtop + wkw.ht;
                if (top > wkw.wlines - wkw.ht + 1) top = wkw.wlines - wkw.ht + 1;
                wkw.wtop = static_cast<int16_t>(top < 1 ? 1 : top);
                break;
            }
            case KEY_UP:
                upline();
                break;
            case KEY_DOWN:
                downline();
                break;
            default:
                if (editing == 0 && wkw.wlines <= wkw.ht && (key == KEY_HOME || key == KEY_END)) {
                    if (key == KEY_HOME)
                        firstline();
                    else
                        lastline();
                } else if (func != nullptr) {
                    const int r = func(c, selected);
                    lineno = selected;
                    if (r == -1) putch(7);
                    if (r != -1 && r != 0) {
                        wkw.wy = static_cast<int16_t>(r);
                        return r;
                    }
                    key = 0;
                    // The routine may have attached another list or closed
                    // this window's only list.
                    if (!has_list()) return 0;
                }
                break;
        }

        if (wkw.wtop != page_top && (is_jump(key) || page_moved))
            draw_page();
        else
            dline(selected, wkw.fg, wkw.bg);
    }
}

}  // extern "C"
