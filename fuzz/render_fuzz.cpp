// Fuzz target for the renderer: any two frames, any terminal size, any
// options. The output is only printable UTF-8, CSI sequences and the cursor
// moves CR, LF and BS (no byte of a cell ever reaches the terminal as a
// control), and a frame rendered twice sends nothing the second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/output/render.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Size;
using namespace cellkit::console::terminal;

struct Reader {
    const uint8_t* p;
    std::size_t n;
    uint8_t byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
};

Frame frame_from(Reader& in) {
    Frame f;
    // A few runs of cells rather than all 2000 from the input, so that
    // short inputs already make full frames.
    std::size_t at = 0;
    while (at < f.cells.size() && in.n > 0) {
        const std::size_t len = in.byte() % 64 + 1;
        const auto value = static_cast<uint16_t>(in.byte() | (in.byte() << 8));
        for (std::size_t i = 0; i < len && at < f.cells.size(); ++i) f.cells[at++] = value;
    }
    f.cursor_col = in.byte() % 90;
    f.cursor_row = in.byte() % 30;
    f.cursor_shape = static_cast<uint16_t>(in.byte() | (in.byte() << 8));
    return f;
}

// Printable UTF-8, CSI sequences, CR, LF and BS only.
void check(const std::string& out) {
    std::size_t i = 0;
    while (i < out.size()) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b == 0x1B) {
            if (i + 1 >= out.size() || out[i + 1] != '[') std::abort();
            i += 2;
            while (i < out.size() && (out[i] < 0x40 || out[i] > 0x7E)) {
                if (static_cast<unsigned char>(out[i]) < 0x20) std::abort();
                ++i;
            }
            if (i == out.size()) std::abort();  // unfinished sequence
            ++i;
            continue;
        }
        // CR, LF and BS are the cursor moves; no other control goes out.
        if (b == '\r' || b == '\n' || b == '\b') {
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) std::abort();
        if (b >= 0x80) {
            const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
            if (len == 0 || i + len > out.size()) std::abort();
            char32_t u = b & (0x3F >> (len - 1));
            for (std::size_t k = 1; k < len; ++k) {
                const auto c = static_cast<unsigned char>(out[i + k]);
                if ((c & 0xC0) != 0x80) std::abort();
                u = (u << 6) | (c & 0x3F);
            }
            if (u >= 0x80 && u < 0xA0) std::abort();  // C1 controls
            i += len;
            continue;
        }
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const uint8_t flags = in.byte();
    RenderOptions options;
    options.colours = flags & 1 ? Colours::rgb : Colours::ansi16;
    options.normal_in_terminal_colours = (flags & 2) != 0;
    options.cursor_shape = (flags & 4) != 0;
    const Size size_of_terminal{in.byte() % 40, in.byte() % 130};
    const Frame a = frame_from(in);
    const Frame b = frame_from(in);

    Shown shown;
    std::string out;
    render(shown, a, size_of_terminal, options, out);
    check(out);
    out.clear();
    render(shown, b, size_of_terminal, options, out);
    check(out);
    out.clear();
    render(shown, b, size_of_terminal, options, out);
    if (!out.empty()) std::abort();
    return 0;
}
