// The showcase's entry points, shared by its program and its tests.
#pragma once

// Runs the showcase on the console: the feature list until Esc (or its last
// entry). Returns the exit status: 0, or 1 when its first window cannot be
// opened. Every window it opens is closed again; the screen beneath comes
// back as it was.
int run_showcase();

namespace showcase {

// The demonstrations, one per entry of the feature list.
void personal_data_form();
void error_message_demo();
void nested_windows();
void long_list();
void about_box();

// The help routine on F1: a window with the help of the field being edited,
// or of what the showcase is showing (set with help_context).
void show_help();
void help_context(const char* text);

// Opens a saving window in fg on bg and reports whether it was opened: it is
// refused when ten are open or the screen beneath cannot be saved.
bool open_window(int left, int top, int right, int bottom, int fg, int bg);

// A window of text lines, centred, that waits for a key and closes again.
void message_box(const char* title, const char* const* lines, int count, int fg, int bg);

}  // namespace showcase
