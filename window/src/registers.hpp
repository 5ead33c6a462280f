// The window manager's one register block for video-service calls, zero at start.
#pragma once

#include <cellkit/console.h>

extern union REGS rg;
