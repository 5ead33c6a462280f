// Hands the frames to the ncurses peer in a scratch file and reads back
// what it reports.
#include "peer.hpp"

#include <unistd.h>

#include <cellkit/cp437.hpp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "terminal/output/render.hpp"

namespace cellkit::bench {

Peer run_peer(const std::vector<console::Frame>& frames) {
    Peer p;
#ifdef CELLKIT_NCURSES_PEER
    if (frames.empty()) return p;
    char path[] = "/tmp/cellkit-frames-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return p;
    FILE* f = fdopen(fd, "wb");
    const auto n = static_cast<uint32_t>(frames.size());
    const auto rows = static_cast<uint32_t>(frames.front().size.rows);
    const auto cols = static_cast<uint32_t>(frames.front().size.cols);
    std::fwrite(&n, sizeof n, 1, f);
    std::fwrite(&rows, sizeof rows, 1, f);
    std::fwrite(&cols, sizeof cols, 1, f);
    for (const console::Frame& fr : frames) {
        for (const uint16_t c : fr.cells) {
            const auto u = static_cast<uint32_t>(cellkit::cp437::to_unicode[c & 0xFF]);
            const auto a = static_cast<uint8_t>(c >> 8);
            std::fwrite(&u, 4, 1, f);
            std::fwrite(&a, 1, 1, f);
        }
        const int32_t col = fr.cursor_col, row = fr.cursor_row;
        const uint8_t visible = fr.cursor_visible(),
                      block = console::terminal::cursor_style(fr.cursor_shape) == 1;
        std::fwrite(&col, 4, 1, f);
        std::fwrite(&row, 4, 1, f);
        std::fwrite(&visible, 1, 1, f);
        std::fwrite(&block, 1, 1, f);
    }
    std::fclose(f);
    const std::string command = std::string("'") + CELLKIT_NCURSES_PEER + "' " + path;
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, out)) {
            std::size_t b = 0;
            long long ns = 0;
            if (std::sscanf(line, "bytes %zu", &b) == 1) p.bytes.push_back(b);
            if (std::sscanf(line, "cpu_ns %lld", &ns) == 1) p.cpu_ns = static_cast<double>(ns);
        }
        if (pclose(out) != 0 || p.bytes.size() != frames.size()) p = {};
    }
    unlink(path);
#else
    (void)frames;
#endif
    return p;
}

}  // namespace cellkit::bench
