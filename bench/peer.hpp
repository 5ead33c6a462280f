// The ncurses peer (peers/ncurses_peer.c) run on a list of frames in the
// same run as ours: the bytes it sent for each frame and its CPU time.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <vector>

namespace cellkit::bench {

// What the ncurses peer sent for each frame, and its CPU time for all but
// the first; nothing when the peer was not built (or failed).
struct Peer {
    std::vector<std::size_t> bytes;
    double cpu_ns = 0;
};

// Runs the peer on `frames`, which are all of one size: it draws each as a
// program would (the cells that differ from the frame before, the cursor),
// on a terminal of that size.
Peer run_peer(const std::vector<console::Frame>& frames);

}  // namespace cellkit::bench
