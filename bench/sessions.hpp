// Scripted sessions of the demo and of the window manager, run headless:
// the frames a terminal backend would be given, in order.
#pragma once

#include <cellkit/backend.hpp>
#include <functional>
#include <vector>

namespace cellkit::bench {

using console::Frame;
using console::Key;

// Runs the demo form with these keys (Esc once they are used up, again and
// again until the form ends), calling `present` with every frame the
// backend is given. The form starts again when a key ends it early.
void run_demo(const std::vector<Key>& keys, const std::function<void(const Frame&)>& present);

// The keys of the scripted session: a name, an account number, a password
// and a phone number typed into the four fields, then Tab, Up, Ctrl+Home,
// Ins, Del, Backspace, Ctrl+D, Ctrl+End and Esc.
std::vector<Key> demo_keys();

// n editing and navigation keys drawn with a fixed seed: characters, the
// arrows, Home, Ins, Del, Backspace, Ctrl+D, Tab, Enter, the word moves and
// Ctrl+Home/Ctrl+End (no End: in a full field it ends the form).
std::vector<Key> random_keys(int n, unsigned seed);

// A screen full of text, then ten framed, titled windows opened one over
// the other and closed again: the full screen first, then one frame per
// opening and one per closing.
std::vector<Frame> window_stack();

// A text window of a long list with the selection bar on its last row:
// the frame before the Down key that scrolls the interior, and after it.
std::vector<Frame> text_window_down();

}  // namespace cellkit::bench
