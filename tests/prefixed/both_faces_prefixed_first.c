/* Both faces in one file: refused with a message. */
/* clang-format off */
#include <cellkit/cellkit.h>
#include <cellkit/entry.h>
/* clang-format on */
