// The C++ API of cellkit, in the namespace cellkit: windows as objects that
// close in the stack's order, keys that say what they are and where they came
// from, forms of masked fields with std::string values and callables for
// checks and help, selections over any range of strings, the dialogs
// (messages, questions, menus, lists, input, the gauge, the text viewer),
// the error pop-up, the terminal lent to a child program, and the screen's
// size. Text is UTF-8 throughout.
//
// It is a face of the same library as the C headers, and includes none of
// them: a program that includes this header gets no name of theirs (no
// getch, no KEY_ constants, no gettext macro), so it may include <curses.h>
// or <libintl.h> beside it. Link it with cellkit::cpp (CMake) or
// `pkg-config --libs cellkit-cpp`. C++17 or later.
//
// How refusals are reported, and what becomes of an exception that the
// program's own code throws inside a form or a selection: see error.hpp.
// Like the C API, it is for the program's main thread only.
#pragma once

#include <cellkit/cpp/dialogs.hpp>
#include <cellkit/cpp/error.hpp>
#include <cellkit/cpp/form.hpp>
#include <cellkit/cpp/keys.hpp>
#include <cellkit/cpp/list.hpp>
#include <cellkit/cpp/screen.hpp>
#include <cellkit/cpp/window.hpp>
