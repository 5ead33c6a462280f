// The dialogs' geometry: the room the screen gives a box, where a box of a
// size stands, and a text broken into the lines of a width. Pure: no
// drawing, no keys.
#pragma once

#include <cellkit/dialogs.h>

#include <string>
#include <string_view>
#include <vector>

namespace cellkit::dialogs {

// A box's rectangle on the screen, frame included (absolute, from 1).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The screen's size now (80x25 unless the program asked for another).
struct ScreenSize {
    int cols = 0, rows = 0;
};
ScreenSize screen_size();

// The largest box: the screen less 2 columns each side and a row above
// and below.
int room_cols();
int room_rows();

// The size of a box along one side: `asked` as the options say (0 fits to
// `fit`, negative takes the whole room, larger than the room is cut to it),
// never less than `least`. 0 when even `least` does not fit the room.
int box_size(int asked, int fit, int least, int room);

// The rectangle of a box of that size, centred on the screen.
Rect centred(int width, int height);

// The lines of text, broken at its line feeds and wrapped at blanks to
// width columns (a longer word is broken at the line's end); control codes
// show as blanks. An empty text is no line at all; a text that ends in a
// line feed has no empty line behind it.
std::vector<std::string> wrap(std::string_view text, int width);

// The widest line of text as it stands, broken only at its line feeds.
int natural_width(std::string_view text);

// The options, or the defaults for a null pointer.
const DIALOG_OPTIONS& options_or_default(const DIALOG_OPTIONS* options);

}  // namespace cellkit::dialogs
