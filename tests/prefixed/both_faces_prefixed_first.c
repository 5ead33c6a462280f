/* Both faces in one file: refused with a message. */
#include <cellkit/cellkit.h>
#include <cellkit/entry.h>
