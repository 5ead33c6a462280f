// What a box answered, as a script reads it: the exit status (with the
// DIALOG_* variables of the environment applied) and the text written to
// the output. Pure: no I/O.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "request.hpp"

namespace cellkit::dialog_cmd {

// How a box ended.
enum class Ending { ok, cancel, esc, error };

// The exit status for an ending: 0, 1, 255 and 255, unless the environment
// (read through getenv) sets DIALOG_OK, DIALOG_CANCEL, DIALOG_ESC or
// DIALOG_ERROR to a number (taken modulo 256, as an exit status is); a
// value that is not a number is ignored.
int exit_status(Ending ending, const std::function<const char*(const char*)>& getenv);

// A check list's tag as the list of chosen tags gives it: as it is, or in
// double quotes when it is empty or holds a blank, a tab, a line feed or
// one of " # $ & ( ) * ; < > ? [ \ ] ^ ` { | } ~ (each of those but the
// blanks and tabs then escaped with a backslash), so that the shell's eval
// or set gives the tags back. single_quoted: quotes of ' instead, for the
// same characters less " and with ' (written \' inside them).
std::string quoted_tag(std::string_view tag, bool single_quoted);

// The output of a box that ended with OK, for its request:
//   input and password boxes, menus, radio lists: the value as it is;
//   check lists: the chosen tags in list order, quoted and separated by
//     blanks, or (separate_output) each on a line of its own, unquoted;
//   forms: each value on a line of its own, in field order, of every field
//     that can be changed (a field that shows without changing, flen 0 or
//     less, has no line); a mixed form's read-only fields have theirs.
// Nothing for the other boxes.
std::string answer_text(const Request& request, const std::vector<std::string>& values);

// A masked field's value as its mask shows it: each '_' of mask replaced by
// the next character of typed (a blank once typed runs out), the other
// characters as they stand, without the blanks at the end; "" when typed
// is empty or all blanks.
std::string masked_value(std::string_view mask, std::string_view typed);

// The characters a masked field starts with, from a script's value: the
// value itself, or, when it is written as the mask shows it (as long as the
// mask, the same literals in the same places), the characters at the
// mask's underscores.
std::string typed_value(std::string_view mask, std::string_view value);

}  // namespace cellkit::dialog_cmd
