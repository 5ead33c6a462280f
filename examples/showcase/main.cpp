// The showcase program: a tour of the toolkit's windows, lists and forms.
#include "showcase.hpp"

int main() { return run_showcase(); }
