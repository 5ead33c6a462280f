// The process that owns the terminal.
#include "terminal/tty/owner.hpp"

#include <signal.h>
#include <unistd.h>

namespace cellkit::console::terminal::owning_process {
namespace {

pid_t owner = 0;
volatile sig_atomic_t forked_child = 0;

}  // namespace

void claim() { owner = getpid(); }

bool is_this_one() { return forked_child == 0 && owner != 0 && getpid() == owner; }

void forked() { forked_child = 1; }

bool is_forked_child() { return forked_child != 0; }

}  // namespace cellkit::console::terminal::owning_process
