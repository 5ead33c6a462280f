// A request run as a box of the dialogs library, on the terminal the
// command has taken: what the user chose, in the script's UTF-8.
#pragma once

#include <string>
#include <vector>

#include "answer.hpp"
#include "request.hpp"

namespace cellkit::dialog_cmd {

struct Outcome {
    Ending ending = Ending::error;
    // What answer_text writes: the value of an input box, the tag chosen
    // in a menu or radio list, the tags chosen in a check list, each
    // field's value in a form.
    std::vector<std::string> values;
    std::string error;  // for Ending::error: why, one line
};

// Runs the box the request asks for. input: the descriptor the gauge reads
// its percentages from. Leaves the terminal taken (the caller ends it).
Outcome run_box(const Request& request, int input);

}  // namespace cellkit::dialog_cmd
