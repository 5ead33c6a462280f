// cellkit-dialog: the command line read, the terminal taken, the box run,
// the answer written where the script asked and the status returned.
#include <cellkit/console.h>

#include <cstdio>
#include <cstdlib>

#include "answer.hpp"
#include "boxes.hpp"
#include "options.hpp"
#include "terminal.hpp"

using namespace cellkit::dialog_cmd;

namespace {

int status(Ending ending) {
    return exit_status(ending, [](const char* name) { return std::getenv(name); });
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "cellkit-dialog: %s\n", why.c_str());
    return status(Ending::error);
}

}  // namespace

int main(int argc, char** argv) {
    const Parsed parsed = parse_command_line(
        {const_cast<const char* const*>(argv) + 1, static_cast<std::size_t>(argc - 1)});
    switch (parsed.action) {
        case Parsed::Action::help:
            std::fputs(usage(), stdout);
            return 0;
        case Parsed::Action::version:
            std::puts("cellkit-dialog " CELLKIT_VERSION);
            return 0;
        case Parsed::Action::error:
            std::fprintf(stderr, "cellkit-dialog: %s\nTry cellkit-dialog --help.\n",
                         parsed.error.c_str());
            return status(Ending::error);
        case Parsed::Action::run:
            break;
    }
    const Request& request = parsed.request;
    Descriptors kept;
    std::string why;
    if (!take_terminal(request.output_fd, kept, why)) return refuse(why);
    // The whole terminal, as for any program of this kind: boxes centred on
    // it, -1 sizes taking all of it.
    console_fit_terminal(CONSOLE_FIT);
    const Outcome outcome = run_box(request, kept.input);
    // The terminal back as the script had it before anything is written:
    // an answer on standard error would otherwise land on the box's screen.
    console_end();
    if (outcome.ending == Ending::error) return refuse(outcome.error);
    if (outcome.ending == Ending::ok &&
        !write_answer(kept.output, answer_text(request, outcome.values)))
        return refuse("cannot write the answer");
    return status(outcome.ending);
}
