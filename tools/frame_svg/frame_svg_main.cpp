// frame-svg: the screen of a running program, as `tmux capture-pane -p -e`
// prints it on standard input, as an SVG picture on standard output.
#include <cellkit/codepage.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "capture.hpp"
#include "frame_svg.hpp"

namespace {

[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: frame-svg [--cursor COL,ROW] [--shape HEX] [--codepage N] [--size COLSxROWS]\n"
        "                 [--title TEXT] < capture > svg\n"
        "  COL,ROW from 0 (tmux: display -p '#{cursor_x},#{cursor_y}'); the shape as\n"
        "  the PC sets it, 0607 an underline (the default), 0106 the insert block;\n"
        "  N the code page (437, 850, 852, 866), else the one with most of the text;\n"
        "  the screen's size, 80x25 unless given (at most 255x255)\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int col = -1, row = -1;
    unsigned shape = 0x0607;
    std::string title = "A screen of a cellkit program";
    int page = 0;
    cellkit::console::Size size;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) usage();
        if (std::strcmp(argv[i], "--cursor") == 0) {
            if (std::sscanf(argv[++i], "%d,%d", &col, &row) != 2) usage();
        } else if (std::strcmp(argv[i], "--shape") == 0) {
            if (std::sscanf(argv[++i], "%x", &shape) != 1 || shape > 0xFFFF) usage();
        } else if (std::strcmp(argv[i], "--codepage") == 0) {
            if (std::sscanf(argv[++i], "%d", &page) != 1 || !cellkit::codepage::is_supported(page))
                usage();
        } else if (std::strcmp(argv[i], "--size") == 0) {
            if (std::sscanf(argv[++i], "%dx%d", &size.cols, &size.rows) != 2 || size.cols < 1 ||
                size.rows < 1 || size.cols > cellkit::console::max_cols ||
                size.rows > cellkit::console::max_rows)
                usage();
        } else if (std::strcmp(argv[i], "--title") == 0) {
            title = argv[++i];
        } else {
            usage();
        }
    }
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    cellkit::console::Frame f = cellkit::pictures::frame_from_capture(text, page, size);
    if (col >= 0 && row >= 0) {
        f.cursor_col = col;
        f.cursor_row = row;
        f.cursor_shape = static_cast<uint16_t>(shape);
    }
    std::cout << cellkit::pictures::frame_to_svg(f, title);
    return std::cout ? 0 : 1;
}
