// Fuzz target of the renderer on libvterm: after any edits, the screen shows the frame.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cellkit/codepage.hpp>
#include <cstdint>
#include <string>

#include "support/vterm_screen.hpp"
#include "terminal/output/render.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Size;
using cellkit::console::terminal::Colours;
using cellkit::console::terminal::render;
using cellkit::console::terminal::RenderOptions;
using cellkit::console::terminal::Shown;
using cellkit::e2e::VtermScreen;

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// Every control byte the renderer sends must be a cursor move (CR, LF, BS)
// or open an escape sequence: no byte of video memory may reach the
// terminal as a control.
void require_no_stray_controls(const std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        if (b >= 0x20 && b != 0x7F) continue;
        if (b == '\r' || b == '\n' || b == '\b') continue;  // cursor moves
        require(b == 0x1B && i + 1 < out.size() && out[i + 1] == '[');
        i += 2;
        while (i < out.size() && static_cast<uint8_t>(out[i]) >= 0x20 &&
               static_cast<uint8_t>(out[i]) <= 0x3F)
            ++i;
        while (i < out.size() && static_cast<uint8_t>(out[i]) >= 0x20 &&
               static_cast<uint8_t>(out[i]) <= 0x2F)
            ++i;
        require(i < out.size() && static_cast<uint8_t>(out[i]) >= 0x40 &&
                static_cast<uint8_t>(out[i]) <= 0x7E);
    }
}

// The emulator shows the frame: every visible cell and the cursor.
void require_shows(const VtermScreen& vt, const Frame& f, const RenderOptions& opt) {
    const int rows = std::min(vt.rows(), cellkit::console::Size{}.rows);
    const int cols = std::min(vt.cols(), cellkit::console::Size{}.cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint16_t cell =
                f.cells[static_cast<std::size_t>(r * cellkit::console::Size{}.cols + c)];
            const auto got = vt.cell(c, r);
            const auto a = static_cast<uint8_t>(cell >> 8);
            int fg = a & 15, bg = (a >> 4) & 7;
            if (opt.normal_in_terminal_colours && fg == 7 && bg == 0) fg = bg = -1;
            require(got.ch == cellkit::codepage::to_unicode(f.codepage)[cell & 0xFF]);
            // A blank's foreground does not show: the renderer may leave any.
            const bool blank = (cell & 0xFF) == 0 || (cell & 0xFF) == ' ';
            require((blank || got.fg.pc() == fg) && got.bg.pc() == bg);
            require(got.blink == ((a & 0x80) != 0) && !got.bold);
        }
    const auto cur = vt.cursor();
    const bool visible = f.cursor_visible() && f.cursor_row < rows && f.cursor_col < cols;
    require(cur.visible == visible);
    if (visible) require(cur.row == f.cursor_row && cur.col == f.cursor_col);
}

// Changes a few cells, rectangles and the cursor, as a program between two reads does.
void edit(FuzzedDataProvider& fdp, Frame& f) {
    const int edits = fdp.ConsumeIntegralInRange(0, 8);
    for (int e = 0; e < edits; ++e) {
        const int c0 = fdp.ConsumeIntegralInRange(0, cellkit::console::Size{}.cols - 1);
        const int r0 = fdp.ConsumeIntegralInRange(0, cellkit::console::Size{}.rows - 1);
        const int w = fdp.ConsumeIntegralInRange(1, cellkit::console::Size{}.cols - c0);
        const int h = fdp.ConsumeIntegralInRange(1, cellkit::console::Size{}.rows - r0);
        const auto value = fdp.ConsumeIntegral<uint16_t>();
        const bool same = fdp.ConsumeBool();  // one value, or each cell its own
        for (int r = r0; r < r0 + h; ++r)
            for (int c = c0; c < c0 + w; ++c)
                f.cells[static_cast<std::size_t>(r * cellkit::console::Size{}.cols + c)] =
                    same ? value : fdp.ConsumeIntegral<uint16_t>();
    }
    // A band of rows moved up or down, as a scrolled list moves them.
    if (fdp.ConsumeIntegralInRange(0, 3) == 0) {
        const int top = fdp.ConsumeIntegralInRange(0, cellkit::console::Size{}.rows - 1);
        const int bottom = fdp.ConsumeIntegralInRange(top, cellkit::console::Size{}.rows - 1);
        const int by = fdp.ConsumeIntegralInRange(-4, 4);
        const Frame old = f;
        for (int r = top; r <= bottom; ++r) {
            const int from = std::clamp(r + by, top, bottom);
            for (int c = 0; c < cellkit::console::Size{}.cols; ++c)
                f.cells[static_cast<std::size_t>(r * cellkit::console::Size{}.cols + c)] =
                    old.cells[static_cast<std::size_t>(from * cellkit::console::Size{}.cols + c)];
        }
    }
    f.cursor_col = fdp.ConsumeIntegralInRange(-1, cellkit::console::Size{}.cols + 1);
    f.cursor_row = fdp.ConsumeIntegralInRange(-1, cellkit::console::Size{}.rows + 1);
    f.cursor_shape = fdp.ConsumeIntegral<uint16_t>();
    // Now and then the program chooses another code page.
    if (fdp.ConsumeIntegralInRange(0, 7) == 0) {
        const auto& pages = cellkit::codepage::supported;
        f.codepage = static_cast<uint16_t>(
            pages[fdp.ConsumeIntegralInRange<std::size_t>(0, pages.size() - 1)]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider fdp(data, size);
    RenderOptions opt;
    opt.colours = fdp.ConsumeBool() ? Colours::rgb : Colours::ansi16;
    opt.normal_in_terminal_colours = fdp.ConsumeBool();
    opt.cursor_shape = fdp.ConsumeBool();
    opt.synchronized = fdp.ConsumeBool();
    opt.erase_in_background = fdp.ConsumeBool();
    Size sz{fdp.ConsumeIntegralInRange(1, 30), fdp.ConsumeIntegralInRange(1, 90)};
    VtermScreen vt(sz.rows, sz.cols);
    Shown shown;
    Frame f;
    std::string out;
    for (int frame = 0; frame < 6 && fdp.remaining_bytes() > 0; ++frame) {
        if (fdp.ConsumeIntegralInRange(0, 7) == 0) {  // the terminal is resized
            sz = {fdp.ConsumeIntegralInRange(1, 30), fdp.ConsumeIntegralInRange(1, 90)};
            vt.resize(sz.rows, sz.cols);
            shown.invalidate();
        }
        edit(fdp, f);
        out.clear();
        render(shown, f, sz, opt, out);
        require_no_stray_controls(out);
        vt.feed(out);
        require_shows(vt, f, opt);
        out.clear();
        render(shown, f, sz, opt, out);
        require(out.empty());  // nothing differs, nothing is sent
    }
    return 0;
}
