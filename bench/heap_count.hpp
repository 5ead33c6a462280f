// The heap use of a benchmark program: every operator new it makes is
// counted, so that work meant to need no heap shows when it does.
#pragma once

#include <cstddef>

namespace cellkit::bench {

// How many times operator new has been called in this program so far (any
// thread). Linking the benchmark support library replaces the global
// operator new and delete with counting ones over malloc and free.
std::size_t heap_allocations();

}  // namespace cellkit::bench
