// The terminal the boxes draw on, whatever a script has done with standard
// input and output: `x=$(cellkit-dialog --stdout ...)` makes standard output
// a pipe, `... | cellkit-dialog --gauge ...` standard input.
#pragma once

#include <string>

namespace cellkit::dialog_cmd {

struct Descriptors {
    int input = -1;   // what the script gave as standard input (the gauge reads it)
    int output = -1;  // where the answer goes
};

// Keeps the script's standard input and the answer's descriptor aside (on
// descriptors of their own, closed on exec), then puts the controlling
// terminal, opened from /dev/tty, in place of standard input and standard
// output where they are not that terminal, so that the toolkit draws on
// it and reads keys from it. Refused, changing nothing, with a message in
// `error`: no descriptor output_fd open for writing, no terminal to open,
// TERM unset or dumb.
bool take_terminal(int output_fd, Descriptors& kept, std::string& error);

// Writes all of text to fd; false when it could not.
bool write_answer(int fd, const std::string& text);

}  // namespace cellkit::dialog_cmd
