// The command line of cellkit-dialog read into a Request: the common
// options, one box with its arguments, and the items or fields of a list or
// a form. Pure: no I/O.
#pragma once

#include <span>
#include <string>

#include "request.hpp"

namespace cellkit::dialog_cmd {

struct Parsed {
    enum class Action { run, help, version, error } action = Action::error;
    Request request;    // for run
    std::string error;  // for error: one line, without the program's name
};

// Reads args (argv without argv[0]). Options may come before or after the
// box; the items of a list or form run to the end or to the next common
// option. Refused with a message: an option this command does not know
// or does not support, a second box, a box without its arguments, a size
// or a number that is not an integer, items that do not make whole
// groups, a form field outside its form, no box at all.
Parsed parse_command_line(std::span<const char* const> args);

// The usage text that --help prints.
const char* usage();

}  // namespace cellkit::dialog_cmd
