/* Both faces in one file: refused with a message. */
#include <cellkit/window.h>
#include <cellkit/cellkit.h>
