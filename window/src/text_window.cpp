// Text windows and line selection.
#include <cellkit/window.h>

int editing = 0;
char spaces[80] = "                                                                               ";
