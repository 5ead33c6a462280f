/* Both faces in one file: refused with a message. */
/* clang-format off */
#include <cellkit/window.h>
#include <cellkit/cellkit.h>
/* clang-format on */
